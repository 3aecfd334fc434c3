// The filled polygon node: its triangles and texture coordinates, its road,
// and what it draws (headless GL).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "game/world/PRFilledPolygon.h"
#include "game/world/PRRatcliffTriangulator.h"
#include "platform/linux/gl/GLFunctions.h"
#include "tests/support/PixelTarget.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

using Rgb = std::array<int, 3>;

// A 300-point square; it fills with two triangles, six corners.
const std::vector<CGPoint> kSquare{{0, 0}, {300, 0}, {300, 300}, {0, 300}};

// Makes a texture from tightly packed RGBA8888 bytes, width × height × 4 of them, with a content
// size equal to its pixel size.
Ref<CCTexture2D> textureOf(int width, int height, const std::vector<uint8_t>& rgba) {
    return newObject<CCTexture2D>([&](CCTexture2D* t) {
        return t->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, width, height, CGSizeMake(width, height));
    });
}

Ref<CCTexture2D> plainTexture(int width, int height) {
    // Every byte is 255: opaque white.
    return textureOf(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255));
}

// Sets the road flag before initWithPoints. As the road tests show, this is the order in which the
// first outline builds a road.
Ref<PRFilledPolygon> polygonWithRoad(const std::vector<CGPoint>& points, CCTexture2D* texture) {
    return newObject<PRFilledPolygon>([&](PRFilledPolygon* p) {
        p->setSetRoad(true);
        return p->initWithPoints(points, texture);
    });
}

// An 8 x 8 checkerboard of 4-pixel squares, red and blue, rows from t = 0.
Rgb checkerColour(int x, int y) { return ((x % 8 < 4) != (y % 8 < 4)) ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; }

// Row y = 0 comes first, so byte row y is texture row t = y. checkerColour gives blue where x and
// y fall in the same half of their 8-pixel period, as at (0,0) or (5,5), and red otherwise, as at
// (5,0).
std::vector<uint8_t> checkerPixels() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Rgb c = checkerColour(x, y);
            rgba.insert(rgba.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255});
        }
    }
    return rgba;
}

// Colours match when each channel is within 2 of the other's.
bool near(const Rgb& a, const Rgb& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 2) return false;
    }
    return true;
}

}  // namespace

class FilledPolygonTest : public HeadlessGLTest {};

TEST_F(FilledPolygonTest, TheFillRepeatsEveryTextureWidthFromTheNodesOrigin) {
    const Ref<CCTexture2D> texture = plainTexture(256, 4);
    PRFilledPolygon* polygon = PRFilledPolygon::filledPolygonWithPoints(kSquare, texture.get());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->texture(), texture.get());
    ASSERT_EQ(polygon->areaTrianglePointCount(), 6);
    for (const TexturedVertex& corner : polygon->areaTriangles()) {
        // The texture coordinate is the vertex position divided by the texture width on both axes,
        // even though this texture is only 4 high. A corner at x = 300 gets s = 300/256 ≈ 1.17,
        // past the texture's edge.
        EXPECT_EQ(corner.texCoord.x, corner.position.x * (1.0f / 256));
        EXPECT_EQ(corner.texCoord.y, corner.position.y * (1.0f / 256));
    }
    // Straight alpha: the source's alpha scales it.
    EXPECT_EQ(polygon->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(polygon->borderVertexCount(), 0);

    // A new texture computes the coordinates again.
    const Ref<CCTexture2D> narrow = plainTexture(64, 4);
    polygon->setTexture(narrow.get());
    // With the 64-wide texture, the same vertex now gets x / 64.
    EXPECT_EQ(polygon->areaTriangles()[1].texCoord.x, polygon->areaTriangles()[1].position.x / 64);
}

TEST_F(FilledPolygonTest, TheTriangulatorCanBeChosen) {
    const Ref<CCTexture2D> texture = plainTexture(64, 4);
    const Ref<PRTriangulator> earClipping = newObject<PRRatcliffTriangulator>();
    PRFilledPolygon* polygon = PRFilledPolygon::filledPolygonWithPoints(kSquare, texture.get(), earClipping.get());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->triangulator(), earClipping.get());
    // A bow tie keeps the one triangle found.
    polygon->setPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_EQ(polygon->areaTrianglePointCount(), 3);
}

TEST_F(FilledPolygonTest, TheRoadIsBuiltWhenTheFlagIsSetBeforeThePointsAndReusesItsStorage) {
    const Ref<CCTexture2D> texture = plainTexture(64, 4);
    LogCapture log;
    const Ref<PRFilledPolygon> polygon = polygonWithRoad(kSquare, texture.get());
    ASSERT_TRUE(polygon);
    // The road has nine border vertices per outline point: 4 points give 36, 3 give 27 and 14 give
    // 126.
    EXPECT_EQ(polygon->borderVertexCount(), 36);
    EXPECT_TRUE(log.contains("border count:36"));
    const TexturedVertex* storage = polygon->borderVertices().data();

    polygon->setPoints({{0, 0}, {100, 0}, {50, 80}});
    EXPECT_EQ(polygon->borderVertexCount(), 27);
    // A shorter outline reuses the same vertex storage rather than a new buffer.
    EXPECT_EQ(polygon->borderVertices().data(), storage);
    EXPECT_EQ(polygon->areaTrianglePointCount(), 3);

    std::vector<CGPoint> longer;
    for (int i = 0; i < 12; ++i) longer.push_back({i * 10.0, (i % 2) * 5.0});
    longer.push_back({110, 100});
    longer.push_back({0, 100});
    polygon->setPoints(longer);
    // Twelve zigzag points plus two top corners make 14 outline points.
    EXPECT_EQ(polygon->borderVertexCount(), 9 * 14);
}

TEST_F(FilledPolygonTest, TheRoadFlagSetAfterThePointsWaitsForTheNextOutline) {
    const Ref<CCTexture2D> texture = plainTexture(64, 4);
    PRFilledPolygon* polygon = PRFilledPolygon::filledPolygonWithPoints(kSquare, texture.get());
    ASSERT_NE(polygon, nullptr);
    polygon->setSetRoad(true);
    // Setting the flag alone builds nothing; the next setPoints builds the road.
    EXPECT_EQ(polygon->borderVertexCount(), 0);
    polygon->setPoints(kSquare);
    EXPECT_EQ(polygon->borderVertexCount(), 36);
}

TEST_F(FilledPolygonTest, DrawsTheInsideWithTheTextureRepeatingEveryEightPoints) {
    GLPixelTarget target(64, 64, 1024);
    ASSERT_TRUE(target.complete());
    const Ref<CCTexture2D> checker = textureOf(8, 8, checkerPixels());
    PRFilledPolygon* polygon = PRFilledPolygon::filledPolygonWithPoints({{4, 4}, {60, 4}, {4, 60}}, checker.get());
    ASSERT_NE(polygon, nullptr);
    // With blend one, zero the drawn pixel is the texture sample alone, unmixed with the target.
    stateCacheBlendFunc(GL_ONE, GL_ZERO);
    polygon->visit();

    int inside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgb drawn = target.pixel(x, y);
            // The triangle's long edge lies on x + y = 64. A band about one pixel wide along each
            // edge counts as neither well inside nor outside, so its pixels are not tested.
            const bool wellInside = x >= 5 && y >= 5 && x + y <= 61;
            const bool outside = x < 4 || y < 4 || x + y >= 65;
            if (wellInside) {
                ++inside;
                // At one pixel per point the texture repeats every eight pixels, so the pixel at
                // (x, y) shows checkerColour(x, y).
                EXPECT_TRUE(near(drawn, checkerColour(x, y))) << x << "," << y;
            } else if (outside) {
                EXPECT_EQ(drawn, (Rgb{0, 0, 0})) << x << "," << y;
            }
        }
    }
    // The well-inside region holds 1378 pixels (x, y ≥ 5 and x + y ≤ 61); the bound fails a draw
    // that covers only a sliver.
    EXPECT_GT(inside, 1000);
}

// An additive node drawn just before (a star burst) leaves its blend pair
// current; the fill still covers what lies under it.
TEST_F(FilledPolygonTest, TheFillCoversTheBackgroundWhateverBlendWasLeftCurrent) {
    GLPixelTarget target(64, 64, 1024);
    ASSERT_TRUE(target.complete());
    gl().ClearColor(0.5f, 0.5f, 0.5f, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    const Ref<CCTexture2D> checker = textureOf(8, 8, checkerPixels());
    PRFilledPolygon* polygon = PRFilledPolygon::filledPolygonWithPoints({{4, 4}, {60, 4}, {4, 60}}, checker.get());
    ASSERT_NE(polygon, nullptr);
    // Leaves additive blending current. Drawn with it, the grey background would be added to the
    // checker colours.
    stateCacheBlendFunc(GL_SRC_ALPHA, GL_ONE);
    polygon->visit();
    // The sampled points lie well inside the triangle. Matching the checker there shows that the
    // fill replaced the grey.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{13, 10}, std::pair{30, 20}})
        EXPECT_TRUE(near(target.pixel(x, y), checkerColour(x, y))) << x << "," << y;
}
