/*
 * Exercises CCProgressTimer over an 8 × 8 white sprite: when a percentage, midpoint, type,
 * direction or sprite rebuilds or frees the vertex array, the radial and bar geometry it builds,
 * how alpha points map to texture coordinates, and what it draws. Geometry is compared as alpha
 * points, which are vertex positions divided by the sprite's side, so the unit square's corners
 * are the sprite's corners. Drawing is checked by reading pixels of a small target and by counting
 * draw calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/nodes/CCProgressTimer.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

constexpr double kSide = 8;  // the sprite's side in points

using Rgb = std::array<int, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

// The alpha point (unit-square coordinates) of each vertex of the timer.
std::vector<CGPoint> alphaPointsOf(const CCProgressTimer* timer) {
    std::vector<CGPoint> points;
    for (int32_t i = 0; i < timer->vertexDataCount(); ++i) {
        const ccVertex2F v = timer->vertexData()[i].vertices;
        // Positions are in the sprite's points, 0..8 on each axis, so a vertex at (4, 8) becomes
        // the alpha point (0.5, 1).
        points.push_back(CGPointMake(v.x / kSide, v.y / kSide));
    }
    return points;
}

void expectAlphaPoints(const CCProgressTimer* timer, const std::vector<CGPoint>& expected) {
    const std::vector<CGPoint> actual = alphaPointsOf(timer);
    // ASSERT_EQ returns only from this helper, so a count mismatch skips the element checks but
    // lets the calling test go on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "vertex " << i;
    }
}

}  // namespace

class ProgressTimerTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // When the base has skipped the test, returning here leaves texture_ empty and makes no
        // further GL calls.
        if (IsSkipped()) return;
        texture_ = whiteTexture(8);
        ASSERT_TRUE(texture_);
    }

    // A white 8 x 8 sprite.
    CCSprite* whiteSprite() { return CCSprite::spriteWithTexture(texture_.get()); }
    // Each call builds a new sprite and a new timer on the shared texture, so the cases within one
    // test share no timer state.
    CCProgressTimer* timer() { return CCProgressTimer::progressWithSprite(whiteSprite()); }

    // Draws the timer centred in a 16 x 16 target (it covers x and y 4..12)
    // and reads the pixels at the given points.
    static std::vector<Rgb> pixelsAfterDrawing(CCProgressTimer* timer, const std::vector<std::array<int, 2>>& at) {
        SpriteDrawTarget target;
        EXPECT_TRUE(target.complete());
        // The pixel lists assume the timer is centred on this position, which puts the 8-point
        // sprite at 4..12 on both axes.
        timer->setPosition(CGPointMake(8, 8));
        timer->visit();
        std::vector<Rgb> pixels;
        for (const auto& [x, y] : at) pixels.push_back(target.pixel(x, y));
        return pixels;
    }

    // Held for the whole test so that every sprite built from it keeps a live texture.
    Ref<CCTexture2D> texture_;
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndOnlyAChangedValueRebuilds) {
    CCProgressTimer* t = timer();
    EXPECT_EQ(t->contentSize(), CGSizeMake(kSide, kSide));
    EXPECT_EQ(t->vertexData(), nullptr);
    // 0 equals the value the timer starts with, so no array is built and the count stays 0.
    t->setPercentage(0);
    EXPECT_EQ(t->vertexData(), nullptr);
    EXPECT_EQ(t->vertexDataCount(), 0);

    t->setPercentage(150);
    EXPECT_EQ(t->percentage(), 100);
    // 150 is clamped to 100. A full sweep needs 7 vertices: the midpoint, the top middle, four
    // corners, and the top middle again.
    EXPECT_EQ(t->vertexDataCount(), 7);
    t->setPercentage(-5);
    EXPECT_EQ(t->percentage(), 0);
    // −5 clamps to 0, which leaves the midpoint and the top middle twice, for 3 vertices.
    EXPECT_EQ(t->vertexDataCount(), 3);

    // A new direction frees the vertices; the stored value again does not rebuild.
    t->setReverseDirection(true);
    EXPECT_EQ(t->vertexData(), nullptr);
    t->setPercentage(0);
    EXPECT_EQ(t->vertexData(), nullptr);
    // The comparison is made before clamping: -5 differs from the stored 0.
    t->setPercentage(-5);
    EXPECT_EQ(t->vertexDataCount(), 3);
}

TEST_F(ProgressTimerTest, RadialSweepsFromTheTopMiddle) {
    struct Case {
        bool reverse;
        CGPoint midpoint;
        float percentage;
        std::vector<CGPoint> vertices;
    };
    const std::vector<Case> cases = {
        {false, {0.5, 0.5}, 25, {{0.5, 0.5}, {0.5, 1}, {1, 1}, {1, 0.5}}},
        {false, {0.5, 0.5}, -5, {{0.5, 0.5}, {0.5, 1}, {0.5, 1}}},
        {false, {0.5, 0.5}, 100, {{0.5, 0.5}, {0.5, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5, 1}}},
        {true, {0.2, 0.5}, 99, {{0.2, 0.5}, {0.2, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0.2315, 1}}},
        {true, {0.2, 0.5}, 10, {{0.2, 0.5}, {0.2, 1}, {0, 1}, {0, 0.7753}}},
    };
    // The expected hit points fit a ray from the midpoint turned percentage × 3.6° from straight
    // up, clockwise, or anticlockwise when reversed. At 10 % reversed from (0.2, 0.5), the ray
    // meets x = 0 after 0.2 / sin 36° ≈ 0.340, at y = 0.5 + 0.340 × cos 36° ≈ 0.7753. At 99 %
    // reversed it stops 3.6° short and meets the top edge at x = 0.2 + 0.5 × tan 3.6° ≈ 0.2315.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << ", " << c.percentage << " %");
        CCProgressTimer* t = timer();
        t->setReverseDirection(c.reverse);
        t->setMidpoint(c.midpoint);
        t->setPercentage(c.percentage);
        expectAlphaPoints(t, c.vertices);
    }
}

TEST_F(ProgressTimerTest, RadialRewritesOnlyTheHitPointWhileTheCornerCountStays) {
    CCProgressTimer* t = timer();
    t->setPercentage(20);
    const ccV2F_C4B_T2F* array = t->vertexData();
    t->setPercentage(30);
    // 20 % and 30 % both sweep only the top-right corner, so the array keeps its size and is
    // updated in place.
    EXPECT_EQ(t->vertexData(), array);

    // A new midpoint shows at once only in the hit point; the fixed vertices
    // follow when the number of swept corners changes.
    t->setMidpoint(CGPointMake(0.5, 0.4));
    t->setPercentage(35);
    // 35 % still ends on the right edge, so only the hit point is recomputed and vertex 0 keeps
    // the old midpoint y of 0.5.
    ASSERT_EQ(t->vertexDataCount(), 4);
    EXPECT_NEAR(alphaPointsOf(t)[0].y, 0.5, 1e-6);
    t->setPercentage(60);
    // 60 % also passes the bottom-right corner, so the array is rebuilt with the new midpoint.
    ASSERT_EQ(t->vertexDataCount(), 5);
    EXPECT_NEAR(alphaPointsOf(t)[0].y, 0.4, 1e-6);

    t->setMidpoint(CGPointMake(-1, 3));
    // Each component of the midpoint is clamped to 0..1.
    EXPECT_EQ(t->midpoint(), CGPointMake(0, 1));
}

TEST_F(ProgressTimerTest, BarGrowsOutOfTheMidpointAlongTheChangeRate) {
    struct Case {
        CGPoint midpoint;
        CGPoint rate;
        bool reverse;
        std::vector<CGPoint> vertices;
    };
    const std::vector<Case> cases = {
        {{0, 0.5}, {1, 0}, false, {{0, 1}, {0, 0}, {0.4, 1}, {0.4, 0}}},
        {{1, 0.5}, {1, 0}, false, {{0.6, 1}, {0.6, 0}, {1, 1}, {1, 0}}},
        {{0.5, 0.5}, {1, 1}, false, {{0.3, 0.7}, {0.3, 0.3}, {0.7, 0.7}, {0.7, 0.3}}},
        {{0.5, 0.5}, {1, 0}, true, {{0, 1}, {0, 0}, {0.3, 1}, {0.3, 0}, {0.7, 1}, {0.7, 0}, {1, 1}, {1, 0}}},
    };
    // At 40 % the bar is 0.4 wide along each axis whose rate is 1 and full length along an axis
    // whose rate is 0. It is placed so the midpoint divides it as it divides the square: x 0..0.4
    // for a midpoint at 0, 0.6..1 at 1, and 0.3..0.7 at 0.5. Reversed, the two strips outside
    // 0.3..0.7 are built instead, as 8 vertices in top–bottom pairs.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << ", reverse " << c.reverse);
        CCProgressTimer* t = timer();
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setReverseDirection(c.reverse);
        t->setPercentage(40);
        t->setType(CCProgressTimerShapeBar);  // rebuilds at once
        expectAlphaPoints(t, c.vertices);
    }
}

TEST_F(ProgressTimerTest, NewSpriteTypeOrDirectionInvalidatesTheVertices) {
    CCProgressTimer* t = timer();
    t->setPercentage(50);
    ASSERT_NE(t->vertexData(), nullptr);

    CCSprite* wide = CCSprite::spriteWithTexture(texture_.get(), CGRectMake(0, 0, 4, 2));
    // Replacing the sprite takes on its 4 × 2 content size and frees the vertices built for the
    // old sprite.
    t->setSprite(wide);
    EXPECT_EQ(t->sprite(), wide);
    EXPECT_EQ(t->contentSize(), CGSizeMake(4, 2));
    EXPECT_EQ(t->vertexData(), nullptr);

    t->setType(CCProgressTimerShapeBar);
    // The stored 50 % is rebuilt at once as a bar of 4 vertices.
    EXPECT_EQ(t->vertexDataCount(), 4);
    // With a type value of 2 the timer frees its vertices, and later percentages build none.
    t->setType(static_cast<CCProgressTimerShape>(2));
    EXPECT_EQ(t->vertexData(), nullptr);
    t->setPercentage(70);
    EXPECT_EQ(t->vertexData(), nullptr);

    // Without a sprite nothing is built and nothing drawn.
    CCProgressTimer* empty = CCProgressTimer::progressWithSprite(nullptr);
    empty->setPercentage(50);
    EXPECT_EQ(empty->vertexData(), nullptr);
    // A timer without a sprite reports black as its colour.
    EXPECT_EQ(empty->color(), ccBLACK);
}

TEST_F(ProgressTimerTest, RotatedTextureRectTradesTheFractions) {
    CCSprite* sprite = CCSprite::spriteWithTexture(texture_.get(), CGRectMake(0, 0, 4, 2));
    sprite->setTextureRect(CGRectMake(0, 0, 4, 2), true, CGSizeMake(4, 2));
    CCProgressTimer* t = CCProgressTimer::progressWithSprite(sprite);
    const ccV3F_C4B_T2F_Quad quad = sprite->quad();
    // The corner coordinates must differ, or any mix of them would pass the checks below.
    ASSERT_NE(quad.bl.texCoords.u, quad.tr.texCoords.u);
    ASSERT_NE(quad.bl.texCoords.v, quad.tr.texCoords.v);

    // With the rect rotated, the fractions trade places: u is mixed by the alpha point's y (0.75)
    // and v by its x (0.25).
    const ccTex2F coords = t->textureCoordFromAlphaPoint(CGPointMake(0.25, 0.75));
    EXPECT_FLOAT_EQ(coords.u, 0.25f * quad.bl.texCoords.u + 0.75f * quad.tr.texCoords.u);
    EXPECT_FLOAT_EQ(coords.v, 0.75f * quad.bl.texCoords.v + 0.25f * quad.tr.texCoords.v);
}

TEST_F(ProgressTimerTest, DrawsTheUncoveredPartOfTheSprite) {
    const std::vector<std::array<int, 2>> quarters = {{10, 10}, {10, 6}, {6, 6}, {6, 10}};
    CCProgressTimer* fresh = timer();
    // A fresh timer has no vertices, so drawing it leaves the target black and issues no draw
    // call.
    const uint64_t before = drawCallCounter;
    EXPECT_EQ(pixelsAfterDrawing(fresh, quarters), (std::vector<Rgb>{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_EQ(drawCallCounter, before);

    CCProgressTimer* radial = timer();
    radial->setPercentage(25);
    // 25 % sweeps the upper-right quarter, x and y 8..12, so only (10, 10) turns white, and this
    // takes one draw call.
    EXPECT_EQ(pixelsAfterDrawing(radial, quarters), (std::vector<Rgb>{kWhite, kBlack, kBlack, kBlack}));
    EXPECT_EQ(drawCallCounter, before + 1);

    // A reversed bar draws the sprite on both sides of the bar, in two strips,
    // in the sprite's colour.
    CCProgressTimer* bar = timer();
    bar->setReverseDirection(true);
    bar->setBarChangeRate(CGPointMake(1, 0));
    bar->setPercentage(40);
    bar->setType(CCProgressTimerShapeBar);
    bar->setColor(ccColor3B{255, 0, 0});
    EXPECT_EQ(bar->color(), (ccColor3B{255, 0, 0}));
    // The strips cover x 4..6.4 and 9.6..12; pixels are sampled at their centres.
    EXPECT_EQ(pixelsAfterDrawing(bar, {{5, 8}, {6, 8}, {8, 8}, {9, 8}, {10, 8}}),
              (std::vector<Rgb>{kRed, kBlack, kBlack, kBlack, kRed}));
    // The two strips take one draw call each, after the single radial call.
    EXPECT_EQ(drawCallCounter, before + 3);
}
