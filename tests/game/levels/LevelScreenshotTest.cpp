// One screenshot a chapter at phone-hd, for people to look at: a level of the
// chapter mid-drive in the level scene with the bot at the wheel. They go to the folder named by
// KESTROVA_SCREENSHOTS when it is set, else to the test's documents folder.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include <optional>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/rules/LevelRules.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/screens/level/particleLevel.h"
#include "game/services/GameManager.h"
#include "game/world/Truck.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/levels/BotDrivenTest.h"
#include "tests/game/levels/LevelBot.h"

namespace {

struct Shot {
    int chapter;
    int level;
    // How far along the track the truck is, as a share of its length.
    double along;
};

class LevelScreenshotTest : public BotDrivenTest {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "the screenshots are taken in the plain build";
#endif
        BotDrivenTest::SetUp();
        registerLevels();
    }

    // One frame of the level scene with the bot's controls (the pedal keys and
    // a tilt sample through the accelerometer): drawn, or the scheduler stepped alone.
    void botFrame(LevelBot& bot, bool drawn) {
        keys = bot.pedals();
        if (const std::optional<BotTilt> tilt = bot.tilt())
            Accelerometer::sharedAccelerometer().accelerate({0, tilt->y, 0, 0});
        if (drawn) {
            runFrames(1);
        } else {
            director->scheduler()->update(1.0 / kFramesPerSecond);
        }
        AutoreleasePool::drainCurrent();
        bot.frameDone();
    }

    static std::string folder() {
        const char* chosen = std::getenv("KESTROVA_SCREENSHOTS");
        return chosen && *chosen ? chosen : documentsDirectory();
    }
};

TEST_F(LevelScreenshotTest, EachChapterMidDrive) {
    const std::array<Shot, 6> shots{{{1, 7, 0.3}, {2, 17, 0.26}, {3, 25, 0.2}, {4, 32, 0.27}, {5, 46, 0.19}, {6, 59, 0.1}}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.level);
        launchFresh(DeviceProfile::phoneHD(), shot.level);
        ASSERT_NE(play(levelClassName(shot.level).c_str(), shot.level), nullptr);
        const LevelParam param = GameManager::sharedGameManager()->getLevelParam(shot.level);
        LevelBot bot(*level->rules(), param.goodsNeeded, false);
        const double where = level->groundMaxX() * shot.along;
        for (int frames = 0; frames < 80 * kFramesPerSecond && level->truck()->position().x < where; ++frames)
            botFrame(bot, false);
        botFrame(bot, true);
        const std::string name = "chapter" + std::to_string(shot.chapter) + "-level" + std::to_string(shot.level);
        EXPECT_TRUE(writeFrame(folder() + "/" + name + "-phone-hd.png"));
        // A picture: many colours across the window.
        std::set<int> colours;
        const CGSize pixels = director->winSizeInPixels();
        for (int y = 0; y < pixels.height; y += 7)
            for (int x = 0; x < pixels.width; x += 7) {
                const std::array<int, 3> rgb = pixel(x, y);
                colours.insert(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            }
        EXPECT_GT(colours.size(), 200u) << name;
    }
}

}  // namespace
