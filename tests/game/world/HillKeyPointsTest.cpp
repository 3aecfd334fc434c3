// Appending a level's segments to the hill key points: the first point as
// given, gaps filled by the step formula, points raised to the ground line,
// the x rules, the stretch, the side points and the table's capacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/HillKeyPoints.h"
#include "tests/support/LogCapture.h"

namespace {

// With an empty box, a vertex (x, y) lands at 32 (x, y) + (groundMaxX, 0).
constexpr CGSize kNoBox{0, 0};

LevelVertex at(double x, double y) { return {static_cast<float>(x / 32), static_cast<float>(y / 32)}; }

std::vector<CGPoint> pointsOf(const HillKeyPoints& hills) { return {hills.points.begin(), hills.points.end()}; }

}  // namespace

TEST(HillKeyPointsTest, GapsWiderThanAnEighthOfTheWindowAreFilledByTheStepFormula) {
    struct Case {
        double windowWidth;
        double gap;
        int points;
    };
    const std::vector<Case> cases{
        {1024, 200, 4},  // trunc(200 / 64) + 1
        {480, 200, 7},   // trunc(200 / 30) + 1
        {568, 200, 6},   // trunc(200 / 35.5) + 1
        {480, 61, 3},    // just over 60
        {480, 60, 1},    // exactly an eighth: no filling
        {1024, 128, 1},
        {1024, 129, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.windowWidth) + ", gap " + std::to_string(c.gap));
        HillKeyPoints hills;
        const std::vector<LevelVertex> vertices{at(100, 40), at(100 + c.gap, 90)};
        appendHillSegment(hills, vertices, kNoBox, c.windowWidth);
        ASSERT_EQ(hills.points.count(), 2 + c.points);
        const CGPoint previous = hills.points[1];
        const double stepX = static_cast<float>(c.gap / c.points);
        const double stepY = static_cast<float>(50.0 / c.points);
        for (int k = 1; k <= c.points; ++k) {
            const CGPoint filled = hills.points[1 + k];
            EXPECT_EQ(filled.x, previous.x + k * stepX) << "point " << k;
            EXPECT_EQ(filled.y, previous.y + k * stepY) << "point " << k;
        }
        EXPECT_NEAR(hills.points.back().x, 100 + c.gap, 1e-4);
        EXPECT_NEAR(hills.points.back().y, 90, 1e-4);
    }
}

TEST(HillKeyPointsTest, FourPointsFiftyApartOnATabletAndSevenOnAPhone) {
    HillKeyPoints tablet;
    appendHillSegment(tablet, std::vector<LevelVertex>{at(0, 50), at(200, 50)}, kNoBox, 1024);
    EXPECT_EQ(pointsOf(tablet), (std::vector<CGPoint>{{}, {0, 50}, {50, 50}, {100, 50}, {150, 50}, {200, 50}}));

    HillKeyPoints phone;
    appendHillSegment(phone, std::vector<LevelVertex>{at(0, 50), at(200, 50)}, kNoBox, 480);
    EXPECT_EQ(phone.points.count(), 2 + 7);
}

TEST(HillKeyPointsTest, TheFirstPointStandsAsGivenAndLaterOnesFollowTheXAndGroundRules) {
    HillKeyPoints hills;
    const std::vector<LevelVertex> vertices{
        at(10, -20),  // the level's first point: not raised
        at(20, -5),   // raised to the ground line
        at(20, 30),   // the x of the one before: moved 1 right
        at(15, 40),   // left of the one before: stays
        at(30, 50),
    };
    appendHillSegment(hills, vertices, kNoBox, 480);
    EXPECT_EQ(pointsOf(hills), (std::vector<CGPoint>{{}, {10, -20}, {20, 0}, {21, 30}, {15, 40}, {30, 50}}));
}

TEST(HillKeyPointsTest, SegmentsAbutTwoPointsApartAndTheStretchMultipliesTheEnd) {
    // Two boxes 2000 wide, each with a vertex at either edge of its box.
    HillKeyPoints hills;
    const CGSize box{2000, 100};
    const std::vector<LevelVertex> segment{{-31.25f, 0}, {31.25f, 0}};
    appendHillSegment(hills, segment, box, 480);
    EXPECT_EQ(hills.groundMaxX, 2002);
    appendHillSegment(hills, segment, box, 480);
    EXPECT_EQ(hills.groundMaxX, 4004);
    // The 2-point step between the boxes is bridged by the gap filling.
    EXPECT_EQ(hills.points[1].x, 0);
    EXPECT_NEAR(hills.points.back().x, 4002, 1e-3);
    EXPECT_EQ(hills.points.back().y, 50);

    stretchHillKeyPoints(hills, 2.0f, 1.5f);
    EXPECT_EQ(hills.groundMaxX, 8008);
    EXPECT_NEAR(hills.points.back().x, 8004, 2e-3);
    EXPECT_EQ(hills.points.back().y, 75);

    insertSideHillPoints(hills);
    EXPECT_EQ(hills.points[0], (CGPoint{0, 75}));
    EXPECT_EQ(hills.points.back(), (CGPoint{8008, 75}));
}

TEST(HillKeyPointsTest, SidePointsOfALevelWithoutSegmentsLieOnTheGroundLine) {
    HillKeyPoints hills;
    insertSideHillPoints(hills);
    EXPECT_EQ(pointsOf(hills), (std::vector<CGPoint>{{0, 0}, {0, 0}}));
}

TEST(HillKeyPointsTest, TheTableStopsAtItsCapacityWithOneLogLine) {
    struct Case {
        std::string name;
        int leadingPoints;  // vertices one point apart before the last one
        double lastGap;     // the last vertex's distance from the one before
    };
    const std::vector<Case> cases{
        {"vertices beyond the 999th point", 1200, 1},
        {"gap filling that would run past the end", 996, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HillKeyPoints hills;
        std::vector<LevelVertex> vertices;
        for (int i = 0; i < c.leadingPoints; ++i) vertices.push_back(at(i, 40));
        vertices.push_back(at(c.leadingPoints - 1 + c.lastGap, 40));
        LogCapture log;
        appendHillSegment(hills, vertices, kNoBox, 480);
        insertSideHillPoints(hills);
        EXPECT_EQ(hills.points.count(), kHillKeyPointCapacity);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(hills.points.back().y, 40);
    }
}
