// The bot proves the levels: it plays each level headless through the real
// level scene on a phone and on a tablet, and a level is proven when the
// bot reaches the end within 80 % of the level's time with at least the
// goods the level needs. Every run adds its row to the report table
// (KESTROVA_LEVEL_REPORT, else level-bot-report.md in the working folder).
//
// The plain build plays every level, stepping the scheduler without drawing;
// the sanitizer build plays a handful, drawn.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/levels/LevelTables.h"
#include "game/world/GameManager.h"
#include "game/world/mainSceneLayer.h"
#include "tests/game/levels/BotDrivenTest.h"
#include "tests/game/levels/BotReport.h"
#include "tests/game/levels/LevelBot.h"

namespace {

// The share of the level's time within which the bot must finish.
constexpr double kProvenShare = 0.8;
// The longest the pass sequence may take: 1.2 s a goods.
constexpr int kLevelEndSeconds = 15;

struct Profile {
    const char* name;
    DeviceProfile device;
};

struct BotCase {
    Profile profile;
    std::vector<int> levels;
    bool drawn;
};

// "phone_levels_1_to_10" for a run of levels, "phone_levels_1_15_31_60" for a handful.
std::string levelsText(const BotCase& c) {
    std::string text = std::string(c.profile.name) + "_levels";
    if (c.levels.back() - c.levels.front() + 1 == static_cast<int>(c.levels.size()))
        return text + "_" + std::to_string(c.levels.front()) + "_to_" + std::to_string(c.levels.back());
    for (int level : c.levels) text += "_" + std::to_string(level);
    return text;
}

void PrintTo(const BotCase& c, std::ostream* out) { *out << levelsText(c) << (c.drawn ? ", drawn" : ""); }

std::string caseName(const testing::TestParamInfo<BotCase>& info) { return levelsText(info.param); }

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

class LevelBotTest : public BotDrivenTest, public testing::WithParamInterface<BotCase> {
protected:
    BotRun run(int number, const Profile& profile, bool drawn) {
        BotRun result;
        result.level = number;
        result.profile = profile.name;
        if (!playFresh(profile.device, number)) {
            result.cause = "the level could not be built";
            return result;
        }
        GameManager* manager = GameManager::sharedGameManager();
        const LevelParam param = manager->getLevelParam(number);
        result.limit = param.seconds;
        result.needed = param.goodsNeeded;
        LevelBot bot(level, param.goodsNeeded, profile.device.idiom == kDeviceIdiomPad);
        const int lastFrame = (param.seconds + 10) * kFramesPerSecond;
        int frames = 0;
        for (; frames < lastFrame && !level->exited(); ++frames) botFrame(bot, drawn);
        keys = {};
        result.seconds = frames / static_cast<double>(kFramesPerSecond);
        result.delivered = level->reallyLeftGoods();
        if (!level->exited()) {
            result.cause = "still on the road";
            return result;
        }
        // The pass sequence counts the goods, then the level-end screen opens.
        for (int wait = 0; wait < kLevelEndSeconds * kFramesPerSecond && !manager->paused(); ++wait) frame(drawn);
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
