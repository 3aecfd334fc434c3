/*
 * Drives a Truck on physics ground built in metres, 32 points to the metre, stepping at 60 frames
 * a second. A settled truck stays still on flat ground on both phone and tablet. A negative motor
 * speed drives forward up a 10 % climb, and a positive one drives backward. stopTruck zeroes the
 * bodies' linear velocities but keeps the wheels' spin. Each truck starts above the ground and is
 * given time to land before anything is measured.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/save/GameState.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using TruckDrivingTest = GamePhysicsTest;

// 2 m times 32 points per metre is 64 points.
constexpr float kGroundY = 2.0f;  // metres: 64 points
constexpr int kOneSecond = 60;

// Where the level puts a truck: 80 points above the ground on a phone, 160 on a tablet.
CGPoint startAbove(float groundY, bool tablet) { return {240, groundY * 32 + (tablet ? 160 : 80)}; }

TEST_F(TruckDrivingTest, TheTruckStandsStillOnFlatGround) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(device);
        b2Body* ground = addFlatGround(kGroundY);
        Truck* truck = addTruck(startAbove(kGroundY, tablet));
        ASSERT_NE(truck, nullptr);
        // Two seconds to land, then ten more to show that nothing drifts.
        steps(2 * kOneSecond);  // lands and settles
        const b2Vec2 settled = truck->body()->GetPosition();
        steps(10 * kOneSecond);
        b2Body* chassis = truck->body();
        EXPECT_TRUE(touches(truck->wheelLBody(), ground));
        EXPECT_TRUE(touches(truck->wheelRBody(), ground));
        EXPECT_NEAR(chassis->GetAngle(), 0, 0.05);
        EXPECT_NEAR(chassis->GetPosition().x, settled.x, 0.01);
        EXPECT_NEAR(chassis->GetPosition().y, settled.y, 0.01);
        EXPECT_NEAR(chassis->GetLinearVelocity().Length(), 0, 0.01);
        // The chassis rides on its springs, above the ground.
        EXPECT_GT(chassis->GetPosition().y, kGroundY + 0.5f);
        // One state update after settling must not mark the truck destroyed.
        truck->updateStateWithDeltaTime(1.0 / 60);
        EXPECT_FALSE(truck->Destroyed());
    }
}

TEST_F(TruckDrivingTest, ANegativeMotorSpeedDrivesForwardAndClimbsAGentleHill) {
    // Flat, then a 10 % climb over 30 m, then flat again 3 m higher.
    addGround({{-50, kGroundY}, {20, kGroundY}, {50, kGroundY + 3}, {300, kGroundY + 3}});
    Truck* truck = addTruck(startAbove(kGroundY, false));
    ASSERT_NE(truck, nullptr);
    steps(kOneSecond);
    const float startX = truck->body()->GetPosition().x;
    // The loop ends after 20 seconds or once the chassis passes x 60, beyond the top of the climb
    // at 50. The motor speed is set again before every step, and the state is updated after each
    // one.
    for (int frame = 0; frame < 20 * kOneSecond && truck->body()->GetPosition().x < 60; ++frame) {
        truck->setMotorSpeed(-2 * b2_pi);
        step();
        truck->updateStateWithDeltaTime(1.0 / 60);
    }
    EXPECT_GT(truck->body()->GetPosition().x, 60);
    // Above 5.5 m means the chassis is riding on the upper flat, not stuck on the slope.
    EXPECT_GT(truck->body()->GetPosition().y, kGroundY + 3 + 0.5f);
    EXPECT_GT(truck->body()->GetPosition().x, startX);
    EXPECT_FALSE(truck->Destroyed());
    // The state updates left the motor speed as it was last set.
    EXPECT_EQ(truck->getMotorSpeed(), -2 * b2_pi);
}

TEST_F(TruckDrivingTest, APositiveMotorSpeedDrivesBackward) {
    addFlatGround(kGroundY);
    Truck* truck = addTruck(startAbove(kGroundY, false));
    ASSERT_NE(truck, nullptr);
    steps(kOneSecond);
    const float startX = truck->body()->GetPosition().x;
    truck->setMotorSpeed(b2_pi);
    steps(3 * kOneSecond);
    // Three seconds at a positive speed must carry the chassis more than 2 m backward, to smaller
    // x.
    EXPECT_LT(truck->body()->GetPosition().x, startX - 2);
}

TEST_F(TruckDrivingTest, StopTruckHaltsTheBodiesButLeavesTheirSpin) {
    addFlatGround(kGroundY);
    Truck* truck = addTruck(startAbove(kGroundY, false));
    ASSERT_NE(truck, nullptr);
    steps(kOneSecond);
    truck->setMotorSpeed(-2 * b2_pi);
    steps(2 * kOneSecond);
    // The spin is read before the stop so the check afterwards can compare it exactly.
    const float spin = truck->wheelLBody()->GetAngularVelocity();
    ASSERT_LT(spin, -1);
    truck->stopTruck();
    for (b2Body* part : {truck->body(), truck->wheelLBody(), truck->wheelRBody()})
        EXPECT_EQ(part->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    // The left wheel's angular velocity is exactly as before, so stopTruck leaves spin untouched.
    EXPECT_EQ(truck->wheelLBody()->GetAngularVelocity(), spin);
}

}  // namespace
