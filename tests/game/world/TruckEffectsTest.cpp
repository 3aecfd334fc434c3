#include <gtest/gtest.h>

#include "game/world/GameEffects.h"
#include "game/world/Truck.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using TruckEffectsTest = GamePhysicsTest;

constexpr CGPoint kStart{240, 160};
constexpr double kFrame = 1.0 / 60;

TEST_F(TruckEffectsTest, TheBrakeLightGoesOutHalfASecondAfterTheFirstCall) {
    Truck* truck = addTruck(kStart);
    ASSERT_NE(truck, nullptr);
    CCSprite* light = truck->rearLight();
    truck->brakeWithLight();
    EXPECT_TRUE(light->visible());
    int litFrames = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        // A second press 0.3 s later neither keeps the light on nor lights it again.
        if (frame == 18) truck->brakeWithLight();
        stepActions(kFrame);
        if (light->visible()) ++litFrames;
    }
    // The first step of a new action counts no time; then 0.5 s, give or take
    // the rounding of summed frame times. The second sequence would have kept
    // it lit until frame 48.
    EXPECT_GE(litFrames, 30);
    EXPECT_LE(litFrames, 31);
    EXPECT_FALSE(light->visible());
}

TEST_F(TruckEffectsTest, TheDirtSprayStartsAtTheRearAndReplays) {
    struct Case {
        DeviceProfile device;
        CGPoint at;
        float startSize, startSizeVar;  // the description's 7 and 3, times 2.5 on a tablet
    };
    for (const Case& c :
         {Case{DeviceProfile::phone(), {8, 0}, 7, 3}, Case{DeviceProfile::tablet(), {16, 0}, 17.5f, 7.5f}}) {
        useDevice(c.device);
        Truck* truck = addTruck(kStart);
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->dirtySpray(), nullptr);
        truck->showDirty();
        CCParticleSystemQuad* dirt = truck->dirtySpray();
        ASSERT_NE(dirt, nullptr);
        EXPECT_EQ(dirt->parent(), truck);
        EXPECT_EQ(dirt->position(), c.at);
        EXPECT_EQ(dirt->startColor(), (ccColor4F{0, 0, 0, 0}));
        EXPECT_EQ(dirt->startSize(), c.startSize);
        EXPECT_EQ(dirt->startSizeVar(), c.startSizeVar);
        for (int frame = 0; frame < 60; ++frame) dirt->update(kFrame);
        ASSERT_FALSE(dirt->active());
        truck->showDirty();
        EXPECT_EQ(truck->dirtySpray(), dirt);
        EXPECT_TRUE(dirt->active());
        EXPECT_EQ(dirt->startSize(), c.startSize);
    }
}

TEST_F(TruckEffectsTest, TheSmokeStartsAtTheRearLightAndReplays) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        useDevice(device);
        Truck* truck = addTruck(kStart);
        ASSERT_NE(truck, nullptr);
        truck->accelWithSmoke();
        tailSmoke* smoke = truck->smokeEmitter();
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->parent(), truck);
        EXPECT_EQ(smoke->position(), truck->rearLight()->position());
        for (int frame = 0; frame < 70; ++frame) smoke->update(kFrame);
        ASSERT_FALSE(smoke->active());
        truck->accelWithSmoke();
        EXPECT_EQ(truck->smokeEmitter(), smoke);
        EXPECT_TRUE(smoke->active());
    }
}

}  // namespace
