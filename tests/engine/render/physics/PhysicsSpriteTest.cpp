/*
 * Checks how CCPhysicsSprite ties a sprite to a Box2D body. Each test starts from a dynamic body
 * at (2, 3) m turned 0.5 rad, and a 20 × 10 sprite anchored at its middle. With a body and a
 * points-to-metres ratio set, the sprite's position is the body's position times the ratio, and
 * its rotation is the body's angle in degrees. Setters write back into the body in metres and
 * radians, unless body rotation is ignored. Without a ratio, the sprite keeps its own position.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include "engine/render/physics/CCPhysicsSprite.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Sprites take their GL program when they are made, so the tests need a context.
class PhysicsSpriteTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // With no headless context the test is skipped, and the body and sprite are never made.
        if (IsSkipped()) return;
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(2, 3);
        definition.angle = 0.5f;
        body = world.CreateBody(&definition);
        sprite = newObject<CCPhysicsSprite>();
        sprite->setContentSize({20, 10});
        sprite->setAnchorPoint({0.5, 0.5});
    }

    // TearDown runs before the fixture's members are destroyed, so the sprite is released while
    // the world and its body still exist.
    void TearDown() override { sprite = nullptr; }

    b2World world{b2Vec2(0, -10)};
    b2Body* body = nullptr;
    Ref<CCPhysicsSprite> sprite;
};

TEST_F(PhysicsSpriteTest, WithoutBodyOrRatioItIsAPlainSprite) {
    sprite->setPosition({5, 6});
    sprite->setRotation(30);
    EXPECT_EQ(sprite->position(), CGPointMake(5, 6));
    EXPECT_FLOAT_EQ(sprite->rotation(), 30);

    sprite->setB2Body(body);  // a body without a ratio: positions would divide by zero
    sprite->setPosition({7, 8});
    EXPECT_EQ(sprite->position(), CGPointMake(7, 8));
    EXPECT_EQ(body->GetPosition(), b2Vec2(2, 3));
}

TEST_F(PhysicsSpriteTest, FollowsTheBodyInPointsAndDegrees) {
    sprite->setB2Body(body);
    sprite->setPTMRatio(32);
    // 2 m × 32 = 64 and 3 m × 32 = 96 points; 0.5 rad × 57.29578 ≈ 28.65°.
    EXPECT_DOUBLE_EQ(sprite->position().x, 64);
    EXPECT_DOUBLE_EQ(sprite->position().y, 96);
    EXPECT_FLOAT_EQ(sprite->rotation(), 0.5f * 57.29578f);

    sprite->setPosition({32, 16});
    // 32 / 32 = 1 m and 16 / 32 = 0.5 m; moving the sprite leaves the body's angle as it was.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);

    sprite->setRotation(90);
    // 90° becomes about 1.5708 rad on the body.
    EXPECT_FLOAT_EQ(body->GetAngle(), 90 * 0.01745329f);

    sprite->setIgnoreBodyRotation(true);
    sprite->setRotation(10);
    EXPECT_FLOAT_EQ(sprite->rotation(), 10);
    // With body rotation ignored, the rotation stays on the sprite and the body keeps the earlier
    // 90°.
    EXPECT_FLOAT_EQ(body->GetAngle(), 90 * 0.01745329f);
    EXPECT_TRUE(sprite->dirty());
}

TEST_F(PhysicsSpriteTest, TransformTurnsAboutTheAnchorWithTheBody) {
    sprite->setB2Body(body);
    sprite->setPTMRatio(32);
    sprite->setScale(2);
    CGAffineTransform t = sprite->nodeToParentTransform();
    const double c = std::cos(0.5f), s = std::sin(0.5f);
    // Each of the four entries is the cosine or sine of 0.5 rad times the scale of 2.
    EXPECT_DOUBLE_EQ(t.a, c * 2);
    EXPECT_DOUBLE_EQ(t.b, s * 2);
    EXPECT_DOUBLE_EQ(t.c, -s * 2);
    EXPECT_DOUBLE_EQ(t.d, c * 2);
    // The anchor point (10, 5) lands on the body's position.
    EXPECT_NEAR(t.a * 10 + t.c * 5 + t.tx, 64, 1e-9);
    EXPECT_NEAR(t.b * 10 + t.d * 5 + t.ty, 96, 1e-9);
}

}  // namespace
