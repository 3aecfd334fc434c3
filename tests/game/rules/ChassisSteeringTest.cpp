// The chassis's steering on a plain body, with no scene: the tilt read as a
// spin, the spin scaled for the device, and the speed below which a pedal kicks.

#include "game/rules/ChassisSteering.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Each test gets one dynamic 2 by 1 box of density 1 in a world with gravity, so the chassis
// weighs 2 kg.
class ChassisSteeringTest : public testing::Test {
protected:
    ChassisSteeringTest() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        chassis = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1, 0.5f);
        chassis->CreateFixture(&box, 1);
    }

    b2World world{b2Vec2(0, -10)};
    b2Body* chassis = nullptr;
};

TEST(ChassisSteeringTiltTest, ReadsTheTiltAsASpinAndIgnoresBrokenReadings) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        double tiltY;
        bool landscapeLeft;
        float spin;
    };
    // The spin is the tilt times pi, negated for landscape-left. A reading of size 16 still spins
    // (-16 gives -16 pi), while 16.01, NaN and infinity give no spin.
    const Case cases[] = {
        {0.5, false, 0.5f * pi},
        {0.5, true, -0.5f * pi},
        {-16, false, -16 * pi},
        {16.01, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tiltSpin(c.tiltY, c.landscapeLeft), c.spin, 1e-5) << c.tiltY << " g, left " << c.landscapeLeft;
    }
    // A button spins by a fixed 0.14 pi per unit of direction, and not at all for 0.
    EXPECT_NEAR(buttonSpin(1), 0.14f * pi, 1e-6);
    EXPECT_NEAR(buttonSpin(-1), -0.14f * pi, 1e-6);
    EXPECT_EQ(buttonSpin(0), 0);
}

TEST_F(ChassisSteeringTest, SpinReplacesTheChassisTurnScaledForTheDevice) {
    // The angular velocity of 5 is replaced, not added to. False scales the 0.4 spin to 1.0, while
    // true leaves it at 0.4.
    chassis->SetAngularVelocity(5);
    spinChassis(*chassis, 0.4f, false);
    EXPECT_NEAR(chassis->GetAngularVelocity(), 0.4f * 2.5f, 1e-5) << "a phone's spin is 2.5 times the tilt's";
    spinChassis(*chassis, -0.4f, true);
    EXPECT_NEAR(chassis->GetAngularVelocity(), -0.4f, 1e-5);

    // An impulse past a float's range would turn the world NaN: it is dropped.
    spinChassis(*chassis, std::numeric_limits<float>::max(), false);
    // The dropped impulse leaves the previous spin of -0.4 in place.
    EXPECT_NEAR(chassis->GetAngularVelocity(), -0.4f, 1e-5);
    EXPECT_TRUE(std::isfinite(chassis->GetAngularVelocity()));
}

TEST_F(ChassisSteeringTest, KicksOnlyBelowTheDevicesSpeedInWholeMetres) {
    struct Case {
        float speed;
        bool tablet;
        bool slow;
    };
    // A false flag kicks below 1 m/s and a true one below 3 m/s, in either direction, and a speed
    // equal to the bound does not kick.
    const Case cases[] = {
        {0.99f, false, true}, {-0.99f, false, true}, {1.0f, false, false},
        {2.99f, true, true},  {3.0f, true, false},   {-3.5f, true, false},
    };
    for (const Case& c : cases) {
        chassis->SetLinearVelocity({c.speed, 0});
        EXPECT_EQ(slowEnoughToKick(*chassis, c.tablet), c.slow) << c.speed << " m/s, tablet " << c.tablet;
    }

    chassis->SetLinearVelocity({0, 0});
    // With the box's 2 kg, a kick equal to the mass changes the speed by exactly 1 m/s.
    kickChassis(*chassis, chassis->GetMass());
    EXPECT_NEAR(chassis->GetLinearVelocity().x, 1, 1e-5) << "an impulse of the mass moves it at 1 m/s";
    EXPECT_NEAR(chassis->GetAngularVelocity(), 0, 1e-6) << "pushed at its centre, it does not turn";
}

}  // namespace
