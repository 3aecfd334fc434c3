// Trees, signs and rewards along the ground and over the modules: which draw
// of the game's random source decides what, where each lands, and the fixed
// signs' places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/GroundObjects.h"
#include "tests/game/world/ScriptedGameRandom.h"

namespace {

constexpr int kPhoneStep = 32;

BoundedTable<CGPoint> keyPointsOf(const std::vector<CGPoint>& points) {
    BoundedTable<CGPoint> table("key points", 1000);
    for (const CGPoint& point : points) table.append(point);
    return table;
}

GroundObject reward(int type, CGPoint at) { return {GroundObjectKind::Reward, type, at, 0}; }
GroundObject tree(int number, CGPoint at, int z) { return {GroundObjectKind::Tree, number, at, z}; }
GroundObject sign(int number, CGPoint at) { return {GroundObjectKind::Sign, number, at, -20}; }

}  // namespace

TEST(GroundObjectsTest, EachGroundPointDrawsHeightRewardsTreeAndSignInOrder) {
    // One pair 96 points long: ground points at x = 0, 32 and 64.
    const BoundedTable<CGPoint> keyPoints = keyPointsOf({{0, 100}, {96, 100}});
    ScriptedGameRandom random({
        // x = 0: height 16, 2-coin reward, tree 6 at z -20, sign 3.
        0, 17, 1, 5, 3, 129, 2,
        // x = 32: height 48, no 2-coin, 5-coin (1 in 120 at level 1), no tree, no sign.
        2, 0, 121, 0, 0,
        // x = 64: height 32, no reward, tree 24 at z -5, sign 5.
        1, 0, 0, 17, 23, 4, 1, 9,
    });
    const std::vector<GroundObject> placed = groundObjectPlacements(keyPoints, kPhoneStep, 1);
    EXPECT_EQ(random.drawCount(), 7u + 5u + 8u);
    const std::vector<GroundObject> expected{
        reward(1, {32, 116}), tree(6, {0, 100}, -20),   sign(3, {0, 100}),
        reward(2, {64, 148}), tree(24, {64, 100}, -5),  sign(5, {64, 100}),
    };
    EXPECT_EQ(placed, expected);
}

TEST(GroundObjectsTest, TheBigRewardGetsRarerWithTheLevel) {
    const BoundedTable<CGPoint> keyPoints = keyPointsOf({{0, 100}, {32, 100}});
    struct Case {
        int level;
        uint32_t draw;
        bool placed;
    };
    const std::vector<Case> cases{
        {1, 121, true}, {1, 81, false}, {60, 81, true}, {60, 121, false}, {30, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", draw " + std::to_string(c.draw));
        ScriptedGameRandom random({0, 0, c.draw, 0, 0});
        EXPECT_EQ(groundObjectPlacements(keyPoints, kPhoneStep, c.level).size(), c.placed ? 1u : 0u);
    }
}

TEST(GroundObjectsTest, OnlyRisingOrLevelPairsAboveTheGroundAtLeastOneStepLongGetGroundPoints) {
    struct Case {
        std::string name;
        std::vector<CGPoint> keyPoints;
        size_t groundPoints;
    };
    const std::vector<Case> cases{
        {"open pit", {{0, 0}, {100, -0.0}}, 0},
        {"one end above the ground", {{0, 0}, {100, 10}}, 3},
        {"running left", {{100, 50}, {0, 50}}, 0},
        {"vertical", {{100, 50}, {100, 90}}, 0},
        {"shorter than a step", {{0, 50}, {31.9, 50}}, 0},
        {"a tablet step on a phone pair", {{0, 50}, {64, 50}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws that place nothing: five per ground point.
        ScriptedGameRandom random({0});
        EXPECT_TRUE(groundObjectPlacements(keyPointsOf(c.keyPoints), kPhoneStep, 1).empty());
        EXPECT_EQ(random.drawCount(), 5 * c.groundPoints);
    }
}

TEST(GroundObjectsTest, GroundPointsStepEvenlyAndTabletsUseTheLargerStep) {
    const BoundedTable<CGPoint> keyPoints = keyPointsOf({{0, 100}, {200, 150}});
    // Every ground point gets a 2-coin reward, one step right and 1.5 steps up.
    ScriptedGameRandom random({2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0});
    const std::vector<GroundObject> placed = groundObjectPlacements(keyPoints, 64, 1);
    ASSERT_EQ(placed.size(), 3u);  // trunc(200 / 64)
    const double stepX = static_cast<float>(200.0 / 3);
    const double stepY = static_cast<float>(50.0 / 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(placed[j], reward(1, {j * stepX + 64, 100 + j * stepY + 96})) << j;
    }
}

TEST(GroundObjectsTest, ModuleEdgesRunningRightGetATreeThenARewardOverTheirMiddle) {
    // Clockwise box: its top edge runs right over 128 points, its bottom runs left.
    ModuleShape module;
    module.outline = {{0, 0}, {0, 64}, {128, 64}, {128, 0}};
    for (size_t k = 0; k < 4; ++k) {
        const CGPoint a = module.outline[k];
        const CGPoint b = module.outline[(k + 1) % 4];
        module.edges.push_back({{float(a.x / 32), float(a.y / 32)}, {float(b.x / 32), float(b.y / 32)}});
    }
    // Tree test, tree number (8 + 3), z (odd: -20), height (48), 2-coin test fails, 5-coin test passes.
    ScriptedGameRandom random({1, 3, 1, 2, 0, 121});
    const std::vector<GroundObject> placed = moduleObjectPlacements(module, kPhoneStep, 1);
    EXPECT_EQ(random.drawCount(), 6u);
    EXPECT_EQ(placed, (std::vector<GroundObject>{tree(11, {64, 64}, -20), reward(2, {64, 112})}));
}

TEST(GroundObjectsTest, TheFixedSignsStandAtTheStartAndTheEnd) {
    const BoundedTable<CGPoint> keyPoints = keyPointsOf({{0, 70}, {500, 90}, {1200, 110}});
    const FixedSignPlaces places = fixedSignPlaces(keyPoints, 1200, 480);
    EXPECT_EQ(places.go, (CGPoint{0.43 * 480, 70}));
    EXPECT_EQ(places.destination, (CGPoint{1200, 110}));
    EXPECT_EQ(places.stopFor(40), (CGPoint{1100, 110}));
}
