// The bot proves the levels: it plays each level headless through the real
// level scene on a phone and on a tablet, and a level is proven when the
// bot reaches the end within 80 % of the level's time with at least the
// goods the level needs. Every run adds its row to the report table
// (KESTROVA_LEVEL_REPORT, else level-bot-report.md in the working folder).
//
// The plain build plays every level, stepping the scheduler without drawing;
// the sanitizer build plays a handful, drawn.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/levels/LevelTables.h"
#include "game/levels/particleLevel.h"
#include "game/world/GameManager.h"
#include "game/world/GameRandom.h"
#include "game/world/LevelClasses.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/Truck.h"
#include "game/world/mainSceneLayer.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/levels/BotReport.h"
#include "tests/game/levels/LevelBot.h"
#include "tests/game/world/LevelSceneTest.h"

namespace {

constexpr int kFramesPerSecond = 60;
// The share of the level's time within which the bot must finish.
constexpr double kProvenShare = 0.8;

struct Profile {
    const char* name;
    DeviceProfile device;
};

struct BotCase {
    Profile profile;
    std::vector<int> levels;
    bool drawn;
};

std::string caseName(const testing::TestParamInfo<BotCase>& info) {
    const BotCase& c = info.param;
    return std::string(c.profile.name) + "_levels_" + std::to_string(c.levels.front()) + "_to_" +
           std::to_string(c.levels.back());
}

std::vector<BotCase> botCases() {
    const Profile profiles[] = {{"phone", DeviceProfile::phone()}, {"tablet", DeviceProfile::tablet()}};
    std::vector<BotCase> cases;
#if defined(__SANITIZE_ADDRESS__)
    for (const Profile& profile : profiles) cases.push_back({profile, {1, 15, 31, 60}, true});
#else
    for (const Profile& profile : profiles) {
        for (int chapter = 0; chapter < kChapterCount; ++chapter) {
            std::vector<int> levels;
            for (int i = 1; i <= kLevelsPerChapter; ++i) levels.push_back(chapter * kLevelsPerChapter + i);
            cases.push_back({profile, levels, false});
        }
    }
#endif
    return cases;
}

class LevelBotTest : public LevelSceneTest, public testing::WithParamInterface<BotCase> {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        registerLevels();
    }

    void frame(bool drawn) {
        if (drawn) {
            runFrames(1);
        } else {
            director->scheduler()->update(1.0 / kFramesPerSecond);
        }
        AutoreleasePool::drainCurrent();
    }

    BotRun run(int number, const Profile& profile, bool drawn) {
        // Each run as from a new launch by a new player.
        freshPlayer();
        GameManager::purgeSharedGameManager();
        gameRandom().seed(static_cast<uint64_t>(number));
        resetPhysicsStepBacklog();
        BotRun result;
        result.level = number;
        result.profile = profile.name;
        if (!playOn(profile.device, levelClassName(number).c_str(), number)) {
            result.cause = "the level could not be built";
            return result;
        }
        GameManager* manager = GameManager::sharedGameManager();
        const LevelParam param = manager->getLevelParam(number);
        result.limit = param.seconds;
        result.needed = param.goodsNeeded;
        const bool tablet = profile.device.idiom == kDeviceIdiomPad;
        LevelBot bot(level, param.goodsNeeded, tablet);
        const int lastFrame = (param.seconds + 10) * kFramesPerSecond;
        int frames = 0;
        for (; frames < lastFrame && !level->exited(); ++frames) {
            keys = bot.pedals();
            if (const std::optional<BotTilt> tilt = bot.tilt())
                Accelerometer::sharedAccelerometer().accelerate({0, tilt->y, 0, frames / double(kFramesPerSecond)});
            frame(drawn);
            bot.frameDone();
            if (std::getenv("BOT_TRACE")) {
                static std::vector<int64_t> lost(16, 0);
                if (frames == 0) lost.assign(16, 0);
                for (int i = 0; i < level->totalgoods(); ++i) {
                    if (level->goods().goods(i)->para1() != lost[i]) {
                        lost[i] = level->goods().goods(i)->para1();
                        const double u = tablet ? 64 : 32;
                        std::printf("  lost goods %d at t %.1f truck X %.1f (goods X %.1f) angle %.2f v %.1f,%.1f\n", i, frames / 60.0,
                                    level->truck()->position().x / u, level->goods().goods(i)->position().x / u,
                                    level->truck()->body()->GetAngle(), level->truck()->body()->GetLinearVelocity().x,
                                    level->truck()->body()->GetLinearVelocity().y);
                    }
                }
            }
        }
        keys = {};
        result.seconds = frames / double(kFramesPerSecond);
        result.delivered = level->reallyLeftGoods();
        if (!level->exited()) {
            result.cause = "still on the road";
            return result;
        }
        // The pass sequence counts the goods, then the level-end screen opens.
        for (int wait = 0; wait < 15 * kFramesPerSecond && !manager->paused(); ++wait) frame(drawn);
        const bool passed = manager->passLevelType() != kPassLevelTypeFailed && manager->paused();
        result.stars = passed ? GameManager::GetStarsCount(manager->passLevelScore()) : 0;
        if (!passed) {
            result.cause = manager->gameoverCause() == kGameoverCauseTruckDestroyed ? "the truck was wrecked"
                           : level->timeLeft() <= 0                                ? "out of time"
                                                                                   : "too few goods at the end";
        } else if (result.seconds > kProvenShare * result.limit) {
            result.cause = "slower than 80 % of the time";
        } else if (result.delivered < result.needed) {
            result.cause = "too few goods at the end";
        } else {
            result.proven = true;
        }
        return result;
    }
};

TEST_P(LevelBotTest, TheBotFinishesEveryLevelInTimeWithTheGoodsItNeeds) {
    const BotCase& c = GetParam();
    std::vector<BotRun> runs;
    for (int number : c.levels) {
        if (const char* only = std::getenv("BOT_LEVELS"); only && std::string("," + std::string(only) + ",").find("," + std::to_string(number) + ",") == std::string::npos) continue;
        runs.push_back(run(number, c.profile, c.drawn));
        const BotRun& r = runs.back();
        std::printf("level %2d %-6s %5.1f s goods %d/%d stars %d %s\n", r.level, r.profile.c_str(), r.seconds,
                    r.delivered, r.needed, r.stars, r.proven ? "proven" : r.cause.c_str());
        EXPECT_TRUE(r.proven) << "level " << r.level << " on the " << r.profile << ": " << r.cause << " ("
                              << r.seconds << " s, " << r.delivered << " of " << r.needed << " goods)";
    }
    addToReport(runs);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotTest, testing::ValuesIn(botCases()), caseName);

}  // namespace
