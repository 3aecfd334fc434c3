// The record of changed quads behind the atlas's partial uploads: runs of
// marked quads, joined across small gaps, and "all" once too many changed.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/ChangedQuads.h"

namespace {

using Marks = std::vector<std::pair<uint64_t, uint64_t>>;
using RunList = std::vector<std::pair<uint64_t, uint64_t>>;  // first, count

// Copies the runs below limit into first-and-count pairs. When runsBelow reports more runs than
// the fixed Runs buffer holds, it answers the single pair {0, 0}, which no real run can equal
// because every run has a count of at least one.
RunList runsOf(const ChangedQuads& changed, uint64_t limit, uint64_t joinGap) {
    ChangedQuads::Runs runs;
    const std::size_t found = changed.runsBelow(limit, joinGap, runs);
    if (found > ChangedQuads::kMaxRuns) return {{0, 0}};
    RunList list;
    for (std::size_t i = 0; i < found; ++i) list.emplace_back(runs[i].first, runs[i].count);
    return list;
}

}  // namespace

TEST(ChangedQuads, MarksBecomeRunsJoinedAcrossSmallGaps) {
    struct Case {
        const char* what;
        Marks marks;
        uint64_t limit;
        uint64_t joinGap;
        RunList runs;
    };
    // Marks are half-open, so {7, 8} is quad 7 alone. With joinGap 2, marks at 10 and 13 leave
    // quads 11 and 12 unmarked and join into one run of four, while marks at 10 and 14 leave three
    // unmarked and stay apart. The mark 98 to 102 is cut at the limit of 100, leaving quads 98 and
    // 99.
    const std::vector<Case> cases = {
        {"nothing", {}, 1000, 2, {}},
        {"one quad", {{7, 8}}, 1000, 2, {{7, 1}}},
        {"the same quad twice", {{7, 8}, {7, 8}}, 1000, 2, {{7, 1}}},
        {"a gap of two joins", {{10, 11}, {13, 14}}, 1000, 2, {{10, 4}}},
        {"a gap of three does not", {{10, 11}, {14, 15}}, 1000, 2, {{10, 1}, {14, 1}}},
        {"out of order", {{50, 52}, {3, 4}}, 1000, 0, {{3, 1}, {50, 2}}},
        {"cut at the limit", {{5, 6}, {98, 102}}, 100, 0, {{5, 1}, {98, 2}}},
        {"past the limit only", {{120, 121}}, 100, 0, {}},
        {"the last quad", {{999, 1000}}, 1000, 0, {{999, 1}}},
    };
    ChangedQuads changed;
    ASSERT_TRUE(changed.resize(1000));
    for (const Case& c : cases) {
        // Each case starts from a cleared record, since a record that was just resized reports
        // all.
        changed.clear();
        for (const auto& [from, to] : c.marks) changed.mark(from, to);
        EXPECT_FALSE(changed.all()) << c.what;
        EXPECT_EQ(runsOf(changed, c.limit, c.joinGap), c.runs) << c.what;
    }
}

TEST(ChangedQuads, TooManyChangesMarkAllAndClearingStartsAfresh) {
    ChangedQuads changed;
    ASSERT_TRUE(changed.resize(100));
    EXPECT_TRUE(changed.all()) << "a new record knows nothing of the buffer";
    changed.clear();
    // 26 quads of 100 is more than a quarter, so this one range is enough to turn the record into
    // all.
    changed.mark(0, 26);
    EXPECT_TRUE(changed.all()) << "a range past a quarter";

    changed.clear();
    // Marks the 25 even quads from 0 to 48, exactly a quarter of 100, which still keeps single
    // flags; one more quad crosses the quarter.
    for (uint64_t i = 0; i < 50; i += 2) changed.mark(i, i + 1);
    EXPECT_FALSE(changed.all());
    EXPECT_EQ(changed.count(), 25u);
    changed.mark(60, 61);
    EXPECT_TRUE(changed.all()) << "the 26th quad";

    // Clearing forgets the flags set before "all", so they cannot come back.
    changed.clear();
    changed.mark(90, 91);
    EXPECT_EQ(runsOf(changed, 100, 0), (RunList{{90, 1}}));

}

TEST(ChangedQuads, MoreRunsThanAnUploadTakesAreCounted) {
    // Sixteen times kMaxRuns quads keeps the kMaxRuns + 1 marked quads well below a quarter, so
    // the record stays out of all.
    constexpr uint64_t kCapacity = 16 * ChangedQuads::kMaxRuns;
    ChangedQuads changed;
    ASSERT_TRUE(changed.resize(kCapacity));
    changed.clear();
    // Every other quad from 0 up to 2 * kMaxRuns is marked, giving kMaxRuns + 1 separate runs with
    // no join gap, one more than the buffer takes. With a gap of one they form a single run from 0
    // of 2 * kMaxRuns + 1 quads.
    for (uint64_t i = 0; i < 2 * (ChangedQuads::kMaxRuns + 1); i += 2) changed.mark(i, i + 1);
    EXPECT_FALSE(changed.all());
    EXPECT_EQ(runsOf(changed, kCapacity, 0), (RunList{{0, 0}}));
    EXPECT_EQ(runsOf(changed, kCapacity, 1), (RunList{{0, 2 * ChangedQuads::kMaxRuns + 1}})) << "joined, they are one";
}
