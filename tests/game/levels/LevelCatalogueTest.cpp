// The level checker: the sixty levels' tables against the catalogue the tests
// hold (counts, boxes, goods, module slots in order), the bounds of the data,
// the rows that must be exact, and the terrain they make on every window
// width: key points above the bottom, within the table, and the layout of the
// segments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <vector>

#include "game/levels/LevelTables.h"
#include "game/world/HillKeyPoints.h"
#include "tests/game/levels/LevelCatalogue.h"

namespace {

// A closed interval: both ends count as inside, so a vertex exactly on a bound passes.
struct Range {
    float low;
    float high;
    bool holds(float value) const { return value >= low && value <= high; }
};

struct Bounds {
    Range x;
    Range y;
};

// The box a vertex of each kind of list must lie in: a halved level's tablet segment, a separate
// level's tablet and phone segments, and a module outline; x and y are checked apart.
constexpr Bounds kHalvedSegment{{-31.22f, 31.29f}, {-39.34f, 43.94f}};
constexpr Bounds kSeparateTablet{{-24.96f, 24.99f}, {-4.39f, 5.45f}};
constexpr Bounds kSeparatePhone{{-12.47f, 12.5f}, {-2.19f, 2.74f}};
constexpr Bounds kModule{{-31.11f, 31.24f}, {-27.32f, 45.59f}};

// The copy is scaled, never the table itself, so the stored data stays as it was; (-31.2, 0.8)
// becomes (-15.6, 0.4).
std::vector<LevelVertex> halvedCopy(std::span<const LevelVertex> vertices) {
    std::vector<LevelVertex> halved(vertices.begin(), vertices.end());
    for (LevelVertex& v : halved) v = {v.x * 0.5f, v.y * 0.5f};
    return halved;
}

// A list as a device plays it: the tablet list, a separate level's own phone
// list, or the halved copy.
struct DeviceList {
    std::vector<LevelVertex> vertices;
    CGSize box;
};

// A tablet always plays the tablet list. A phone plays its own list when the level has one, else
// the halved copy with the box halved too, so a 2000 x 1008 box becomes 1000 x 504.
DeviceList listFor(const LevelSegment& segment, bool tablet) {
    if (tablet) return {{segment.tablet.vertices.begin(), segment.tablet.vertices.end()}, segment.tablet.box};
    if (!segment.phone.vertices.empty())
        return {{segment.phone.vertices.begin(), segment.phone.vertices.end()}, segment.phone.box};
    return {halvedCopy(segment.tablet.vertices), {segment.tablet.box.width / 2, segment.tablet.box.height / 2}};
}

// The segments appended as the level layer appends them on a window of the width.
HillKeyPoints keyPoints(const LevelDefinition& level, bool tablet, double windowWidth) {
    // One HillKeyPoints gathers every segment; each append continues from where the previous one
    // left groundMaxX, so the order of segments matters.
    HillKeyPoints hills;
    for (const LevelSegment& segment : level.segments) {
        const DeviceList list = listFor(segment, tablet);
        appendHillSegment(hills, list.vertices, list.box, windowWidth);
    }
    return hills;
}

// Half the sum of the edges' cross products: negative when clockwise (y up).
double signedArea(std::span<const LevelVertex> outline) {
    // The shoelace sum. For the square (0,0), (0,1), (1,1), (1,0) the terms are 0, -1, -1, 0, so
    // the area is -1 and the outline runs clockwise. Products are taken in double to keep float
    // rounding out of the sign.
    double area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const LevelVertex& a = outline[i];
        // The modulo joins the last vertex back to the first, closing the outline.
        const LevelVertex& b = outline[(i + 1) % outline.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

// Each vertex gets its own trace with a 1-based index and its coordinates, and x and y are
// separate expectations, so a failure names the exact value out of range.
void expectWithin(std::span<const LevelVertex> vertices, const Bounds& bounds, const char* what) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const LevelVertex& v = vertices[i];
        SCOPED_TRACE(testing::Message() << what << " vertex " << i + 1 << " (" << v.x << ", " << v.y << ")");
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_TRUE(bounds.x.holds(v.x));
        EXPECT_TRUE(bounds.y.holds(v.y));
    }
}

// memcmp compares the bits rather than the values, so 0.0 and -0.0 differ where == would call them
// equal. Only the first expected.size() stored vertices are compared; a longer stored list passes
// if its start matches.
void expectBitExact(std::span<const LevelVertex> stored, std::span<const LevelVertex> expected) {
    ASSERT_GE(stored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&stored[i].x, &expected[i].x, sizeof(float)), 0) << stored[i].x;
        EXPECT_EQ(std::memcmp(&stored[i].y, &expected[i].y, sizeof(float)), 0) << stored[i].y;
    }
}

// When a number has no level, the failure is recorded and a static empty definition comes back, so
// loops over segments and modules find nothing and the test goes on.
const LevelDefinition& definition(int number) {
    const LevelDefinition* level = levelDefinition(number);
    EXPECT_NE(level, nullptr) << number;
    static const LevelDefinition none{};
    return level ? *level : none;
}

// A halved level's phone plays a halved copy of each tablet list, so its phone vertices count the
// same as its tablet ones; a separate level sums its own phone lists.
TEST(LevelCatalogueTest, TheCataloguesOwnTotalsHold) {
    int segments = 0, tabletVertices = 0, phoneVertices = 0, modules = 0, moduleVertices = 0, levelsWithModules = 0;
    for (const CatalogueLevel& level : kCatalogue) {
        segments += static_cast<int>(level.counts.size());
        tabletVertices += std::accumulate(level.counts.begin(), level.counts.end(), 0);
        phoneVertices += level.halved() ? std::accumulate(level.counts.begin(), level.counts.end(), 0)
                                        : std::accumulate(level.phone.begin(), level.phone.end(), 0,
                                                          [](int sum, const CataloguePhoneList& list) {
                                                              return sum + list.count;
                                                          });
        modules += static_cast<int>(level.modules.size());
        for (const CatalogueModule& module : level.modules) moduleVertices += module.count;
        if (!level.modules.empty()) ++levelsWithModules;
    }
    EXPECT_EQ(segments, 297);
    EXPECT_EQ(tabletVertices, 6614);
    EXPECT_EQ(phoneVertices, 6580);
    EXPECT_EQ(modules, 221);
    EXPECT_EQ(moduleVertices, 4212);
    EXPECT_EQ(levelsWithModules, 45);
}

// A level that needs more goods than it queues, or allows no time, cannot be passed.
TEST(LevelCatalogueTest, EveryLevelQueuesTheGoodsItNeedsAndAllowsTime) {
    // A level is playable only when 1 <= goodsNeeded <= goods and seconds > 0.
    for (int number = 1; number <= GameState::kLevelCount; ++number) {
        const LevelDefinition& level = definition(number);
        EXPECT_GE(level.goodsNeeded, 1) << "level " << number;
        EXPECT_LE(level.goodsNeeded, level.goods) << "level " << number;
        EXPECT_GT(level.seconds, 0) << "level " << number;
    }
}

TEST(LevelCatalogueTest, EveryLevelHasTheCataloguesSegmentsBoxesGoodsAndModulesInOrder) {
    // Numbers outside 1..60 must find no level.
    EXPECT_EQ(levelDefinition(0), nullptr);
    EXPECT_EQ(levelDefinition(61), nullptr);
    for (const CatalogueLevel& expected : kCatalogue) {
        SCOPED_TRACE(testing::Message() << "level " << expected.number);
        const LevelDefinition& level = definition(expected.number);
        EXPECT_EQ(level.number, expected.number);
        EXPECT_EQ(level.goods, expected.goods);
        EXPECT_EQ(level.halved(), expected.halved());
        // ASSERT rather than EXPECT, because the loop below indexes segments by the catalogue's
        // count; the same holds for the modules check further down.
        ASSERT_EQ(level.segments.size(), expected.counts.size());
        for (std::size_t k = 0; k < expected.counts.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "segment " << k + 1);
            const LevelSegment& segment = level.segments[k];
            EXPECT_EQ(static_cast<int>(segment.tablet.vertices.size()), expected.counts[k]);
            // A halved level's tablet box is always 2000 wide with the catalogue's height, and it
            // stores no phone list.
            if (expected.halved()) {
                EXPECT_EQ(segment.tablet.box, (CGSize{2000, static_cast<double>(expected.height)}));
                EXPECT_TRUE(segment.phone.vertices.empty());
            } else {
                const CatalogueBox& box = expected.tabletBoxes[k];
                const CataloguePhoneList& phone = expected.phone[k];
                EXPECT_EQ(segment.tablet.box, (CGSize{static_cast<double>(box.width), static_cast<double>(box.height)}));
                EXPECT_EQ(static_cast<int>(segment.phone.vertices.size()), phone.count);
                EXPECT_EQ(segment.phone.box,
                          (CGSize{static_cast<double>(phone.width), static_cast<double>(phone.height)}));
            }
        }
        ASSERT_EQ(level.modules.size(), expected.modules.size());
        for (std::size_t m = 0; m < expected.modules.size(); ++m) {
            SCOPED_TRACE(testing::Message() << "module " << m + 1);
            EXPECT_EQ(level.modules[m].slot, expected.modules[m].slot);
            EXPECT_EQ(static_cast<int>(level.modules[m].vertices.size()), expected.modules[m].count);
        }
    }
}

TEST(LevelCatalogueTest, EveryValueIsFiniteAndWithinTheBoundsOfItsKindAndModulesRunClockwise) {
    for (const CatalogueLevel& expected : kCatalogue) {
        SCOPED_TRACE(testing::Message() << "level " << expected.number);
        const LevelDefinition& level = definition(expected.number);
        for (const LevelSegment& segment : level.segments) {
            // Tablet lists hold 4 to 53 vertices; phone lists and module outlines hold 4 to 45.
            EXPECT_GE(segment.tablet.vertices.size(), 4u);
            EXPECT_LE(segment.tablet.vertices.size(), 53u);
            // A halved level has no phone list to bound, so the next segment is taken at once.
            if (level.halved()) {
                expectWithin(segment.tablet.vertices, kHalvedSegment, "segment");
                continue;
            }
            EXPECT_GE(segment.phone.vertices.size(), 4u);
            EXPECT_LE(segment.phone.vertices.size(), 45u);
            expectWithin(segment.tablet.vertices, kSeparateTablet, "tablet segment");
            expectWithin(segment.phone.vertices, kSeparatePhone, "phone segment");
        }
        for (const LevelModule& module : level.modules) {
            EXPECT_GE(module.vertices.size(), 4u);
            EXPECT_LE(module.vertices.size(), 45u);
            expectWithin(module.vertices, kModule, "module");
            // signedArea is negative for a clockwise outline with y up.
            EXPECT_LT(signedArea(module.vertices), 0) << "a module's outline runs clockwise";
        }
    }
}

// Four rows pinned bit for bit: level 1's first segment, level 59's first segment, three of level
// 52's modules and three vertices of level 5's fifth segment.
TEST(LevelCatalogueTest, TheFourTellingRowsAreHeldBitForBit) {
    constexpr LevelVertex kLevel1Segment1[] = {
        {-31.159374f, 0.8f},       {-22.878124f, 0.721875f}, {-16.275f, 0.703125f},    {-12.56875f, -1.625f},
        {-8.921875f, -4.059375f},  {-7.26875f, -4.09375f},   {-2.696875f, -3.028125f}, {2.528125f, -1.55625f},
        {7.6f, -0.075f},           {12.7375f, 1.5875f},      {15.621875f, 2.421875f},  {19.103125f, 2.9875f},
        {23.0125f, 3.2f},          {26.434376f, 3.575f},     {29.05625f, 3.928125f},   {31.20625f, 4.41875f}};
    constexpr LevelVertex kLevel59Segment1[] = {
        {-31.165625f, 31.815624f}, {-15.78125f, 31.678125f}, {2.465625f, 20.396875f}, {31.228125f, 2.684375f}};
    constexpr LevelVertex kLevel52Slabs[3][4] = {
        {{-18.009375f, 18.953125f}, {-7.325f, 19.159374f}, {-7.45625f, 16.48125f}, {-18.103125f, 16.540625f}},
        {{0.115625f, 13.69375f}, {11.096875f, 13.915625f}, {11.00625f, 11.36875f}, {-0.028125f, 11.371875f}},
        {{17.409374f, 7.93125f}, {28.71875f, 8.18125f}, {28.459375f, 5.65625f}, {17.459375f, 5.45625f}}};
    constexpr LevelVertex kLevel5Drop[] = {{13.515625f, 22.8875f}, {16.825f, 22.8125f}, {16.825f, 20.41875f}};

    {
        SCOPED_TRACE("level 1, segment 1");
        const LevelSegment& segment = definition(1).segments[0];
        EXPECT_EQ(segment.tablet.box, (CGSize{2000, 1008}));
        EXPECT_EQ(segment.tablet.vertices.size(), std::size(kLevel1Segment1));
        expectBitExact(segment.tablet.vertices, kLevel1Segment1);
    }
    {
        SCOPED_TRACE("level 59, segment 1");
        const LevelSegment& segment = definition(59).segments[0];
        EXPECT_EQ(segment.tablet.box, (CGSize{2000, 2039}));
        EXPECT_EQ(segment.tablet.vertices.size(), std::size(kLevel59Segment1));
        expectBitExact(segment.tablet.vertices, kLevel59Segment1);
    }
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(testing::Message() << "level 52, module " << m + 4);
        // m + 3 picks modules 4 to 6 (0-based 3 to 5), each of which must sit in slot 3 and have
        // four corners.
        const LevelModule& module = definition(52).modules[static_cast<std::size_t>(m + 3)];
        EXPECT_EQ(module.slot, 3);
        EXPECT_EQ(module.vertices.size(), 4u);
        expectBitExact(module.vertices, kLevel52Slabs[m]);
    }
    {
        SCOPED_TRACE("level 5, segment 5, vertices 11 to 13");
        const std::span<const LevelVertex> vertices = definition(5).segments[4].tablet.vertices;
        ASSERT_GE(vertices.size(), 13u);
        // subspan(10, 3) is vertices 11 to 13 counting from 1; the ASSERT above makes sure they
        // exist.
        expectBitExact(vertices.subspan(10, 3), kLevel5Drop);
    }
}

TEST(LevelCatalogueTest, OnEveryWindowTheKeyPointsStayAboveTheBottomAndWithinTheTable) {
    struct Window {
        bool tablet;
        double width;
    };
    // Two phone widths (480 and 568) and one tablet width (1024); every catalogue level is built
    // on each.
    for (const Window window : {Window{false, 480}, Window{false, 568}, Window{true, 1024}}) {
        for (const CatalogueLevel& expected : kCatalogue) {
            SCOPED_TRACE(testing::Message() << "level " << expected.number << " on a window " << window.width
                                            << " wide");
            HillKeyPoints hills = keyPoints(definition(expected.number), window.tablet, window.width);
            // The loop starts at index 1, so only the first key point may lie at or below zero.
            for (int i = 1; i < hills.points.count(); ++i)
                EXPECT_GT(hills.points[i].y, 0) << "key point " << i;
            // The two side points join them in the table.
            stretchHillKeyPoints(hills, 2.0f, 1.5f);
            insertSideHillPoints(hills);
            EXPECT_LE(hills.points.count(), kHillKeyPointCapacity);
        }
    }
}

TEST(LevelCatalogueTest, SegmentsStartOneBoxAndTwoPointsApartAndTheSeparateLevelsEndEarlier) {
    // Where a separate level's track ends, before the stretch: tablet, phone.
    struct End {
        int level;
        float tablet;
        float phone;
    };
    // Expected groundMaxX at the end of four separate levels, for tablet and phone.
    const std::vector<End> separate{{9, 8010, 4010}, {10, 6218, 3113}, {11, 6397, 3203}, {15, 6408, 3208}};
    for (const CatalogueLevel& expected : kCatalogue) {
        SCOPED_TRACE(testing::Message() << "level " << expected.number);
        const LevelDefinition& level = definition(expected.number);
        for (const bool tablet : {false, true}) {
            HillKeyPoints hills;
            float start = 0;
            for (const LevelSegment& segment : level.segments) {
                // Each segment must begin one box width plus 2 after the previous start. For a
                // halved level of five 2000-wide segments, the tablet starts are 0, 2002, 4004,
                // 6006, 8008 and it ends at 10010; the phone, with 1000-wide boxes, ends at 5010.
                EXPECT_EQ(hills.groundMaxX, start);
                const DeviceList list = listFor(segment, tablet);
                // The window width is fixed per device here; only the starts are under test.
                appendHillSegment(hills, list.vertices, list.box, tablet ? 1024 : 480);
                // start is a float because groundMaxX is compared with EXPECT_EQ and must match
                // exactly.
                start += static_cast<float>(list.box.width + 2);
            }
            if (level.halved()) {
                EXPECT_EQ(hills.groundMaxX, tablet ? 10010 : 5010);
                continue;
            }
            for (const End& end : separate) {
                if (end.level != expected.number) continue;
                EXPECT_EQ(hills.groundMaxX, tablet ? end.tablet : end.phone);
            }
        }
    }
    // The end rows are only reached for separate levels, so a listed level that turned halved
    // would skip its check silently; this line makes that a failure.
    for (const End& end : separate) EXPECT_FALSE(definition(end.level).halved());
}

}  // namespace
