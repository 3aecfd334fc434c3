// The bot plays for stars: it loads every goods the level queues and drives
// to keep them. A chapter opens at 20 stars in the ten levels before it.
//
// The full table is a tool run, too long for every build: the disabled
// StarTable cases play every level on a profile, chapter by chapter, with
// each garage and a few goods draws (a player's retries: three, or up to
// eight while the level has fewer than two stars), and write the best
// score of each to the star report (KESTROVA_STAR_REPORT, else
// level-star-report.md in the working folder):
//
//   levels_tests --gtest_also_run_disabled_tests --gtest_filter='Levels/StarTable.*'
//
// run in build/tests with KESTROVA_SOURCE_DIR set to the sources, as ctest
// does; one chapter a filter (.../phone_chapter_1) lets several run at once.
//
// tools/levels/levels_doc.py turns it into docs/levels.md's tables. The gate
// test plays, for every gate that the table shows reachable, the cheapest
// garage's runs in level order until they reach it, and fails when they no
// longer do.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/levels/LevelTables.h"
#include "tests/game/levels/BotDrivenTest.h"
#include "tests/game/levels/BotReport.h"

namespace {

struct StarGarage {
    // The name in the star report and in docs/levels.md.
    const char* name;
    BotGarage garage;
};

// The best truck: the one that kept the most goods when every truck played
// half the chapters on both profiles (the trucks differ in their beds; the
// wheels only in their looks).
constexpr int kBestTruck = 9;
constexpr int kBestWheel = 8;

constexpr StarGarage kGarages[] = {
    {"first truck", {}},
    {"best truck", {.truck = kBestTruck, .wheel = kBestWheel}},
    {"30 s card", {.shortCard = true}},
    {"60 s card", {.longCard = true}},
};

// The goods draws the tool tries for a level's best score, and the most it
// tries while the level has fewer than two stars.
constexpr int kStarDraws = 3;
constexpr int kMostDraws = 8;

std::string starReportPath() {
    const char* path = std::getenv("KESTROVA_STAR_REPORT");
    return path && *path ? path : "level-star-report.md";
}

constexpr const char* kStarHeader =
    "| Level | Profile | Garage | Best score | Stars | Draw | Scores of the draws |\n|---|---|---|---|---|---|---|\n";

struct ChapterCase {
    int profile;
    int chapter;
};

void PrintTo(const ChapterCase& c, std::ostream* out) {
    *out << botProfiles()[c.profile].name << " chapter " << c.chapter;
}

std::string chapterName(const testing::TestParamInfo<ChapterCase>& info) {
    return std::string(botProfiles()[info.param.profile].name) + "_chapter_" + std::to_string(info.param.chapter);
}

std::vector<ChapterCase> chapterCases() {
    std::vector<ChapterCase> cases;
    for (int p = 0; p < kBotProfileCount; ++p)
        for (int chapter = 1; chapter <= kChapterCount; ++chapter) cases.push_back({p, chapter});
    return cases;
}

class StarTable : public BotDrivenTest, public testing::WithParamInterface<ChapterCase> {};

TEST_P(StarTable, DISABLED_BestScoresOfEveryGarage) {
    const BotProfile& profile = botProfiles()[GetParam().profile];
    const int first = (GetParam().chapter - 1) * kLevelsPerChapter + 1;
    for (int number = first; number < first + kLevelsPerChapter; ++number) {
        std::vector<std::string> rows;
        for (const StarGarage& garage : kGarages) {
            BotRun best;
            int bestDraw = 0;
            std::string scores;
            for (int draw = 0; draw < kStarDraws || (draw < kMostDraws && best.stars < 2); ++draw) {
                const BotPlay play{.garage = garage.garage, .forStars = true, .draw = draw};
                const BotRun run = drive(profile, number, play);
                scores += (draw ? ", " : "") + std::to_string(run.score);
                if (draw == 0 || run.score > best.score) {
                    best = run;
                    bestDraw = draw;
                }
            }
            std::printf("level %2d %-6s %-11s score %3d stars %d (draws %s)\n", number, profile.name, garage.name,
                        best.score, best.stars, scores.c_str());
            char row[256];
            std::snprintf(row, sizeof row, "| %d | %s | %s | %d | %d | %d | %s |", number, profile.name, garage.name,
                          best.score, best.stars, bestDraw, scores.c_str());
            rows.push_back(row);
        }
        mergeReportRows(starReportPath(), kStarHeader, 3, rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StarTable, testing::ValuesIn(chapterCases()), chapterName);

// The sanitizer build's debug physics plays otherwise, and slowly: the
// gates are the plain build's.
#if !defined(__SANITIZE_ADDRESS__)

constexpr int kGateStars = 20;

const StarGarage& garageNamed(const std::string& name) {
    for (const StarGarage& garage : kGarages)
        if (name == garage.name) return garage;
    ADD_FAILURE() << "no garage is named " << name;
    return kGarages[0];
}

const BotProfile& profileNamed(const std::string& name) {
    for (int p = 0; p < kBotProfileCount; ++p)
        if (name == botProfiles()[p].name) return botProfiles()[p];
    ADD_FAILURE() << "no profile is named " << name;
    return botProfiles()[0];
}

// A gate the table shows reachable: the profile, the cheapest garage that
// reaches it and, for each of the ten levels before it, the goods draw of
// the table's best score.
struct Gate {
    const char* profile;
    // The chapter it opens, 2..6.
    int chapter;
    const char* garage;
    std::array<int, kLevelsPerChapter> draws;
};

// From the star table: every gate opens with the first truck on both profiles.
const Gate kGates[] = {
    {"phone", 2, "first truck", {0, 2, 1, 5, 2, 4, 0, 0, 0, 0}},
    {"phone", 3, "first truck", {0, 1, 0, 2, 0, 1, 0, 0, 1, 0}},
    {"phone", 4, "first truck", {2, 1, 1, 0, 1, 0, 2, 1, 1, 0}},
    {"phone", 5, "first truck", {2, 0, 2, 1, 1, 0, 1, 0, 1, 0}},
    {"phone", 6, "first truck", {2, 1, 2, 1, 0, 1, 1, 2, 0, 0}},
    {"tablet", 2, "first truck", {0, 2, 1, 1, 2, 2, 0, 0, 0, 0}},
    {"tablet", 3, "first truck", {1, 1, 1, 2, 0, 0, 0, 0, 0, 2}},
    {"tablet", 4, "first truck", {2, 1, 1, 1, 2, 2, 2, 0, 1, 0}},
    {"tablet", 5, "first truck", {2, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
    {"tablet", 6, "first truck", {1, 1, 2, 1, 2, 1, 1, 2, 2, 2}},
};

void PrintTo(const Gate& gate, std::ostream* out) {
    *out << gate.profile << " chapter " << gate.chapter << " " << gate.garage;
}

std::string gateName(const testing::TestParamInfo<Gate>& info) {
    std::string name = std::string(info.param.profile) + "_chapter_" + std::to_string(info.param.chapter) + "_" +
                       info.param.garage;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class GateTest : public BotDrivenTest, public testing::WithParamInterface<Gate> {};

TEST_P(GateTest, TheLevelsBeforeTheChapterEarnTheStarsThatOpenIt) {
    const Gate& gate = GetParam();
    const BotProfile& profile = profileNamed(gate.profile);
    const int first = (gate.chapter - 2) * kLevelsPerChapter + 1;
    int stars = 0;
    // Levels in order until the gate opens.
    for (int i = 0; i < kLevelsPerChapter && stars < kGateStars; ++i) {
        const BotPlay play{.garage = garageNamed(gate.garage).garage, .forStars = true, .draw = gate.draws[i]};
        const BotRun run = drive(profile, first + i, play);
        std::printf("level %2d %-6s %s draw %d: %.1f s, %d goods delivered, score %d, %d stars\n", first + i,
                    gate.profile, gate.garage, gate.draws[i], run.seconds, run.delivered, run.score, run.stars);
        stars += run.stars;
    }
    EXPECT_GE(stars, kGateStars) << "chapter " << gate.chapter << " stays locked on the " << gate.profile
                                 << " with the " << gate.garage;
}

INSTANTIATE_TEST_SUITE_P(Gates, GateTest, testing::ValuesIn(kGates), gateName);

#endif

}  // namespace
