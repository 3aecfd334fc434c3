// The bot proves the levels: it plays each level on the level's rules alone
// (no scene) on a phone and on a tablet, and a level is proven when the bot
// reaches the end within 80 % of the level's time with at least the goods
// the level needs. Every run adds its row to the report table
// (KESTROVA_LEVEL_REPORT, else level-bot-report.md in the working folder).
//
// The plain build plays every level; the sanitizer build plays a handful.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/levels/LevelTables.h"
#include "tests/game/levels/BotDrivenTest.h"
#include "tests/game/levels/BotReport.h"

namespace {

struct BotCase {
    BotProfile profile;
    std::vector<int> levels;
};

// "phone_levels_1_to_10" for a run of levels, "phone_levels_1_15_31_60" for a handful.
std::string levelsText(const BotCase& c) {
    std::string text = std::string(c.profile.name) + "_levels";
    if (c.levels.back() - c.levels.front() + 1 == static_cast<int>(c.levels.size()))
        return text + "_" + std::to_string(c.levels.front()) + "_to_" + std::to_string(c.levels.back());
    for (int level : c.levels) text += "_" + std::to_string(level);
    return text;
}

void PrintTo(const BotCase& c, std::ostream* out) { *out << levelsText(c); }

std::string caseName(const testing::TestParamInfo<BotCase>& info) { return levelsText(info.param); }

std::vector<BotCase> botCases() {
    std::vector<BotCase> cases;
#if defined(__SANITIZE_ADDRESS__)
    for (int p = 0; p < kBotProfileCount; ++p) cases.push_back({botProfiles()[p], {1, 15, 31, 60}});
#else
    for (int p = 0; p < kBotProfileCount; ++p) {
        const BotProfile& profile = botProfiles()[p];
        for (int chapter = 0; chapter < kChapterCount; ++chapter) {
            std::vector<int> levels;
            for (int i = 1; i <= kLevelsPerChapter; ++i) levels.push_back(chapter * kLevelsPerChapter + i);
            cases.push_back({profile, levels});
        }
    }
#endif
    return cases;
}

class LevelBotTest : public BotDrivenTest, public testing::WithParamInterface<BotCase> {};

TEST_P(LevelBotTest, TheBotFinishesEveryLevelInTimeWithTheGoodsItNeeds) {
    const BotCase& c = GetParam();
    std::vector<BotRun> runs;
    for (int number : c.levels) {
        runs.push_back(drive(c.profile, number, BotPlay{}));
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
