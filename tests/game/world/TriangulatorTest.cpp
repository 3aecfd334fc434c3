// Ear clipping: counter-clockwise triangles that cover the outline exactly,
// whichever way round it is given, and no crash on outlines it cannot cut.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/world/PRRatcliffTriangulator.h"
#include "platform/foundation/Ref.h"

namespace {

// This is the shoelace sum, halved; it is positive for a counter-clockwise outline. p trails q and
// starts at the last point, so the closing edge is counted.
double signedArea(const std::vector<CGPoint>& outline) {
    double twice = 0;
    for (size_t p = outline.size() - 1, q = 0; q < outline.size(); p = q++) {
        twice += outline[p].x * outline[q].y - outline[q].x * outline[p].y;
    }
    return twice / 2;
}

// Half the cross product of ab and ac, positive when a, b and c turn counter-clockwise.
double triangleArea(CGPoint a, CGPoint b, CGPoint c) {
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// Reversing a counter-clockwise outline gives the same shape clockwise.
std::vector<CGPoint> reversed(std::vector<CGPoint> outline) { return {outline.rbegin(), outline.rend()}; }

// Rolling hills over x = 0..980, closed down to y = 0: the shape the terrain hands over.
std::vector<CGPoint> hillOutline() {
    // The outline runs along the ground from right to left, then over the hills from left to
    // right, which makes it clockwise. Its heights of 60 ± 40 keep every hill point at least 20
    // above the ground. It has 52 points, so 50 triangles are expected.
    std::vector<CGPoint> outline{{980, 0}, {0, 0}};
    for (int i = 0; i <= 49; ++i) outline.push_back({i * 20.0, 60 + 40 * std::sin(i * 0.4)});
    return outline;
}

std::vector<CGPoint> triangulate(const std::vector<CGPoint>& outline) {
    // Each call builds a new triangulator, so nothing carries over from one case to the next.
    const Ref<PRTriangulator> triangulator = newObject<PRRatcliffTriangulator>();
    return triangulator->triangulateVertices(outline);
}

struct SimpleOutline {
    std::string name;
    std::vector<CGPoint> outline;
};

}  // namespace

TEST(TriangulatorTest, SimpleOutlinesAreCutIntoNMinusTwoCounterClockwiseTrianglesOfTheSameArea) {
    const std::vector<CGPoint> lShape{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
    const std::vector<CGPoint> arrow{{0, 0}, {20, 10}, {40, 0}, {20, 40}};
    const std::vector<SimpleOutline> cases{
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"triangle", {{0, 0}, {5, 0}, {0, 5}}},
        {"octagon", {{2, 0}, {4, 0}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {0, 4}, {0, 2}}},
        {"concave L", lShape},
        {"concave arrow", arrow},
        {"clockwise L", reversed(lShape)},
        {"clockwise arrow", reversed(arrow)},
        {"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"hills closed to the ground", hillOutline()},
    };
    for (const SimpleOutline& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CGPoint> corners = triangulate(c.outline);
        // The result is a flat list of corners, three per triangle.
        ASSERT_EQ(corners.size(), 3 * (c.outline.size() - 2));
        double covered = 0;
        for (size_t i = 0; i < corners.size(); i += 3) {
            const double area = triangleArea(corners[i], corners[i + 1], corners[i + 2]);
            EXPECT_GT(area, 0) << "triangle " << i / 3 << " is not counter-clockwise";
            covered += area;
        }
        // The check allows 0.1 % relative error between the summed triangle area and the outline's
        // area.
        EXPECT_NEAR(covered, std::abs(signedArea(c.outline)), 1e-3 * std::abs(signedArea(c.outline)));
    }
}

TEST(TriangulatorTest, APointRepeatedNextToItselfIsTakenOnceAndTheOutlineIsCoveredWhole) {
    // The terrain's fill where the first key point repeats the left side point.
    const std::vector<SimpleOutline> cases{
        {"repeated corner", {{0, 0}, {0, 75}, {0, 75}, {60, 75}, {120, 75}, {120, 0}}},
        {"last repeats the first", {{0, 0}, {120, 0}, {120, 75}, {0, 75}, {0, 0}}},
    };
    for (const SimpleOutline& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CGPoint> corners = triangulate(c.outline);
        // The duplicate counts as one point, so n - 3 triangles are expected. In the first case
        // six points hold five distinct ones, which gives three triangles covering 120 × 75.
        ASSERT_EQ(corners.size(), 3 * (c.outline.size() - 3));
        double covered = 0;
        for (size_t i = 0; i < corners.size(); i += 3) covered += triangleArea(corners[i], corners[i + 1], corners[i + 2]);
        EXPECT_NEAR(covered, 120 * 75, 1e-3);
    }
}

TEST(TriangulatorTest, ASquareGivenEitherWayRoundStartsWithTheEarAtItsLastCorner) {
    const std::vector<CGPoint> counterClockwise{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The first triangle takes corners 3, 0 and 1, and the second takes 1, 2 and 3.
    const std::vector<CGPoint> expected{{0, 1}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(triangulate(counterClockwise), expected);

    // Clockwise input is walked backwards: the same corners, counter-clockwise.
    const std::vector<CGPoint> fromClockwise = triangulate(reversed(counterClockwise));
    ASSERT_EQ(fromClockwise.size(), 6u);
    // Only the winding is checked for clockwise input, not which corners each triangle takes.
    EXPECT_GT(triangleArea(fromClockwise[0], fromClockwise[1], fromClockwise[2]), 0);
    EXPECT_GT(triangleArea(fromClockwise[3], fromClockwise[4], fromClockwise[5]), 0);
}

TEST(TriangulatorTest, OutlinesWithoutAnEarGiveNoTriangleAndDoNotCrash) {
    const std::vector<SimpleOutline> cases{
        {"no point", {}},
        {"one point", {{3, 4}}},
        {"two points", {{0, 0}, {1, 1}}},
        {"three collinear points", {{0, 0}, {1, 1}, {2, 2}}},
        {"one point four times", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {"a line folded back", {{0, 0}, {10, 0}, {20, 0}, {10, 0}}},
        {"a sliver under the ear threshold", {{0, 0}, {1e-6, 0}, {0, 1e-6}}},
    };
    for (const SimpleOutline& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of these outlines yields an empty list. The sliver's one triangle has an area of
        // 5e-13.
        EXPECT_TRUE(triangulate(c.outline).empty());
    }
}

TEST(TriangulatorTest, ABowTieKeepsTheTrianglesFoundBeforeTheAttemptsRanOut) {
    // Zero signed area: the corners are walked backwards; one ear, then every
    // remaining corner turns the wrong way.
    const std::vector<CGPoint> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The single triangle found takes corners 3, 2 and 1, in that order, and has area 2, which is
    // counter-clockwise.
    const std::vector<CGPoint> expected{{0, 2}, {2, 0}, {2, 2}};
    EXPECT_EQ(triangulate(bowTie), expected);
}
