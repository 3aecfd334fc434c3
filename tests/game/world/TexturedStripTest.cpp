// The textured strip along a closed outline (a polygon's road) and along the
// hills (their border): vertex counts, where the raised edge lies, joints that
// close every corner, texture coordinates and the capacity stop.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/world/TexturedStrip.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float kWidth = 10;
constexpr float kTextureWidth = 64;
constexpr double kTolerance = 1e-3;

using Triangle = std::array<CGPoint, 3>;

std::vector<Triangle> trianglesOf(const BoundedTable<TexturedVertex>& strip) {
    std::vector<Triangle> triangles;
    for (int i = 0; i + 2 < strip.count(); i += 3) {
        triangles.push_back({strip[i].position, strip[i + 1].position, strip[i + 2].position});
    }
    return triangles;
}

bool near(CGPoint a, CGPoint b) { return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance; }

bool hasTriangle(const std::vector<Triangle>& triangles, const Triangle& wanted) {
    for (const Triangle& t : triangles) {
        if (near(t[0], wanted[0]) && near(t[1], wanted[1]) && near(t[2], wanted[2])) return true;
    }
    return false;
}

// p moved by the width along the left-hand normal of the direction a -> b.
CGPoint raisedLeft(CGPoint p, CGPoint a, CGPoint b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return {p.x - kWidth * (b.y - a.y) / length, p.y + kWidth * (b.x - a.x) / length};
}

// Every segment is covered by its two triangles, and every inner corner (and
// for a closed outline the first one too) has the joint from the previous
// segment's raised end to the next one's raised start.
void expectStripAlong(const std::vector<CGPoint>& points, bool closed, const BoundedTable<TexturedVertex>& strip) {
    const std::vector<Triangle> triangles = trianglesOf(strip);
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const CGPoint a = points[i];
        const CGPoint b = points[(i + 1) % n];
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_TRUE(hasTriangle(triangles, {raisedLeft(a, a, b), raisedLeft(b, a, b), a}));
        EXPECT_TRUE(hasTriangle(triangles, {raisedLeft(b, a, b), b, a}));
        if (i == 0 && !closed) continue;
        const CGPoint previous = points[(i + n - 1) % n];
        EXPECT_TRUE(hasTriangle(triangles, {raisedLeft(a, a, b), raisedLeft(a, previous, a), a}))
            << "no joint at corner " << i;
    }
}

StripStyle roadStyle() {
    StripStyle style;
    style.width = kWidth;
    style.textureWidth = kTextureWidth;
    style.closed = true;
    return style;
}

StripStyle borderStyle() {
    StripStyle style;
    style.width = kWidth;
    style.textureWidth = kTextureWidth;
    style.aboveGroundOnly = true;
    return style;
}

}  // namespace

TEST(TexturedStripTest, ARoadAroundAClosedOutlineHasNineVerticesPerPointAndNoGapAtAnyCorner) {
    const std::vector<std::vector<CGPoint>> outlines{
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{0, 100}, {0, 0}, {100, 0}, {100, 100}},
        {{0, 0}, {60, 30}, {120, 0}, {120, 80}, {60, 50}, {0, 80}},
    };
    for (const std::vector<CGPoint>& outline : outlines) {
        BoundedTable<TexturedVertex> strip("road", 100);
        buildTexturedStrip(outline, roadStyle(), strip);
        EXPECT_EQ(strip.count(), 9 * static_cast<int>(outline.size()));
        expectStripAlong(outline, true, strip);
    }
}

TEST(TexturedStripTest, ARoadLiesLeftOfTheDirectionOfTravel) {
    // Counter-clockwise, so the road lies inside the square.
    const std::vector<CGPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    BoundedTable<TexturedVertex> strip("road", 100);
    buildTexturedStrip(square, roadStyle(), strip);
    const std::vector<Triangle> triangles = trianglesOf(strip);
    EXPECT_TRUE(hasTriangle(triangles, {{{0, 10}, {100, 10}, {0, 0}}}));
    EXPECT_TRUE(hasTriangle(triangles, {{{90, 0}, {90, 100}, {100, 0}}}));
    EXPECT_TRUE(hasTriangle(triangles, {{{100, 90}, {0, 90}, {100, 100}}}));
    EXPECT_TRUE(hasTriangle(triangles, {{{10, 100}, {10, 0}, {0, 100}}}));
    // The joints, the first corner's included.
    EXPECT_TRUE(hasTriangle(triangles, {{{90, 0}, {100, 10}, {100, 0}}}));
    EXPECT_TRUE(hasTriangle(triangles, {{{0, 10}, {10, 0}, {0, 0}}}));
}

TEST(TexturedStripTest, TextureRunsAlongTheTrueLengthFromTheRaisedStartAndAcrossTheWidth) {
    // A 3-4-5 slope of length 50: raised by 10 along (-0.8, 0.6).
    const std::vector<CGPoint> slope{{0, 10}, {30, 50}};
    BoundedTable<TexturedVertex> strip("border", 100);
    buildTexturedStrip(slope, borderStyle(), strip);
    ASSERT_EQ(strip.count(), 6);
    const float across = kWidth / kTextureWidth;
    const std::vector<TexturedVertex> expected{
        {{-8, 16}, {-8 / kTextureWidth, 0}},
        {{22, 56}, {(-8 + 50) / kTextureWidth, 0}},
        {{0, 10}, {0, across}},
        {{22, 56}, {(-8 + 50) / kTextureWidth, 0}},
        {{30, 50}, {50 / kTextureWidth, across}},
        {{0, 10}, {0, across}},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(strip[i].position, expected[i].position));
        EXPECT_NEAR(strip[i].texCoord.x, expected[i].texCoord.x, 1e-6);
        EXPECT_NEAR(strip[i].texCoord.y, expected[i].texCoord.y, 1e-6);
    }
}

TEST(TexturedStripTest, TheHillBorderRunsOverEveryCornerOfTheHillsAndSkipsOpenPits) {
    const std::vector<CGPoint> hills{{0, 40}, {50, 80}, {100, 60}, {150, 60}, {200, 120}, {240, 30}};
    BoundedTable<TexturedVertex> strip("border", 100);
    buildTexturedStrip(hills, borderStyle(), strip);
    // No closing joint: 6 per segment and 3 per inner corner.
    EXPECT_EQ(strip.count(), 9 * 5 - 3);
    expectStripAlong(hills, false, strip);

    // A segment with both ends at y <= 0 has no strip; the joint after it
    // starts from the point itself.
    const std::vector<CGPoint> pit{{0, 40}, {50, 0}, {100, -0.0}, {150, 40}};
    buildTexturedStrip(pit, borderStyle(), strip);
    EXPECT_EQ(strip.count(), 6 + 3 + 6);
    const std::vector<Triangle> triangles = trianglesOf(strip);
    for (const Triangle& t : triangles) {
        for (const CGPoint& corner : t) EXPECT_FALSE(corner.x > 50 && corner.x < 100 && corner.y < 5);
    }
    const CGPoint climbStart = raisedLeft(pit[2], pit[2], pit[3]);
    EXPECT_TRUE(hasTriangle(triangles, {climbStart, pit[2], pit[2]}));
}

TEST(TexturedStripTest, AFullTableKeepsWholeTrianglesAndLogsOnce) {
    const std::vector<CGPoint> hills{{0, 40}, {50, 80}, {100, 60}, {150, 60}};
    BoundedTable<TexturedVertex> strip("border strip", 10);
    LogCapture log;
    buildTexturedStrip(hills, borderStyle(), strip);
    EXPECT_EQ(strip.count(), 9);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("border strip"), std::string::npos);
}
