// Sprite batch nodes: one draw call for every sprite below the batch, atlas
// order by z and arrival (descendant i has atlas index i and quad i), and
// that order kept through reordering, removal and growth.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

using Rgb = std::array<int, 3>;

}  // namespace

class SpriteBatchNodeTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        // A 4 x 4 white texture, so each sprite shows exactly its tint colour.
        texture_ = whiteTexture(4);
    }

    // A 4 x 4 sprite of the batch's texture, tinted, centred on the point.
    CCSprite* spriteAt(CGPoint position, ccColor3B colour = {255, 255, 255}) {
        // The sprite is not added to any batch here; the caller adds it.
        CCSprite* sprite = CCSprite::spriteWithTexture(texture_.get());
        sprite->setPosition(position);
        sprite->setColor(colour);
        return sprite;
    }

    // Every descendant has its own position as atlas index, and the atlas
    // holds its quad there.
    static void expectAtlasInOrder(CCSpriteBatchNode* batch) {
        CCArray* descendants = batch->descendants();
        // A failing ASSERT only returns from this helper. The test that called it goes on.
        ASSERT_EQ(batch->textureAtlas()->totalQuads(), descendants->count());
        const ccV3F_C4B_T2F_Quad* quads = batch->textureAtlas()->quads();
        for (uint64_t i = 0; i < descendants->count(); ++i) {
            auto* sprite = static_cast<CCSprite*>(descendants->objectAtIndex(i));
            EXPECT_EQ(sprite->atlasIndex(), i);
            const ccV3F_C4B_T2F_Quad quad = sprite->quad();
            // The quads are compared as raw bytes, so the sprite's quad and the atlas copy must be
            // identical.
            EXPECT_EQ(std::memcmp(&quads[i], &quad, sizeof quad), 0) << "quad " << i;
        }
    }

    static std::vector<CCSprite*> descendantsOf(CCSpriteBatchNode* batch) {
        std::vector<CCSprite*> sprites;
        // Copies the descendants into a vector so that EXPECT_EQ can compare them and print them.
        for (CCSprite* sprite : batch->descendants()->objectsAs<CCSprite>()) sprites.push_back(sprite);
        return sprites;
    }

    Ref<CCTexture2D> texture_;
};

TEST_F(SpriteBatchNodeTest, DrawsEverySpriteWithOneDrawCallInZAndArrivalOrder) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* blue = spriteAt({8, 8}, {0, 0, 255});
    CCSprite* red = spriteAt({8, 8}, {255, 0, 0});
    CCSprite* green = spriteAt({8, 8}, {0, 255, 0});
    CCSprite* earlier = spriteAt({3, 3}, {255, 0, 0});
    CCSprite* later = spriteAt({3, 3}, {0, 255, 0});
    // The children arrive out of z order. Red has z 0; green, earlier and later share z 1 in that
    // arrival order; blue has z 2.
    batch->addChild(blue, 2);
    batch->addChild(red, 0);
    batch->addChild(green, 1);
    batch->addChild(earlier, 1);
    batch->addChild(later, 1);

    SpriteDrawTarget target;
    GLCallCounter<&GLFunctions::DrawElements> batchedDraws;
    GLCallCounter<&GLFunctions::DrawArrays> singleDraws;
    batch->visit();
    EXPECT_EQ(batchedDraws.take(), 1);
    EXPECT_EQ(singleDraws.take(), 0);
    // Each sprite covers two pixels around its centre on each axis. The three at (8, 8) cover 6 to
    // 10, and blue, with the highest z, is drawn last on top.
    EXPECT_EQ(target.pixel(8, 8), (Rgb{0, 0, 255}));
    // Earlier and later both cover (2, 2). Later arrived last at the same z, so it is drawn after
    // earlier and its green wins.
    EXPECT_EQ(target.pixel(2, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(target.pixel(12, 12), (Rgb{0, 0, 0}));
    EXPECT_EQ(descendantsOf(batch), (std::vector<CCSprite*>{red, green, earlier, later, blue}));
    expectAtlasInOrder(batch);

    // With z -1, blue moves to the front of the order. At (8, 8), green is now the last sprite
    // drawn, because earlier and later, at (3, 3), reach only to 5.
    batch->reorderChild(blue, -1);
    target.clear();
    batch->visit();
    EXPECT_EQ(batchedDraws.take(), 1);
    EXPECT_EQ(target.pixel(8, 8), (Rgb{0, 255, 0}));
    EXPECT_EQ(descendantsOf(batch), (std::vector<CCSprite*>{blue, red, green, earlier, later}));
    expectAtlasInOrder(batch);
}

TEST_F(SpriteBatchNodeTest, OneMovedSpriteOfManyIsSentAloneAndShowsAtItsNewPlace) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    // Two rows of four across the top half; the bottom half stays empty.
    std::vector<CCSprite*> sprites;
    for (int i = 0; i < 8; ++i) {
        // Column x = 2 + 4 * (i % 4) gives 2, 6, 10 and 14. Sprites 0 to 3 sit at y = 10 and
        // sprites 4 to 7 at y = 14, so sprite 5, the blue one, is at (6, 14).
        const CGPoint place{2.0 + 4 * (i % 4), i < 4 ? 10.0 : 14.0};
        sprites.push_back(spriteAt(place, i == 5 ? ccColor3B{0, 0, 255} : ccColor3B{255, 0, 0}));
        batch->addChild(sprites.back());
    }
    SpriteDrawTarget target;
    batch->visit();
    EXPECT_EQ(target.pixel(6, 14), (Rgb{0, 0, 255}));

    // The counters are made after the first visit, so the first full upload is not counted.
    GLCallCounter<&GLFunctions::BufferData> wholeUploads;
    GLCallCounter<&GLFunctions::BufferSubData> partialUploads;
    sprites[5]->setPosition({6, 2});
    target.clear();
    batch->visit();
    EXPECT_EQ(wholeUploads.take(), 0);
    // Only the moved quad is sent, as one partial buffer update.
    EXPECT_EQ(partialUploads.take(), 1);
    EXPECT_EQ(target.pixel(6, 2), (Rgb{0, 0, 255}));
    // The blue sprite's old place is now empty. Its neighbour at (2, 14) and sprite 3 at (14, 10)
    // are still drawn red.
    EXPECT_EQ(target.pixel(6, 14), (Rgb{0, 0, 0}));
    EXPECT_EQ(target.pixel(2, 14), (Rgb{255, 0, 0}));
    EXPECT_EQ(target.pixel(14, 10), (Rgb{255, 0, 0}));
}

TEST_F(SpriteBatchNodeTest, ChildrenOfSpritesSitAroundThemAndLeaveWithThem) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* first = spriteAt({2, 2});
    CCSprite* parent = spriteAt({8, 8});
    CCSprite* behind = spriteAt({1, 1});
    CCSprite* front = spriteAt({1, 1});
    CCSprite* last = spriteAt({14, 14});
    batch->addChild(first, 0);
    batch->addChild(parent, 1);
    batch->addChild(last, 2);
    // Front is added before behind. Behind's z of -1 still places it ahead of its parent in the
    // atlas.
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    batch->visit();
    EXPECT_EQ(descendantsOf(batch), (std::vector<CCSprite*>{first, behind, parent, front, last}));
    expectAtlasInOrder(batch);
    // A child's quad is placed through its parent: (8, 8) - (2, 2) + (1, 1) - (2, 2).
    EXPECT_EQ(front->quad().bl.vertices.x, 5);

    // Removing the parent takes its two children out of the atlas as well. Last moves down from
    // index 4 to index 1.
    batch->removeChild(parent, true);
    EXPECT_EQ(descendantsOf(batch), (std::vector<CCSprite*>{first, last}));
    EXPECT_EQ(last->atlasIndex(), 1u);
    for (CCSprite* gone : {parent, behind, front}) {
        EXPECT_EQ(gone->batchNode(), nullptr);
        // Each removed sprite forgets its batch and goes back to the uninitialised index.
        EXPECT_EQ(gone->atlasIndex(), CCSpriteIndexNotInitialized);
    }
    batch->visit();
    expectAtlasInOrder(batch);
}

TEST_F(SpriteBatchNodeTest, ASubtreeInsertedAtAnIndexTakesItsPlacesAtOnce) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* first = spriteAt({2, 2});
    CCSprite* last = spriteAt({14, 14});
    batch->addChild(first, 0);
    batch->addChild(last, 2);
    batch->visit();

    CCSprite* parent = spriteAt({8, 8});
    CCSprite* behind = spriteAt({1, 1});
    CCSprite* front = spriteAt({1, 1});
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    // The subtree is sorted first, so behind comes before front when the subtree is placed.
    parent->sortAllChildren();
    // The base-class call only puts the parent among the batch's children. The atlas slots are
    // handled by the next line.
    batch->CCNode::addChild(parent, 1, 0);
    // One call places parent, behind and front at indices 1 to 3, and last shifts up to 4.
    batch->insertChildInAtlasAtIndex(parent, 1);
    EXPECT_EQ(descendantsOf(batch), (std::vector<CCSprite*>{first, behind, parent, front, last}));
    for (uint64_t i = 0; i < 5; ++i) EXPECT_EQ(descendantsOf(batch)[i]->atlasIndex(), i);

    // Once the children are in order, rebuilding the indices from the tree gives the same.
    batch->visit();
    expectAtlasInOrder(batch);
    // The rebuild walks the tree from index 0 and answers the next free index: five sprites give
    // 5.
    EXPECT_EQ(batch->rebuildIndexInOrder(batch, 0), 5u);
    EXPECT_EQ(last->atlasIndex(), 4u);
    // Front is the highest-indexed sprite in the parent's subtree (3), and behind is the lowest
    // (1).
    EXPECT_EQ(batch->highestAtlasIndexInChild(parent), 3u);
    EXPECT_EQ(batch->lowestAtlasIndexInChild(parent), 1u);
}

TEST_F(SpriteBatchNodeTest, AHiddenSpriteKeepsItsPlaceWithAnEmptyQuad) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* shown = spriteAt({4, 4});
    CCSprite* hidden = spriteAt({12, 12});
    batch->addChild(shown);
    batch->addChild(hidden);
    hidden->setVisible(false);
    batch->visit();
    // The hidden sprite's slot is still at index 1 in the atlas, but its quad has zero corners.
    const ccV3F_C4B_T2F_Quad empty = batch->textureAtlas()->quads()[1];
    EXPECT_EQ(empty.tl.vertices.x, 0);
    EXPECT_EQ(empty.br.vertices.x, 0);
    EXPECT_EQ(empty.br.vertices.y, 0);

    hidden->setVisible(true);
    batch->visit();
    // Shown again, the quad returns: centre 12 plus half the width of 4 puts the right edge at 14.
    EXPECT_EQ(batch->textureAtlas()->quads()[1].br.vertices.x, 14);
    expectAtlasInOrder(batch);

    // A batched sprite draws with the batch's texture and ignores its own.
    hidden->setTexture(nullptr);
    // The null texture is not taken up; the sprite still reports the batch's texture.
    EXPECT_EQ(hidden->texture(), texture_.get());
}

TEST_F(SpriteBatchNodeTest, AnEmptyBatchIssuesNoDrawAndGrowsFromNothing) {
    // A batch made with no texture starts with an atlas of capacity 0.
    CCSpriteBatchNode* batch = createAutoreleased<CCSpriteBatchNode>();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->textureAtlas()->capacity(), 0u);
    GLCallCounter<&GLFunctions::DrawElements> draws;
    batch->visit();
    EXPECT_EQ(draws.take(), 0);

    batch->setTexture(texture_.get());
    batch->addChild(spriteAt({8, 8}));
    // Here the capacity grows one slot at a time, to exactly the number of sprites.
    EXPECT_EQ(batch->textureAtlas()->capacity(), 1u);
    batch->addChild(spriteAt({8, 8}));
    EXPECT_EQ(batch->textureAtlas()->capacity(), 2u);
}

TEST_F(SpriteBatchNodeTest, AFullAtlasRefusesTheSpriteWithALogLine) {
    // The batch starts two slots below the maximum. The loop adds kCCTextureAtlasMaxCapacity
    // sprites, so it must grow to exactly the maximum.
    CCSpriteBatchNode* batch =
        CCSpriteBatchNode::batchNodeWithTexture(texture_.get(), kCCTextureAtlasMaxCapacity - 2);
    for (uint64_t i = 0; i < kCCTextureAtlasMaxCapacity; ++i) batch->addChild(spriteAt({8, 8}));
    EXPECT_EQ(batch->textureAtlas()->capacity(), kCCTextureAtlasMaxCapacity);

    LogCapture log;
    CCSprite* refused = spriteAt({8, 8});
    // With the atlas full, the sprite gets no parent and no batch, the child count stays the same,
    // and exactly one log line is written.
    batch->addChild(refused);
    EXPECT_EQ(refused->parent(), nullptr);
    EXPECT_EQ(refused->batchNode(), nullptr);
    EXPECT_EQ(batch->children()->count(), kCCTextureAtlasMaxCapacity);
    EXPECT_EQ(log.lines().size(), 1u);
    batch->visit();
    // The refusal leaves the atlas consistent with the descendants that are still there.
    expectAtlasInOrder(batch);
}
