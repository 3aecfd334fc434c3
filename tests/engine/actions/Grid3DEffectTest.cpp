/*
 * Tests the 3D grid effects by starting each one on a fresh node whose grid spans the 480 × 320
 * window, updating it to a chosen progress and reading single vertices. In an n × m grid, vertex
 * (i, j) starts at (480·i/n, 320·j/m); a 4 × 4 grid has 120 × 80 cells, so vertex (1, 2) sits at
 * (120, 160). The checks cover z offsets from the waves, lens and ripple effects, column and row
 * exchange in the flips, the bounds of the shaky effect, fixed borders for liquid, distances kept
 * by the twirl, the page turn's end state, and what copies and reverses keep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/actions/CCActionGrid3D.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/engine/actions/GridTestSupport.h"

namespace {

// Each effect runs on a fresh node whose grid covers the 480 x 320 window.
class Grid3DEffectTest : public GridGLTest {
protected:
    template <class Effect>
    Effect* started(Effect* effect) {
        // Each call makes a new node, so no effect shares a grid with another.
        node = makeNode();
        effect->startWithTarget(node.get());
        return effect;
    }

    Ref<CCNodeRGBA> node;
};

TEST_F(Grid3DEffectTest, Waves3DMovesZByTheScaledSine) {
    CCWaves3D* waves = started(CCWaves3D::actionWithDuration(1, {4, 4}, 2, 10));
    waves->update(0);
    const ccVertex3F v = waves->vertex({1, 2});  // (120, 160)
    // Only z moves; x stays at its original 120.
    EXPECT_NEAR(v.z, std::sin(2.8) * 10, 1e-4);
    EXPECT_FLOAT_EQ(v.x, 120);

    // An amplitude rate of 0 flattens the wave at any later time.
    waves->setAmplitudeRate(0);
    waves->update(0.3);
    EXPECT_FLOAT_EQ(waves->vertex({1, 2}).z, 0);
}

TEST_F(Grid3DEffectTest, FlipXExchangesTheColumns) {
    CCFlipX3D* flip = started(CCFlipX3D::actionWithDuration(1));
    flip->update(0.5);
    // At half progress, column 0 has moved in by 480 − 480·cos 45° ≈ 140.6, and column 1 has moved
    // out by the same amount.
    const double dx = 480 - 480 * std::cos(std::numbers::pi / 4);
    EXPECT_NEAR(flip->vertex({0, 0}).x, dx, 1e-3);
    EXPECT_FLOAT_EQ(flip->vertex({0, 1}).z, 120);
    EXPECT_NEAR(flip->vertex({1, 0}).x, 480 - dx, 1e-3);
    EXPECT_FLOAT_EQ(flip->vertex({1, 1}).z, -120);

    flip->update(1);
    // At the end the columns have traded places: 0 becomes 480 and 480 becomes 0.
    EXPECT_NEAR(flip->vertex({0, 0}).x, 480, 1e-3);
    EXPECT_NEAR(flip->vertex({1, 1}).x, 0, 1e-3);
}

TEST_F(Grid3DEffectTest, FlipYExchangesTheRows) {
    CCFlipY3D* flip = started(CCFlipY3D::actionWithDuration(1));
    flip->update(1);
    // The rows trade places in the same way, while x keeps its original 480.
    EXPECT_NEAR(flip->vertex({0, 0}).y, 320, 1e-3);
    EXPECT_NEAR(flip->vertex({1, 1}).y, 0, 1e-3);
    EXPECT_FLOAT_EQ(flip->vertex({1, 1}).x, 480);
}

TEST(FlipTest, OnlyAOneByOneGridIsAccepted) {
    for (const char* kind : {"x", "y"}) {
        SCOPED_TRACE(kind);
        // CCFlipY3D converts to CCFlipX3D*, so both kinds run through the same checks.
        CCFlipX3D* flip =
            std::string(kind) == "x" ? CCFlipX3D::actionWithDuration(1) : CCFlipY3D::actionWithDuration(1);
        EXPECT_EQ(flip->gridSize(), (CGSize{1, 1}));
        try {
            flip->initWithSize({2, 1}, 1);
            ADD_FAILURE() << "no exception";
        } catch (const EngineException& e) {
            // Both kinds report the name "FlipX3D".
            EXPECT_EQ(e.name(), "FlipX3D");
            EXPECT_EQ(e.reason(), "Grid size must be (1,1)");
        }
        Ref<CCFlipX3D> copy = Ref<CCFlipX3D>::adopt(flip->copy());
        EXPECT_STREQ(copy->className(), flip->className());
    }
}

TEST_F(Grid3DEffectTest, LensComputesOncePerPosition) {
    CCLens3D* lens = started(CCLens3D::actionWithDuration(1, {4, 4}, {240, 160}, 200));
    lens->update(0.1);
    // The vertex is 240 − 120 = 120 from the centre. With radius 200 that leaves 80, a ratio of
    // 0.4, so the expected height is 0.4^0.7 · 200 · 0.7, where 0.7 is the lens effect the copy
    // reports.
    const float z = lens->vertex({1, 2}).z;  // 120 from the centre
    const float expected = std::exp(std::log(80.0f / 200) * 0.7f) * 200 * 0.7f;
    EXPECT_NEAR(z, expected, 1e-3);
    EXPECT_FLOAT_EQ(lens->vertex({0, 0}).z, 0);  // beyond the radius
    EXPECT_FLOAT_EQ(lens->vertex({2, 2}).z, 0);  // at the centre

    // Changing the effect without moving the lens leaves the heights as they were.
    lens->setLensEffect(0.2f);
    lens->setPosition({240, 160});
    lens->update(0.2);
    EXPECT_FLOAT_EQ(lens->vertex({1, 2}).z, z);

    // From (480, 320), vertex (1, 2) is √(360² + 160²) ≈ 394 away, past the radius, while vertex
    // (3, 3) at (360, 240) is about 144 away.
    lens->setPosition({480, 320});
    lens->update(0.3);
    EXPECT_FLOAT_EQ(lens->vertex({1, 2}).z, 0);
    EXPECT_GT(lens->vertex({3, 3}).z, 0);

    Ref<CCLens3D> copy = Ref<CCLens3D>::adopt(lens->copy());
    // The copy reports the constructed lens effect of 0.7, not the 0.2 set later, but it keeps the
    // moved position.
    EXPECT_FLOAT_EQ(copy->lensEffect(), 0.7f);
    EXPECT_EQ(copy->position(), (CGPoint{480, 320}));
}

TEST_F(Grid3DEffectTest, RippleFadesToTheRadius) {
    CCRipple3D* ripple = started(CCRipple3D::actionWithDuration(1, {4, 4}, {240, 160}, 130, 1, 10));
    ripple->update(0.125);
    EXPECT_NEAR(ripple->vertex({2, 2}).z, std::sin(std::numbers::pi / 4) * 10, 1e-4);  // r = 0
    EXPECT_FLOAT_EQ(ripple->vertex({0, 2}).z, 0);                                       // r = 240
    // At r = 120 within a radius of 130, the fade (130 − 120) / 130 is applied squared.
    const float fade = (130.0f - 120) / 130;
    EXPECT_NEAR(ripple->vertex({1, 2}).z, fade * fade * std::sin(std::numbers::pi / 4 + 12) * 10, 1e-4);
}

TEST_F(Grid3DEffectTest, ShakyStaysInRangeAndZeroRangeStaysPut) {
    CCShaky3D* shaky = started(CCShaky3D::actionWithDuration(1, {3, 3}, 4, false));
    shaky->update(0.5);
    for (double i = 0; i <= 3; ++i)
        for (double j = 0; j <= 3; ++j) {
            const ccVertex3F v = shaky->vertex({i, j}), o = shaky->originalVertex({i, j});
            // With range 4, each x and y stays within 4 of its original value, and z is unchanged
            // in this construction.
            EXPECT_LE(std::fabs(v.x - o.x), 4);
            EXPECT_LE(std::fabs(v.y - o.y), 4);
            EXPECT_EQ(v.z, o.z);
        }

    CCShaky3D* still = started(CCShaky3D::actionWithDuration(1, {3, 3}, 0, true));
    still->update(0.5);
    // Range 0 leaves vertex (1, 1) of the 3 × 3 grid at its original x, 480 / 3 = 160.
    EXPECT_FLOAT_EQ(still->vertex({1, 1}).x, 160);
}

TEST_F(Grid3DEffectTest, LiquidKeepsTheBorderAndWavesTheirAxes) {
    CCLiquid* edgeOnly = started(CCLiquid::actionWithDuration(1, {1, 1}, 1, 10));
    edgeOnly->update(0.3);
    // A 1 × 1 grid has only border vertices, and these stay put.
    EXPECT_FLOAT_EQ(edgeOnly->vertex({1, 1}).x, 480);

    CCLiquid* liquid = started(CCLiquid::actionWithDuration(1, {4, 4}, 1, 10));
    liquid->update(0);
    // Interior vertices move by 10 times a sine, while border column 0 stays at 0.
    EXPECT_NEAR(liquid->vertex({1, 1}).x, 120 + std::sin(1.2) * 10, 1e-4);
    EXPECT_FLOAT_EQ(liquid->vertex({0, 1}).x, 0);

    CCWaves* horizontal = started(CCWaves::actionWithDuration(1, {4, 4}, 1, 10, true, false));
    horizontal->update(0.2);
    // With the flags true, false only y moves: x stays at 120 while y leaves 80.
    EXPECT_FLOAT_EQ(horizontal->vertex({1, 1}).x, 120);
    EXPECT_NE(horizontal->vertex({1, 1}).y, 80);
}

TEST_F(Grid3DEffectTest, TwirlLeavesTheCentreOfTheGridAlone) {
    CCTwirl* twirl = started(CCTwirl::actionWithDuration(1, {4, 4}, {240, 160}, 1, 10));
    twirl->update(0.3);
    // The vertex at the twirl position, (240, 160), does not move.
    EXPECT_FLOAT_EQ(twirl->vertex({2, 2}).x, 240);
    const ccVertex3F corner = twirl->vertex({0, 0});
    EXPECT_NE(corner.x, 0);
    // A rotation about the position keeps the distance.
    EXPECT_NEAR(std::hypot(corner.x - 240, corner.y - 160), std::hypot(240, 160), 1e-2);
}

TEST_F(Grid3DEffectTest, PageTurnStartsFlatAndEndsFoldedOntoItsAxis) {
    CCPageTurn3D* page = started(CCPageTurn3D::actionWithDuration(1, {4, 4}));
    page->update(0);
    const ccVertex3F v = page->vertex({3, 1});
    // At progress 0 the page is flat: vertex (3, 1) keeps (360, 80) and z is 0.5.
    EXPECT_NEAR(v.x, 360, 1e-2);
    EXPECT_NEAR(v.y, 80, 1e-2);
    EXPECT_FLOAT_EQ(v.z, 0.5f);

    // Close to the end the page has nearly closed onto x = 0; at the end it lies there,
    // so the last frame (and the first of a page turn played backwards) shows no page.
    page->update(0.999);
    const ccVertex3F late = page->vertex({3, 1});
    page->update(1);
    const ccVertex3F last = page->vertex({3, 1});
    EXPECT_LT(std::abs(late.x), 15.0f);
    EXPECT_EQ(last.x, 0.0f);
    EXPECT_NEAR(last.y, late.y, 1.0f);
    EXPECT_FLOAT_EQ(last.z, 0.5f);
    // The end frame must not produce NaN in y.
    EXPECT_FALSE(std::isnan(last.y));
}

TEST(Grid3DCopyTest, CopiesStartFromTheConstructionParameters) {
    CCWaves* waves = CCWaves::actionWithDuration(2, {3, 5}, 4, 7, false, true);
    waves->setAmplitudeRate(0.25f);
    Ref<CCWaves> copy = Ref<CCWaves>::adopt(waves->copy());
    // The copy keeps the duration, grid size and amplitude, but its amplitude rate is back to 1
    // rather than the 0.25 set before copying.
    EXPECT_EQ(copy->duration(), 2);
    EXPECT_EQ(copy->gridSize(), (CGSize{3, 5}));
    EXPECT_FLOAT_EQ(copy->amplitude(), 7);
    EXPECT_FLOAT_EQ(copy->amplitudeRate(), 1);

    Ref<CCPageTurn3D> page = Ref<CCPageTurn3D>::adopt(CCPageTurn3D::actionWithDuration(1, {2, 2})->copy());
    EXPECT_STREQ(page->className(), "CCPageTurn3D");
    // Twirl's reverse wraps it in a reverse-time action.
    EXPECT_STREQ(CCTwirl::actionWithDuration(1, {2, 2}, {}, 1, 1)->reverse()->className(), "CCReverseTime");
}

}  // namespace
