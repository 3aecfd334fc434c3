// The terrain's static edges in metres: the hills (open pits left out), the
// two walls and a module's closed outline.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/TerrainEdges.h"

// Key points are in points and edges in metres, 32 points to the metre. A pair of neighbours
// becomes an edge when either end has y above 0. Here (0,0)-(32,0) is dropped, (32,0)-(64,32)
// becomes (1,0)-(2,1), and (96,0)-(128,-0.0) is dropped because -0.0 is not above 0. The last
// pair, (128,-0)-(160,16), becomes (4,0)-(5,0.5).
TEST(TerrainEdgesTest, PairsOfKeyPointsWithAnEndAboveTheGroundBecomeEdges) {
    BoundedTable<CGPoint> keyPoints("key points", 1000);
    for (CGPoint point : std::vector<CGPoint>{{0, 0}, {32, 0}, {64, 32}, {96, 0}, {128, -0.0}, {160, 16}}) {
        keyPoints.append(point);
    }
    const std::vector<EdgeInMetres> expected{
        {{1, 0}, {2, 1}},
        {{2, 1}, {3, 0}},
        {{4, 0}, {5, 0.5f}},
    };
    EXPECT_EQ(terrainEdges(keyPoints), expected);

    BoundedTable<CGPoint> single("key points", 1000);
    single.append({0, 50});
    // A lone key point has no neighbour to pair with, so it yields no edge even though it lies
    // above the ground.
    EXPECT_TRUE(terrainEdges(single).empty());
}

TEST(TerrainEdgesTest, TheWallsStandAtBothEndsTwentyWindowHeightsHigh) {
    const std::vector<EdgeInMetres> expected{{{0, 0}, {0, 200}}, {{10, 0}, {10, 200}}};
    // Both arguments are 320 points, which is 10 m, so the walls stand at x 0 and 10 m and reach
    // 200 m, twenty times 10 m. Because the arguments are equal, this does not show which of them
    // sets the spacing and which sets the height.
    EXPECT_EQ(wallEdges(320, 320), expected);
}

TEST(TerrainEdgesTest, AModuleIsAClosedOutlineInPointsWithSolidEdgesInMetresAtAnyHeight) {
    // A 64 x 32 box at (100, -200), stretched by 2 and 1.5.
    const std::vector<LevelVertex> vertices{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}};
    // Corner (-1,-0.5) lands on the position (100,-200), scaled by (2,1.5) to (200,-300). Corner
    // (1,0.5) lands on (164,-168), scaled to (328,-252). The position is stretched along with the
    // box.
    const ModuleShape shape = moduleShape(vertices, {64, 32}, {100, -200}, 2, 1.5f);
    const std::vector<CGPoint> outline{{200, -300}, {328, -300}, {328, -252}, {200, -252}};
    EXPECT_EQ(shape.outline, outline);
    // Edge k runs from corner k to corner k+1, and the last edge wraps back to corner 0. It is the
    // point outline divided by 32 and is kept even at negative heights, unlike hill edges.
    ASSERT_EQ(shape.edges.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const CGPoint from = outline[k];
        const CGPoint to = outline[(k + 1) % 4];
        EXPECT_FLOAT_EQ(shape.edges[k].start.x, from.x / 32) << k;
        EXPECT_FLOAT_EQ(shape.edges[k].start.y, from.y / 32) << k;
        EXPECT_FLOAT_EQ(shape.edges[k].end.x, to.x / 32) << k;
        EXPECT_FLOAT_EQ(shape.edges[k].end.y, to.y / 32) << k;
    }
}
