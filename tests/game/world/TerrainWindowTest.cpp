// The terrain window: which key points it spans for a camera position, window
// width and layer scale; when it asks for a rebuild; the fill's outline and
// the border strip over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TerrainWindow.h"
#include "tests/support/LogCapture.h"

namespace {

// Key points every 30 points from x = 0, at the given height.
BoundedTable<CGPoint> evenKeyPoints(int count, double y = 50) {
    BoundedTable<CGPoint> table("key points", 1000);
    // Key point i sits at x = 30 i, so a key point's index is its x divided by 30.
    for (int i = 0; i < count; ++i) table.append({i * 30.0, y});
    return table;
}

}  // namespace

TEST(TerrainWindowTest, TheWindowSpansFromAnEighthLeftOfTheScreenToTwoWidthsRightOfItsLeftEdge) {
    const BoundedTable<CGPoint> keyPoints = evenKeyPoints(400);
    struct Case {
        double windowWidth;
        double scale;
        int from;  // the last key point left of offset - width / (8 scale)
        int to;    // the first key point at or right of offset + 2 width / scale
    };
    // For width 480 and scale 1, the left bound is 3000 - 60 = 2940; key point 98 sits exactly on
    // it, so 97 (x 2910) is the last one strictly left. The right bound is 3000 + 960 = 3960,
    // which is key point 132 itself. For scale 0.5, the bounds are 2880 and 4920, giving 95 and
    // 164.
    const std::vector<Case> cases{
        {480, 1, 97, 132},   // 2940 .. 3960
        {568, 1, 97, 138},   // 2929 .. 4136
        {1024, 1, 95, 169},  // 2872 .. 5048
        {480, 0.5, 95, 164},  // 2880 .. 4920
        {1024, 2, 97, 135},  // 2936 .. 4024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.windowWidth) + ", scale " + std::to_string(c.scale));
        TerrainWindow window;
        // A fresh window always asks for a rebuild on its first move, and the previous bounds take
        // on the new ones.
        EXPECT_TRUE(moveTerrainWindow(window, keyPoints, 3000, c.windowWidth, c.scale));
        EXPECT_EQ(window.from, c.from);
        EXPECT_EQ(window.to, c.to);
        EXPECT_EQ(window.previousFrom, c.from);
        EXPECT_EQ(window.previousTo, c.to);
    }
}

TEST(TerrainWindowTest, AnUnchangedWindowAsksForNoRebuildAndTheWindowFollowsTheCameraBack) {
    const BoundedTable<CGPoint> keyPoints = evenKeyPoints(400);
    TerrainWindow window;
    ASSERT_TRUE(moveTerrainWindow(window, keyPoints, 3000, 480, 1));
    EXPECT_FALSE(moveTerrainWindow(window, keyPoints, 3000, 480, 1));
    // At 2999, the bounds become 2939 and 3959. They still pick 97 and 132, so the range is the
    // same and no rebuild is asked for.
    EXPECT_FALSE(moveTerrainWindow(window, keyPoints, 2999, 480, 1));
    EXPECT_EQ(window.from, 97);
    EXPECT_EQ(window.to, 132);

    // 300 points back: within the 32 key points each end may step back.
    EXPECT_TRUE(moveTerrainWindow(window, keyPoints, 2700, 480, 1));
    // At 2700, the bounds are 2640 and 3660. Key point 88 lies exactly on 2640, so the window
    // steps back to 87 and 122.
    EXPECT_EQ(window.from, 87);
    EXPECT_EQ(window.to, 122);
}

TEST(TerrainWindowTest, AWindowOfOneKeyPointAsksForNoRebuild) {
    struct Case {
        std::string name;
        int keyPoints;
        double offsetX;
    };
    const std::vector<Case> cases{
        {"no key points", 0, 0},
        {"one key point", 1, 0},
        {"camera past the end", 10, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainWindow window;
        // With no key points, with one, or with the camera at 5000 beyond the last key point at x
        // 270, no range of two key points is found. A default window then keeps previousFrom at
        // -1.
        EXPECT_FALSE(moveTerrainWindow(window, evenKeyPoints(c.keyPoints), c.offsetX, 480, 1));
        EXPECT_EQ(window.previousFrom, -1);
    }
}

TEST(TerrainWindowTest, TheFillOutlineClosesDownToTheGroundLineAtEndsAboveIt) {
    BoundedTable<CGPoint> keyPoints("key points", 1000);
    for (CGPoint point : std::vector<CGPoint>{{0, 0}, {30, 40}, {60, 80}, {90, 0}, {120, 20}}) keyPoints.append(point);
    struct Case {
        int from, to;
        std::vector<CGPoint> outline;
    };
    const std::vector<Case> cases{
        {0, 4, {{0, 0}, {30, 40}, {60, 80}, {90, 0}, {120, 20}, {120, 0}}},
        {1, 2, {{30, 0}, {30, 40}, {60, 80}, {60, 0}}},
        {2, 3, {{60, 0}, {60, 80}, {90, 0}}},
    };
    for (const Case& c : cases) {
        TerrainWindow window;
        window.from = c.from;
        window.to = c.to;
        EXPECT_EQ(terrainFillOutline(keyPoints, window), c.outline) << c.from << ".." << c.to;
    }
}

TEST(TerrainWindowTest, TheFillCoversTheScreenBelowTheTerrainsLowestPointOnItWhenItSpansTheScreen) {
    // Key points every 10 points from x 0, at heights 100 .. 190 and back
    // down: a hill whose top is at x 90.
    BoundedTable<CGPoint> keyPoints("key points", 1000);
    for (int i = 0; i < 20; ++i) keyPoints.append({10.0 * i, 100.0 + 10 * (i < 10 ? i : 19 - i)});
    const TerrainWindow all{.from = 0, .to = 19};
    struct Case {
        const char* name;
        TerrainWindow window;
        CGPoint position;
        double scale;
        double width;
        double line;
    };
    // The line is the lowest key point near the screen, in screen units: y times scale plus the
    // position's y. In "halved and lowered" the screen covers world x 160..180, whose lowest point
    // is 110, giving 110 × 0.5 - 30 = 25. Every case below returns 0 because the fill does not
    // cover the screen's whole width and bottom, or the scale is 0.
    const Case cases[] = {
        {"the whole hill on the screen", all, {0, 0}, 1, 190, 100},
        {"the climb only: its foot is the lowest", all, {0, 0}, 1, 50, 100},
        {"the screen from x 40 to 80", all, {-40, 0}, 1, 40, 140},
        {"an edge point just off the screen counts", all, {-45, 0}, 1, 30, 140},
        {"halved and lowered", all, {-80, -30}, 0.5, 10, 25},
        {"the fill stops short on the right", all, {0, 0}, 1, 200, 0},
        {"the fill starts right of the screen's edge", {.from = 2, .to = 19}, {0, 0}, 1, 100, 0},
        {"the screen shows below the fill's bottom", all, {0, 10}, 1, 100, 0},
        {"a window of one key point", {.from = 3, .to = 3}, {0, 0}, 1, 10, 0},
        {"no scale", all, {0, 0}, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(terrainCoverLine(keyPoints, c.window, c.position, c.scale, c.width), c.line);
    }
}

TEST(TerrainWindowTest, TheBorderCoversTheWindowsSegmentsAboveTheGroundWithinTheStripTable) {
    const BoundedTable<CGPoint> keyPoints = evenKeyPoints(400);
    TerrainWindow window;
    window.from = 10;
    window.to = 20;
    BoundedTable<TexturedVertex> strip("hill strip", kHillStripCapacity);
    buildHillBorderStrip(keyPoints, window, 10, 64, strip);
    // Key points 10..20 give 10 segments above the ground. Each segment takes 6 vertices and each
    // of the 9 inner corners takes 3, so 60 + 27 = 87.
    EXPECT_EQ(strip.count(), 9 * 10 - 3);
    // The first vertex is key point 10 at (300,50), raised 10 along the upward normal of the
    // rightward segment. The second-to-last vertex is the last segment's unraised end, key point
    // 20.
    EXPECT_EQ(strip[0].position, (CGPoint{300, 60}));
    EXPECT_EQ(strip[strip.count() - 2].position, (CGPoint{600, 50}));

    // 499 segments would need 4488 vertices: the table keeps whole triangles up to 4000.
    window.from = 0;
    window.to = 499;
    LogCapture log;
    buildHillBorderStrip(evenKeyPoints(500), window, 10, 64, strip);
    // The table stops at whole triangles: 3999 is 1333 triangles. The overflow is logged once.
    EXPECT_EQ(strip.count(), 3999);
    EXPECT_EQ(log.lines().size(), 1u);
}
