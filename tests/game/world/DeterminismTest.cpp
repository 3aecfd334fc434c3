#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/rules/LevelRules.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsQueue.h"
#include "game/world/LevelPhysics.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TerrainBodies.h"
#include "game/world/TruckBodies.h"
#include "game/world/TruckModels.h"

namespace {

constexpr int64_t kLevel = 35;
constexpr double kShelfGround = 64;

// Builds a level-like world of bodies alone in the rules' world from the seed
// (hills, shelf, truck, nine random goods dropping one a second) and drives it
// for 600 steps with fixed inputs; answers every body's position and angle,
// in the world's order.
std::vector<float> driveWithSeed(uint64_t seed) {
    gameRandom().seed(seed);
    LevelRules rules;
    BoundedTable<CGPoint> hills{"hills", 8};
    for (const CGPoint metres : {CGPoint{-20, 2}, CGPoint{12, 2}, CGPoint{20, 3}, CGPoint{28, 2.5}, CGPoint{40, 4},
                                 CGPoint{60, 4}, CGPoint{80, 2}, CGPoint{300, 2}})
        hills.append({metres.x * kPointsPerMetre, metres.y * kPointsPerMetre});
    rules.terrain().rebuildTerrain(hills);
    b2World& world = rules.world();
    createShelfBody(world, kShelfGround, false);
    TruckBodies truck;
    truck.build(world, {120, 144}, truckModel(0).chassisType, false);
    GoodsQueue queue;
    addGoodsRand(queue, 9, kLevel);
    const CGPoint drop = shelfDropPoint(shelfPlace(kShelfGround, false).y, false);
    int made = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 60 == 0 && !queue.empty()) {
            const int type = queue.last();
            queue.removeLast();
            if (createGoodsBody(world, drop, type, gameRandomDegrees(), false)) ++made;
        }
        truck.setMotorSpeed(frame < 300 ? 0.0f : -0.02f * static_cast<float>(frame - 300));
        rules.physics().step();
        truck.testWreck(pointsFromMetres(truck.chassis()->GetPosition().y));
    }
    EXPECT_EQ(made, 9);
    std::vector<float> state;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        state.insert(state.end(), {body->GetPosition().x, body->GetPosition().y, body->GetAngle()});
    return state;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DeterminismTest, TheSameGroundSeedAndInputsGiveBitIdenticalBodies) {
    const std::vector<float> first = driveWithSeed(2024);
    ASSERT_EQ(first.size(), 3u * (1 + 1 + 3 + 9));  // terrain, shelf, truck and wheels, goods
    EXPECT_TRUE(sameBits(first, driveWithSeed(2024)));
    // Another seed draws other goods and turns: another outcome.
    EXPECT_FALSE(sameBits(first, driveWithSeed(2025)));
}

}  // namespace
