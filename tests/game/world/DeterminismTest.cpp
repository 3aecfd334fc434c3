#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/services/GameManager.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsCargo.h"
#include "game/world/Truck.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

class DeterminismTest : public GamePhysicsTest {
protected:
    // Builds a level-like world from the seed (hills, shelf, truck, nine random
    // goods dropping one a second) and drives it for 600 steps with fixed
    // inputs; answers every body's position and angle, in the world's order.
    std::vector<float> driveWithSeed(uint64_t seed) {
        newWorld();
        gameRandom().seed(seed);
        GameManager::sharedGameManager()->setLevel(35);
        addGround({{-20, 2}, {12, 2}, {20, 3}, {28, 2.5f}, {40, 4}, {60, 4}, {80, 2}, {300, 2}});
        Box2DSprite* shelf = makeShelf(*world, layer, 64);
        Truck* truck = addTruck({120, 144});
        if (!shelf || !truck) return {};
        GoodsQueue queue;
        GoodsRecord record;
        addGoodsRand(queue, 9, GameManager::sharedGameManager()->level());
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % 60 == 0) createGoods(queue, record, *world, layer, shelf);
            truck->setMotorSpeed(frame < 300 ? 0.0f : -0.02f * static_cast<float>(frame - 300));
            step();
            truck->updateStateWithDeltaTime(1.0 / 60);
        }
        EXPECT_EQ(record.totalgoods(), 9);
        std::vector<float> state;
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
            state.insert(state.end(), {body->GetPosition().x, body->GetPosition().y, body->GetAngle()});
        return state;
    }
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(DeterminismTest, TheSameGroundSeedAndInputsGiveBitIdenticalBodies) {
    const std::vector<float> first = driveWithSeed(2024);
    ASSERT_EQ(first.size(), 3u * (1 + 1 + 3 + 9));  // ground, shelf, truck and wheels, goods
    EXPECT_TRUE(sameBits(first, driveWithSeed(2024)));
    // Another seed draws other goods and turns: another outcome.
    EXPECT_FALSE(sameBits(first, driveWithSeed(2025)));
}

}  // namespace
