/*
 * Tests the tiled grid effects by checking the tiles they leave behind. coordinatesOf flattens a
 * tile's four corners into twelve floats in the order bl, br, tl, tr, so tiles can be compared as
 * vectors. isOff checks for an all-zero tile, and isOriginal checks a tile against the action's
 * own original tile. started gives each effect a fresh node, even when the same effect object is
 * started again, so every start begins from untouched tiles. The cases cover random shake ranges,
 * shuffle order and seeding, turn-off order, fade-out scoring and shrinking, depth waves, splits
 * sized to the pixel window, and empty grids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/actions/CCActionTiledGrid.h"
#include "engine/core/ccRandom.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/engine/actions/GridTestSupport.h"

namespace {

// Each effect runs on a fresh node whose tiled grid covers the 480 x 320 window.
class TiledGridEffectTest : public GridGLTest {
protected:
    template <class Effect>
    Effect* started(Effect* effect) {
        node = makeNode();
        effect->startWithTarget(node.get());
        return effect;
    }

    Ref<CCNodeRGBA> node;
};

std::vector<float> coordinatesOf(const ccQuad3& q) {
    std::vector<float> out;
    // With three floats per corner, every index i with i % 3 == 2 is a z value.
    for (const ccVertex3F& c : {q.bl, q.br, q.tl, q.tr}) out.insert(out.end(), {c.x, c.y, c.z});
    return out;
}

bool isOff(const ccQuad3& q) {
    for (float v : coordinatesOf(q))
        if (v != 0) return false;
    return true;
}

bool isOriginal(CCTiledGrid3DAction* action, CGPoint p) {
    return coordinatesOf(action->tile(p)) == coordinatesOf(action->originalTile(p));
}

// Every coordinate's offset from the original must be a whole number in [-range, range - 1], which
// is -3 to 2 for a range of 3. Depth must stay unchanged unless depth is requested, and at least
// one value must have moved.
void expectShakenWithin(CCTiledGrid3DAction* action, CGSize size, int32_t range, bool depth) {
    bool moved = false;
    for (int x = 0; x < size.width; ++x)
        for (int y = 0; y < size.height; ++y) {
            const auto now = coordinatesOf(action->tile({double(x), double(y)}));
            const auto was = coordinatesOf(action->originalTile({double(x), double(y)}));
            for (size_t i = 0; i < now.size(); ++i) {
                const float d = now[i] - was[i];
                if (i % 3 == 2 && !depth) { EXPECT_EQ(d, 0); }
                EXPECT_EQ(d, std::trunc(d));
                EXPECT_GE(d, -range);
                EXPECT_LE(d, range - 1);
                moved = moved || d != 0;
            }
        }
    EXPECT_TRUE(moved);
}

TEST_F(TiledGridEffectTest, ShakyTilesStayInRangeAndKeepDepthUnlessAsked) {
    for (bool depth : {false, true}) {
        CCShakyTiles3D* shaky = started(CCShakyTiles3D::actionWithDuration(1, {3, 3}, 3, depth));
        shaky->update(0.5);
        expectShakenWithin(shaky, {3, 3}, 3, depth);
    }
    // A range of 0 leaves every tile in place, even when depth is on.
    CCShakyTiles3D* still = started(CCShakyTiles3D::actionWithDuration(1, {2, 2}, 0, true));
    still->update(0.5);
    EXPECT_TRUE(isOriginal(still, {1, 1}));
}

TEST_F(TiledGridEffectTest, ShatteredTilesShatterOnlyInTheFirstRun) {
    Ref<CCShatteredTiles3D> shatter(CCShatteredTiles3D::actionWithDuration(1, {3, 3}, 3, false));
    started(shatter.get());
    shatter->update(0);
    expectShakenWithin(shatter.get(), {3, 3}, 3, false);
    const auto first = coordinatesOf(shatter->tile({1, 1}));
    // Later updates keep the first shatter instead of shaking again.
    shatter->update(0.5);
    EXPECT_EQ(coordinatesOf(shatter->tile({1, 1})), first);

    // Starting the same object a second time leaves the tiles in their original places.
    started(shatter.get());
    shatter->update(0);
    EXPECT_TRUE(isOriginal(shatter.get(), {1, 1}));

    Ref<CCShatteredTiles3D> copy = Ref<CCShatteredTiles3D>::adopt(shatter->copy());
    started(copy.get());
    copy->update(0);
    // A copy behaves like a new action and shatters on its first run.
    expectShakenWithin(copy.get(), {3, 3}, 3, false);
}

TEST_F(TiledGridEffectTest, ShuffleOrderFollowsTheSeed) {
    const auto orderOf = [&](CCShuffleTiles* shuffle) { return started(shuffle)->tilesOrder(); };
    const auto seeded = orderOf(CCShuffleTiles::actionWithDuration(1, {4, 3}, 7));
    EXPECT_EQ(seeded, orderOf(CCShuffleTiles::actionWithDuration(1, {4, 3}, 7)));
    // All 12 entries are different, so the order is a permutation of the 4 x 3 grid.
    EXPECT_EQ(std::set<uint64_t>(seeded.begin(), seeded.end()).size(), 12u);

    // A plain-sized shuffle seeds with 0; the all-ones seed continues the stream.
    const auto zero = orderOf(CCShuffleTiles::actionWithDuration(1, {4, 3}));
    ccSrand(0);
    EXPECT_EQ(zero, orderOf(CCShuffleTiles::actionWithDuration(1, {4, 3}, 0xFFFFFFFF)));

    // Restarting rebuilds, not appends.
    Ref<CCShuffleTiles> again(CCShuffleTiles::actionWithDuration(1, {4, 3}, 7));
    started(again.get());
    // orderOf starts the action again, and the result must equal the seeded order rather than
    // holding 24 entries.
    EXPECT_EQ(orderOf(again.get()), seeded);
}

TEST_F(TiledGridEffectTest, ShuffledTilesSlideInWholePointsToTheirPlaces) {
    CCShuffleTiles* shuffle = started(CCShuffleTiles::actionWithDuration(1, {4, 4}, 3));
    const auto& order = shuffle->tilesOrder();
    shuffle->update(1);
    for (uint64_t own = 0; own < 16; ++own) {
        // Index own decodes as column own / 4 and row own % 4. At progress 1, tile own sits at the
        // place where tile order[own] started.
        const CGPoint p{double(own / 4), double(own % 4)}, to{double(order[own] / 4), double(order[own] % 4)};
        EXPECT_EQ(coordinatesOf(shuffle->tile(p))[0], coordinatesOf(shuffle->originalTile(to))[0]);
        EXPECT_EQ(coordinatesOf(shuffle->tile(p))[1], coordinatesOf(shuffle->originalTile(to))[1]);
    }

    shuffle->update(1.0 / 3);  // 120 / 3 and 80 / 3 points per tile, truncated
    for (uint64_t own = 0; own < 16; ++own) {
        const CGPoint p{double(own / 4), double(own % 4)};
        const CGSize delta = shuffle->getDelta({p.x, p.y});
        // Tiles are 480 / 4 = 120 by 320 / 4 = 80 points. A width delta of 2 at a third of the way
        // gives trunc(2 / 3 · 120) = 80.
        EXPECT_FLOAT_EQ(shuffle->tile(p).bl.x - shuffle->originalTile(p).bl.x, std::trunc(delta.width / 3 * 120));
        EXPECT_FLOAT_EQ(shuffle->tile(p).tr.y - shuffle->originalTile(p).tr.y, std::trunc(delta.height / 3 * 80));
    }
}

TEST_F(TiledGridEffectTest, TurnOffTilesFollowTheShuffledOrder) {
    CCTurnOffTiles* turnOff = started(CCTurnOffTiles::actionWithDuration(1, {5, 2}, 11));
    const auto& order = turnOff->tilesOrder();
    ASSERT_EQ(order.size(), 10u);
    // In the 5 x 2 grid, tile n is at column n / 2 and row n % 2.
    const auto tileOf = [](uint64_t n) { return CGPoint{double(n / 2), double(n % 2)}; };
    for (ccTime t : {0.0, 0.5, 1.0}) {
        turnOff->update(t);
        for (uint64_t i = 0; i < 10; ++i) {
            // At progress t the first floor(10 · t) tiles in the order are off, so 5 of them at t
            // = 0.5.
            if (i < uint64_t(10 * t))
                EXPECT_TRUE(isOff(turnOff->tile(tileOf(order[i])))) << t << " " << i;
            else
                EXPECT_TRUE(isOriginal(turnOff, tileOf(order[i]))) << t << " " << i;
        }
    }
    CCTurnOffTiles* plain = started(CCTurnOffTiles::actionWithDuration(1, {5, 2}));
    // Without a seed the action uses the same order as shuffling 0 to 9 after ccSrand(0).
    ccSrand(0);
    std::vector<uint64_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    shuffleTileOrder(expected);
    EXPECT_EQ(plain->tilesOrder(), expected);
}

TEST_F(TiledGridEffectTest, FadeOutScoresKeepTheirAnchorTiles) {
    CCFadeOutTRTiles* tr = started(CCFadeOutTRTiles::actionWithDuration(1, {4, 4}));
    tr->update(0);
    // At progress 0 both corner tiles are intact. By 0.01 the bottom-left tile is already off,
    // while the top-right tile is the one kept.
    EXPECT_TRUE(isOriginal(tr, {3, 3}) && isOriginal(tr, {0, 0}));
    tr->update(0.01);
    EXPECT_TRUE(isOff(tr->tile({0, 0})));

    for (ccTime t : {0.5, 1.0}) {
        CCFadeOutBLTiles* bl = started(CCFadeOutBLTiles::actionWithDuration(1, {4, 4}));
        bl->update(t);
        EXPECT_TRUE(isOriginal(bl, {0, 0}));
        CCFadeOutDownTiles* down = started(CCFadeOutDownTiles::actionWithDuration(1, {4, 4}));
        down->update(t);
        // Bottom-left fading keeps tile (0, 0), and downward fading keeps the whole bottom row,
        // both halfway and at the end.
        for (double x : {0, 1, 2, 3}) EXPECT_TRUE(isOriginal(down, {x, 0}));
    }
    CCFadeOutBLTiles* bl = started(CCFadeOutBLTiles::actionWithDuration(1, {4, 4}));
    bl->update(1);
    // At the end of a bottom-left fade, the far corner at (3, 3) is off.
    EXPECT_TRUE(isOff(bl->tile({3, 3})));
}

TEST_F(TiledGridEffectTest, FadeOutTransformsShrinkTheTile) {
    CCFadeOutTRTiles* tr = started(CCFadeOutTRTiles::actionWithDuration(1, {4, 4}));
    tr->transformTile({1, 1}, 0.5f);  // step 120 x 80: 30 and 20 in from each side
    const ccQuad3 q = tr->tile({1, 1}), o = tr->originalTile({1, 1});
    EXPECT_FLOAT_EQ(q.bl.x - o.bl.x, 30);
    EXPECT_FLOAT_EQ(q.bl.y - o.bl.y, 20);
    EXPECT_FLOAT_EQ(q.tr.x - o.tr.x, -30);
    EXPECT_FLOAT_EQ(q.tr.y - o.tr.y, -20);

    CCFadeOutUpTiles* up = started(CCFadeOutUpTiles::actionWithDuration(1, {4, 4}));
    up->transformTile({1, 1}, 0.5f);
    const ccQuad3 u = up->tile({1, 1});
    // The upward fade shrinks the tile only in height: its bottom rises 20, its top drops 20, and
    // x is unchanged.
    EXPECT_FLOAT_EQ(u.br.y - o.br.y, 20);
    EXPECT_FLOAT_EQ(u.tl.y - o.tl.y, -20);
    EXPECT_FLOAT_EQ(u.tl.x, o.tl.x);

    // Row 1 of 4 at t = 0.5 scores (1 / 2)^6.
    up->update(0.5);
    // The shift is 40, half the tile height, times 1 minus the score: 40 · (1 - 1/64) = 39.375.
    EXPECT_FLOAT_EQ(up->tile({2, 1}).bl.y - up->originalTile({2, 1}).bl.y, 40 * (1 - std::pow(0.5f, 6.0f)));
}

TEST_F(TiledGridEffectTest, JumpAndWaveTilesMoveInDepth) {
    CCJumpTiles3D* jump = started(CCJumpTiles3D::actionWithDuration(1, {3, 3}, 1, 10));
    // Halving the amplitude of 10 gives a jump of ±5. Tiles whose x + y is even move up, and tiles
    // where it is odd move down.
    jump->setAmplitudeRate(0.5f);
    jump->update(0.25);
    EXPECT_NEAR(jump->tile({1, 1}).tr.z, 5, 1e-5);
    EXPECT_NEAR(jump->tile({1, 0}).bl.z, -5, 1e-5);

    CCWavesTiles3D* waves = started(CCWavesTiles3D::actionWithDuration(1, {4, 4}, 2, 10));
    waves->update(0);
    const ccQuad3 w = waves->tile({1, 2});  // bottom left (120, 160)
    EXPECT_NEAR(w.tr.z, std::sin(2.8f) * 10, 1e-4);
    // A wave moves all corners of a tile to the same depth and leaves x unchanged.
    EXPECT_FLOAT_EQ(w.bl.z, w.tr.z);
    EXPECT_FLOAT_EQ(w.bl.x, 120);
    Ref<CCWavesTiles3D> copy = Ref<CCWavesTiles3D>::adopt(waves->copy());
    // The copy is given the amplitude of 10 and the default rate of 1, not a rate that was changed
    // by a setter.
    EXPECT_FLOAT_EQ(copy->amplitude(), 10);
    EXPECT_FLOAT_EQ(copy->amplitudeRate(), 1);
}

TEST_F(TiledGridEffectTest, SplitRowsAndColsLeaveByThePixelWindow) {
    useScale(2);  // 960 x 640 pixels
    CCSplitRows* rows = started(CCSplitRows::actionWithDuration(1, 3));
    // Split rows use a grid that is one tile wide, with one row per split.
    EXPECT_EQ(rows->gridSize().width, 1);
    rows->update(1);
    // At the end, each row has moved by the full 960 pixel width, with rows 0 and 2 going left and
    // row 1 going right.
    EXPECT_FLOAT_EQ(rows->tile({0, 0}).bl.x - rows->originalTile({0, 0}).bl.x, -960);
    EXPECT_FLOAT_EQ(rows->tile({0, 1}).tr.x - rows->originalTile({0, 1}).tr.x, 960);
    EXPECT_FLOAT_EQ(rows->tile({0, 2}).tl.x - rows->originalTile({0, 2}).tl.x, -960);

    CCSplitCols* cols = started(CCSplitCols::actionWithDuration(1, 2));
    cols->update(0.5);
    // At half progress, each column has moved half of the 640 pixel height, with column 0 going
    // down and column 1 going up.
    EXPECT_FLOAT_EQ(cols->tile({0, 0}).bl.y - cols->originalTile({0, 0}).bl.y, -320);
    EXPECT_FLOAT_EQ(cols->tile({1, 0}).tr.y - cols->originalTile({1, 0}).tr.y, 320);
}

TEST_F(TiledGridEffectTest, EmptyGridsDoNothing) {
    // Each grid with a zero dimension must get through start and update without failing, and the
    // test asserts nothing more.
    started(CCShuffleTiles::actionWithDuration(1, {0, 3}, 1))->update(0.5);
    started(CCTurnOffTiles::actionWithDuration(1, {3, 0}, 1))->update(0.5);
    started(CCFadeOutTRTiles::actionWithDuration(1, {0, 0}))->update(0.5);
    started(CCSplitRows::actionWithDuration(1, 0))->update(0.5);
}

}  // namespace
