/*
 * Builds a bridge plank hinged to flat ground for each of three types and checks the plank's body,
 * board fixture, hinge limits and motor toggle, then a build that fails. Each case starts a fresh
 * world and reads everything straight after creation, before any step.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "game/world/Bridge.h"
#include "game/world/PhysicsConventions.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using BridgeTest = GamePhysicsTest;

TEST_F(BridgeTest, ThePlankHangsBesideItsLimitedHinge) {
    struct Case {
        int32_t type;
        double centreX;  // points; "blocks.png" is 16 points wide
    };
    // The hinge is at x = 100. Type 1 puts the 16-point plank's centre half a width to the right
    // (100 + 8 = 108). Types 0 and 2 put it half a width to the left (100 - 8 = 92).
    for (const Case& c : {Case{1, 108}, Case{0, 92}, Case{2, 92}}) {
        SCOPED_TRACE(c.type);
        newWorld();
        b2Body* ground = addFlatGround(1);
        Bridge* bridge = Bridge::bridgeWithWorld(world.get(), ground, {100, 64}, c.type, -30, 45, "blocks.png");
        ASSERT_NE(bridge, nullptr);
        b2Body* plank = bridge->body();
        ASSERT_NE(plank, nullptr);
        EXPECT_EQ(spriteOf(plank), bridge);
        EXPECT_EQ(plank->GetType(), b2_dynamicBody);
        EXPECT_EQ(plank->GetPosition(), metresFromPoints(CGPoint{c.centreX, 64}));
        const b2Fixture* board = plank->GetFixtureList();
        ASSERT_EQ(board->GetType(), b2Shape::e_polygon);
        EXPECT_EQ(static_cast<const b2PolygonShape*>(board->GetShape())->m_vertices[2], b2Vec2(0.25f, 0.25f));
        EXPECT_EQ(board->GetDensity(), 0.5f);
        EXPECT_EQ(board->GetFriction(), 0.2f);

        b2RevoluteJoint* hinge = bridge->sswitch();
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->GetBodyA(), ground);
        EXPECT_EQ(hinge->GetBodyB(), plank);
        EXPECT_EQ(hinge->GetAnchorA(), metresFromPoints(CGPoint{100, 64}));
        EXPECT_TRUE(hinge->IsLimitEnabled());
        // The limits are passed in degrees and read back in radians, that is, multiplied by the
        // degree-to-radian factor.
        EXPECT_EQ(hinge->GetLowerLimit(), -30 * 0.017453292f);
        EXPECT_EQ(hinge->GetUpperLimit(), 45 * 0.017453292f);
        EXPECT_FALSE(hinge->IsMotorEnabled());
        EXPECT_EQ(hinge->GetMaxMotorTorque(), 5000);

        // Each doswitch flips the motor. The first turns it on at speed 1; the second turns it off
        // and zeroes the speed.
        bridge->doswitch();
        EXPECT_TRUE(hinge->IsMotorEnabled());
        EXPECT_EQ(hinge->GetMotorSpeed(), 1.0f);
        bridge->doswitch();
        EXPECT_FALSE(hinge->IsMotorEnabled());
        EXPECT_EQ(hinge->GetMotorSpeed(), 0);
    }
    // Runs in the last case's world: a missing image makes the build return null, even with no
    // ground body.
    EXPECT_EQ(Bridge::bridgeWithWorld(world.get(), nullptr, {0, 0}, 1, 0, 0, "no-such-plank.png"), nullptr);
}

}  // namespace
