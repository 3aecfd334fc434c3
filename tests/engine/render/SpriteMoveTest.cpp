// A batched sprite that only moved since its quad was last written whole
// moves the quad by its new translation: after any other change in between,
// its quad is the one a sprite set up that way from the start gets.

#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/physics/CCPhysicsSprite.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"

namespace {

// kFirst and kSecond give a sprite one whole write and then a write after a move alone; kLast is
// where every compared sprite ends, and kSecond's fractional coordinates keep the moved
// translation from being a whole number.
constexpr CGPoint kFirst{10, 20};
constexpr CGPoint kSecond{13.25, 21.5};
constexpr CGPoint kLast{40.7, 33.3};

// Compares the quads byte for byte, so every vertex position, colour and texture coordinate must
// match exactly; a float that differs only by rounding fails the comparison.
bool sameQuad(const ccV3F_C4B_T2F_Quad& a, const ccV3F_C4B_T2F_Quad& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SpriteMoveTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // If the base fixture skipped the test, no texture is made and nothing else in the fixture
        // is set up.
        if (IsSkipped()) return;
        // Every sprite the fixture makes uses this one texture, so the quads differ only by what
        // each case changes.
        texture_ = whiteTexture(8);
    }

    // A sprite of the texture in a batch of its own (kept by the test).
    CCSprite* batchedSprite(CCSprite* sprite = nullptr) {
        // A sprite passed in is used as it is (the physics test passes its own); otherwise a new
        // sprite of the shared texture is made.
        if (!sprite) sprite = CCSprite::spriteWithTexture(texture_.get());
        // Each call makes a new batch node, so no two sprites from different calls share a batch;
        // batches_ keeps them alive until the fixture ends.
        batches_.emplace_back(CCSpriteBatchNode::batchNodeWithTexture(texture_.get()));
        batches_.back()->addChild(sprite);
        return sprite;
    }

    // Written whole, moved twice with a rewrite after each move.
    CCSprite* movedSprite(CCSprite* sprite = nullptr) {
        sprite = batchedSprite(sprite);
        // The first updateTransform writes the quad whole at kFirst; the second comes after a
        // change of position alone, so the sprite is already on the moved path when a case changes
        // it.
        sprite->setPosition(kFirst);
        sprite->updateTransform();
        sprite->setPosition(kSecond);
        sprite->updateTransform();
        return sprite;
    }

    Ref<CCTexture2D> texture_;
    std::vector<Ref<CCSpriteBatchNode>> batches_;
};

TEST_F(SpriteMoveTest, AfterAnyChangeBetweenMovesTheQuadIsTheWholeRewrites) {
    const struct {
        const char* change;
        std::function<void(CCSprite*)> apply;
    } cases[] = {
        {"none", [](CCSprite*) {}},
        {"rotation", [](CCSprite* s) { s->setRotation(30); }},
        {"scale", [](CCSprite* s) { s->setScale(1.5f); }},
        {"skew", [](CCSprite* s) { s->setSkewX(20); }},
        {"anchor point", [](CCSprite* s) { s->setAnchorPoint({0, 0.25}); }},
        {"content size", [](CCSprite* s) { s->setContentSize({6, 10}); }},
        {"anchor point ignored", [](CCSprite* s) { s->setIgnoreAnchorPointForPosition(true); }},
        {"rotation read by another caller",
         [](CCSprite* s) {
             // boundingBox is read after the rotation and before the next rewrite, so a reader in
             // between must not leave the moved path with a stale rotation.
             s->setRotation(45);
             s->boundingBox();
         }},
        {"texture rectangle", [](CCSprite* s) { s->setTextureRect({1, 1, 2, 3}); }},
        {"trimmed rectangle", [](CCSprite* s) { s->setTextureRect({1, 1, 2, 3}, false, {6, 6}); }},
        {"flip", [](CCSprite* s) { s->setFlipY(true); }},
        {"depth", [](CCSprite* s) { s->setVertexZ(2); }},
        {"hidden, then shown",
         [](CCSprite* s) {
             // The sprite is rewritten while hidden and then shown again, before the final move.
             s->setVisible(false);
             s->updateTransform();
             s->setVisible(true);
         }},
    };
    // Each case gets a newly moved sprite and a new direct sprite, so no case sees another case's
    // changes.
    for (const auto& c : cases) {
        CCSprite* moved = movedSprite();
        // The change lands between moves, then a last move to kLast; the direct sprite gets the
        // same change with no earlier moves.
        c.apply(moved);
        moved->setPosition(kLast);
        moved->updateTransform();

        CCSprite* fresh = batchedSprite();
        c.apply(fresh);
        fresh->setPosition(kLast);
        fresh->updateTransform();
        // The case name is printed with a failure to show which change broke the match.
        EXPECT_TRUE(sameQuad(moved->quad(), fresh->quad())) << c.change;
    }
}

TEST_F(SpriteMoveTest, AChildOfAMovedSpriteSitsWhereItWouldWithoutTheMoves) {
    // The parent goes to kLast and is rewritten, then gets a child at (5, 6) and is rewritten
    // again, so the child's quad is written through a parent that has already been moved.
    auto childQuadAfterMovesOf = [&](CCSprite* parent) {
        parent->setPosition(kLast);
        parent->updateTransform();
        CCSprite* child = CCSprite::spriteWithTexture(texture_.get());
        child->setPosition({5, 6});
        parent->addChild(child);
        parent->updateTransform();
        return child->quad();
    };
    const ccV3F_C4B_T2F_Quad afterMoves = childQuadAfterMovesOf(movedSprite());
    const ccV3F_C4B_T2F_Quad direct = childQuadAfterMovesOf(batchedSprite());
    EXPECT_TRUE(sameQuad(afterMoves, direct));
    // The physics test shows the bottom-left corner sits 4 left of a sprite's position, so the
    // parent's corner is at kLast.x - 4 and the child's own corner is 5 - 4 = 1 into the parent,
    // giving kLast.x - 3.
    EXPECT_FLOAT_EQ(afterMoves.bl.vertices.x, static_cast<float>(kLast.x - 3));
}

TEST_F(SpriteMoveTest, AMovedPhysicsSpriteGivenABodyFollowsTheBody) {
    // Zero gravity, so the body stays at (2, 3) for the whole test.
    b2World world(b2Vec2(0, 0));
    b2BodyDef definition;
    definition.position.Set(2, 3);
    b2Body* body = world.CreateBody(&definition);
    auto followingSprite = [&](CCSprite* sprite) {
        // The cast holds because only the CCPhysicsSprite objects made below are passed in.
        auto* physics = static_cast<CCPhysicsSprite*>(sprite);
        physics->setB2Body(body);
        // With 10 points per unit, the body at (2, 3) puts the sprite at (20, 30); its bottom-left
        // corner is then (16, 26), the values checked below.
        physics->setPTMRatio(10);
        sprite->updateTransform();
        return sprite->quad();
    };
    auto newPhysicsSprite = [&] {
        return newObject<CCPhysicsSprite>([&](CCPhysicsSprite* s) { return s->initWithTexture(texture_.get()); });
    };
    // Both sprites are made here and held by Ref, because batchedSprite only adds a sprite it is
    // given to a batch.
    const Ref<CCPhysicsSprite> moved = newPhysicsSprite();
    const Ref<CCPhysicsSprite> fresh = newPhysicsSprite();
    // The moved sprite goes through kFirst and kSecond before it gets the body; the fresh one gets
    // the body straight away.
    const ccV3F_C4B_T2F_Quad afterMoves = followingSprite(movedSprite(moved.get()));
    EXPECT_TRUE(sameQuad(afterMoves, followingSprite(batchedSprite(fresh.get()))));
    EXPECT_FLOAT_EQ(afterMoves.bl.vertices.x, 16);
    EXPECT_FLOAT_EQ(afterMoves.bl.vertices.y, 26);
}

}  // namespace
