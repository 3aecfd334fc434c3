/*
 * Tests when a truck counts as wrecked, and what the first wrecked frame does. isWreckAngle is
 * checked on raw angles. updateStateWithDeltaTime must wreck the truck for a steep chassis angle
 * or for a sprite below y = 0, and wrecking removes both wheel joints. The first wrecked frame
 * plays one sound and one particle burst sized for the device, and later frames repeat neither.
 * Each case builds a fresh world and truck, because a wreck destroys the joints and cannot be
 * undone.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/world/GameEffects.h"
#include "game/world/Truck.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using TruckWreckTest = GamePhysicsTest;

constexpr CGPoint kStart{240, 160};
// The wreck-angle checks use this to show that angles are not reduced modulo a full turn: 2π +
// 1.99 still wrecks.
constexpr float kFullTurn = 2 * b2_pi;

// A magnitude just under 2, such as 1.9999999, does not wreck, while exactly 2 does. Very large
// and infinite angles wreck, and NaN does not.
TEST(WreckAngle, TheWholeRadiansDecideSoTheThresholdIsTwo) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, bool>> cases = {
        {0, false},    {1.5707964f, false},    {1.99f, false}, {-1.99f, false},   {1.9999999f, false},
        {2.0f, true},  {-2.0f, true},          {3.0f, true},   {kFullTurn, true}, {kFullTurn + 1.99f, true},
        {1e10f, true}, {-2147483648.0f, true}, {inf, true},    {-inf, true},      {std::nanf(""), false},
    };
    for (auto [angle, wrecked] : cases) EXPECT_EQ(isWreckAngle(angle), wrecked) << angle;
}

TEST_F(TruckWreckTest, TheChassisAngleOrAFallBelowZeroWrecksTheTruck) {
    struct Case {
        float angle;
        double y;  // of the truck sprite, points
        bool wrecked;
    };
    const std::vector<Case> cases = {
        {0, 100, false},   {1.99f, 100, false},           {-1.99f, 100, false}, {2.0f, 100, true}, {-2.0f, 100, true},
        {3.1f, 100, true}, {kFullTurn + 0.5f, 100, true}, {0, -0.1, true},      {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " y " << c.y);
        newWorld();
        Truck* truck = addTruck(kStart);
        ASSERT_NE(truck, nullptr);
        // The angle is set directly on the body, without stepping the world, so only the update's
        // check sees it.
        truck->body()->SetTransform(truck->body()->GetPosition(), c.angle);
        // The sprite position is set apart from the body, so these cases test the sprite's y.
        // Exactly 0 does not wreck; -0.1 does.
        truck->setPosition({240, c.y});
        truck->updateStateWithDeltaTime(1.0 / 60);
        EXPECT_EQ(truck->Destroyed(), c.wrecked);
        EXPECT_EQ(world->GetJointCount(), c.wrecked ? 0 : 2);
    }
}

TEST_F(TruckWreckTest, TheFirstWreckedFrameExplodesAndSoundsOnce) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(device);
        // The count is read first because the effect counter is not reset between the two device
        // passes.
        const int soundsBefore = effectsPlayed("expose.mp3");
        addFlatGround(2);
        Truck* truck = addTruck(kStart);
        ASSERT_NE(truck, nullptr);
        // The truck is driven over the ground for 30 steps, so the wreck happens while its motor
        // and joints are in use.
        truck->setMotorSpeed(-3);
        steps(30);
        truck->body()->SetTransform(truck->body()->GetPosition(), 3.0f);
        truck->updateStateWithDeltaTime(1.0 / 60);
        ASSERT_TRUE(truck->Destroyed());
        EXPECT_EQ(effectsPlayed("expose.mp3"), soundsBefore + 1);

        // The tablet uses the large explosion and the phone the little one. The other one must
        // stay null, and the burst sits at the centre of the truck's content.
        CCParticleSystemQuad* burst =
            tablet ? static_cast<CCParticleSystemQuad*>(truck->explosion()) : truck->littleexplosion();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(tablet ? truck->littleexplosion() : static_cast<CCParticleSystemQuad*>(truck->explosion()), nullptr);
        EXPECT_EQ(burst->parent(), truck);
        EXPECT_EQ(burst->position(), (CGPoint{truck->contentSize().width * 0.5, truck->contentSize().height * 0.5}));

        // The burst runs out, and later wrecked frames neither replay it nor sound again.
        for (int frame = 0; frame < 30; ++frame) burst->update(1.0 / 60);
        // 30 frames of 1/60 s must exhaust the burst. The later inactive check then shows that the
        // extra frames did not restart it.
        ASSERT_FALSE(burst->active());
        for (int frame = 0; frame < 5; ++frame) {
            step();
            truck->updateStateWithDeltaTime(1.0 / 60);
        }
        EXPECT_FALSE(burst->active());
        EXPECT_EQ(effectsPlayed("expose.mp3"), soundsBefore + 1);

        // The wheels are free: the motor no longer answers or drives.
        EXPECT_EQ(world->GetJointCount(), 0);
        // Once wrecked, the motor speed reads 0 and setMotorSpeed is ignored.
        EXPECT_EQ(truck->getMotorSpeed(), 0);
        truck->setMotorSpeed(-10);
        EXPECT_EQ(truck->getMotorSpeed(), 0);
        EXPECT_TRUE(truck->Destroyed());
    }
}

}  // namespace
