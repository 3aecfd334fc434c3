// The route's miniature: scaled into its box, thinned by the truncated
// city-block distance, and placed centred near the bottom of the window.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/TerrainSizes.h"
#include "game/world/WayPoints.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr CGSize kPhoneWindow{480, 320};

BoundedTable<CGPoint> keyPointsOf(const std::vector<CGPoint>& points) {
    BoundedTable<CGPoint> table("key points", 1000);
    for (const CGPoint& point : points) table.append(point);
    return table;
}

std::vector<CGPoint> wayPointsOf(const std::vector<CGPoint>& keyPoints, CGSize miniature, CGSize window) {
    BoundedTable<CGPoint> wayPoints("way points", kWayPointCapacity);
    generateWayPoints(keyPointsOf(keyPoints), miniature, window, wayPoints);
    return {wayPoints.begin(), wayPoints.end()};
}

}  // namespace

TEST(WayPointsTest, KeyPointsCloserThanElevenMiniaturePointsToTheLastKeptOneAreDropped) {
    // x spans 0..1000 and y 0..100: 4 and 10 key-point units per miniature point.
    const std::vector<CGPoint> keyPoints{
        {0, 0},      // the first is always kept
        {40, 0},     // 10 away: dropped
        {43.9, 30},  // 10.975 + 3: truncated to 10 + 3 = 13, kept
        {48, 60},    // 1 + 3 = 4 from the last kept: dropped
        {84, 30},    // 10 + 0: dropped
        {1000, 100},
    };
    const std::vector<CGPoint> wayPoints = wayPointsOf(keyPoints, TerrainSizes::phone().miniature, kPhoneWindow);
    // Shifted by ((480 - 250) / 2, 0.04 * 320).
    const std::vector<CGPoint> expected{{115, 12.8}, {115 + 43.9 / 4, 3 + 12.8}, {365, 10 + 12.8}};
    ASSERT_EQ(wayPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(wayPoints[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(wayPoints[i].y, expected[i].y, 1e-4) << i;
    }
}

TEST(WayPointsTest, TheRangeAlwaysIncludesZeroAndAFlatRouteStaysOnItsBaseLine) {
    // All above y = 0 and right of x = 0, and flat: y has an empty range.
    const std::vector<CGPoint> flat{{500, 0}, {1000, 0}, {2000, 0}};
    const std::vector<CGPoint> tablet = wayPointsOf(flat, TerrainSizes::tablet().miniature, {1024, 768});
    // x scale 2000 / 500 = 4; shifted by ((1024 - 500) / 2, 0.04 * 768).
    const std::vector<CGPoint> expected{{125 + 262, 30.72}, {250 + 262, 30.72}, {500 + 262, 30.72}};
    ASSERT_EQ(tablet.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(tablet[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(tablet[i].y, expected[i].y, 1e-4) << i;
    }
    // A single point at the origin: both ranges empty.
    EXPECT_EQ(wayPointsOf({{0, 0}}, TerrainSizes::phone().miniature, kPhoneWindow),
              (std::vector<CGPoint>{{115, 0.04 * 320}}));
}

TEST(WayPointsTest, ATableSmallerThanTheRouteStopsWithOneLogLine) {
    std::vector<CGPoint> keyPoints;
    for (int i = 0; i <= 100; ++i) keyPoints.push_back({i * 100.0, (i % 2) * 100.0});
    BoundedTable<CGPoint> wayPoints("way points", 8);
    LogCapture log;
    generateWayPoints(keyPointsOf(keyPoints), TerrainSizes::phone().miniature, kPhoneWindow, wayPoints);
    EXPECT_EQ(wayPoints.count(), 8);
    EXPECT_EQ(log.lines().size(), 1u);
}
