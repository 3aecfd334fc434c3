// A hilly test level built through the level's own terrain code, with the
// truck and the goods on it, and the same level played twice from one seed.

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GroundObjects.h"
#include "game/world/PRFilledPolygon.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/TerrainEdges.h"
#include "game/world/Truck.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/TestLevels.h"

namespace {

constexpr int kSecond = 60;

int fixtureCount(const b2Body* body) {
    int count = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) ++count;
    return count;
}

class HillyLevelTest : public LevelSceneTest {
protected:
    int childrenTagged(int64_t tag) const {
        int count = 0;
        for (Object* child : *level->children())
            if (static_cast<CCNode*>(child)->tag() == tag) ++count;
        return count;
    }

    // Plays the hilly level from the seed and an empty step backlog, drops its
    // goods, then holds the accelerator; every body's position and angle
    // after 600 steps.
    std::vector<float> playedFromSeed(uint64_t seed) {
        gameRandom().seed(seed);
        resetPhysicsStepBacklog();
        if (!play(kHillyTestLevel, 35)) return {};
        runFrames(2);  // the first two frames make no step
        runFrames(300);
        keys.accelerator = true;
        runFrames(300);
        keys.accelerator = false;
        std::vector<float> state;
        for (b2Body* body = level->world()->GetBodyList(); body; body = body->GetNext())
            state.insert(state.end(), {body->GetPosition().x, body->GetPosition().y, body->GetAngle()});
        return state;
    }
};

TEST_F(HillyLevelTest, TheTerrainCodeBuildsTheHillsThePitTheSlabAndTheTruckStandsOnThem) {
    gameRandom().seed(11);
    ASSERT_NE(play(kHillyTestLevel, 35), nullptr);
    // Every pair of key points with an end above the ground line has an edge;
    // the pit's stretch at or below it has none.
    const std::vector<EdgeInMetres> edges = terrainEdges(level->hillKeyPoints());
    EXPECT_EQ(fixtureCount(level->terrainBody()), static_cast<int>(edges.size()));
    EXPECT_LT(static_cast<int>(edges.size()), level->hillKeyPoints().count() - 1);
    EXPECT_EQ(fixtureCount(level->moduleBody()), 4);
    EXPECT_EQ(fixtureCount(level->wallBody()), 2);
    ASSERT_NE(level->terrain(), nullptr);
    EXPECT_GT(level->terrain()->areaTrianglePointCount(), 0);
    EXPECT_GT(level->hillVertices().count(), 0);
    EXPECT_EQ(level->hillVertices().count() % 3, 0);
    EXPECT_GT(childrenTagged(kTreeTag), 0);
    EXPECT_GE(level->wayPointsCount(), 4);
    const double width = director->winSize().width;
    for (int i = 0; i < level->wayPointsCount(); ++i) {
        EXPECT_GE(level->getWayPoints()[i].x, (width - 250) / 2);
        EXPECT_LE(level->getWayPoints()[i].x, (width + 250) / 2 + 1e-3);
    }

    runFrames(10 * kSecond);
    EXPECT_EQ(level->totalgoods(), 8);
    EXPECT_TRUE(level->todoGoods().empty());
    Truck* truck = level->truck();
    EXPECT_FALSE(truck->Destroyed());
    EXPECT_TRUE(level->isBodyTouchingTag(level->terrainBody(), kLeftWheelTag) ||
                level->isBodyTouchingTag(level->terrainBody(), kRightWheelTag));
    EXPECT_NEAR(truck->body()->GetAngle(), 0, 0.3);
}

TEST_F(HillyLevelTest, TheSameSeedAndInputsGiveBitIdenticalBodiesAfter600Steps) {
    const std::vector<float> first = playedFromSeed(2024);
    ASSERT_FALSE(first.empty());
    const std::vector<float> second = playedFromSeed(2024);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    const std::vector<float> other = playedFromSeed(2025);
    EXPECT_TRUE(other.size() != first.size() ||
                std::memcmp(first.data(), other.data(), first.size() * sizeof(float)) != 0);
}

}  // namespace
