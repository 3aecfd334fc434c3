// Screenshots of levels at phone-hd and tablet-hd, for people to look at: a
// terrain window with the truck, goods, trees, a sign and a reward, and the
// flat test level mid-drive under its HUD. They go to the folder named by
// KESTROVA_SCREENSHOTS when it is set, else to the test's documents folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/CCDirector.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/GameRandom.h"
#include "platform/foundation/Folders.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/TestLevels.h"

namespace {

constexpr int kSecond = 60;

struct Device {
    const char* name;
    DeviceProfile profile;
    // Seconds of driving to the middle of the flat test level.
    int driveSeconds;
};

class LevelScreenshotTest : public LevelSceneTest {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // Many frames at 2048 x 1536 on the software renderer: the leak
        // checker's thread tracer then fails at exit (a crash inside the
        // tracer, no leak). The level tests cover the same code there.
        GTEST_SKIP() << "the screenshots are taken in the plain build";
#endif
        LevelSceneTest::SetUp();
    }

    static std::string folder() {
        const char* chosen = std::getenv("KESTROVA_SCREENSHOTS");
        return chosen && *chosen ? chosen : documentsDirectory();
    }
    // Writes the frame, and checks it is a picture: many colours across the
    // window, from top to bottom.
    void shoot(const std::string& name) {
        EXPECT_TRUE(writeFrame(folder() + "/" + name + ".png"));
        const CGSize pixels = director->winSizeInPixels();
        std::set<int> colours;
        for (int y = 0; y < pixels.height; y += 7)
            for (int x = 0; x < pixels.width; x += 7) {
                const std::array<int, 3> rgb = pixel(x, y);
                colours.insert(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            }
        EXPECT_GT(colours.size(), 200u) << name;
    }

    const Device devices[2]{{"phone-hd", DeviceProfile::phoneHD(), 4}, {"tablet-hd", DeviceProfile::tabletHD(), 2}};
};

TEST_F(LevelScreenshotTest, ATerrainWindowWithTheTruckGoodsTreesASignAndAReward) {
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        // This seed puts a tree, a sign and a reward in the first window.
        gameRandom().seed(730);
        ASSERT_NE(playOn(device.profile, kHillyTestLevel, 35), nullptr);
        runFrames(kSecond);
        for (int type : {1, 11, 14}) loadIntoBed(type);
        runFrames(3 * kSecond);
        shoot(std::string("level-terrain-") + device.name);
    }
}

TEST_F(LevelScreenshotTest, TheTestLevelMidDriveUnderItsHud) {
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        gameRandom().seed(5);
        ASSERT_NE(playOn(device.profile, kFlatTestLevel), nullptr);
        runFrames(kSecond);
        for (int type : {3, 6, 2}) loadIntoBed(type);
        keys.accelerator = true;
        runFrames(device.driveSeconds * kSecond);
        shoot(std::string("level-drive-") + device.name);
        keys.accelerator = false;
    }
}

}  // namespace
