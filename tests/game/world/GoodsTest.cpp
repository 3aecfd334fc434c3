/*
 * Checks that the goods factory functions build each kind of sprite with a Box2D body: dynamic
 * goods per type, heavy plain goods, static spinning reward sensors and the sloped shelf. They are
 * checked for tag, z-order, fixture shape, density, friction, restitution and filter. The
 * fixture's world, layer, device switch and action stepping set the scene, and ScriptedGameRandom
 * fixes each random draw. This makes rotations and chosen types exact, and lets the tests count
 * how many draws each call makes. It also covers rejected types, missing images, the goods queue's
 * limit of sixteen and the level-based widening of random goods types.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/CCArray.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/support/LogCapture.h"

namespace {

using GoodsTest = GamePhysicsTest;

constexpr CGPoint kAt{100, 200};

// These are Box2D's default filter values, so every fixture made here collides with everything and
// belongs to no group.
void expectWorldFilter(const b2Fixture* fixture) {
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
}

// A body of the sprite, carrying it, at the sprite's place.
void expectBodyOf(Box2DSprite* sprite, b2BodyType type) {
    // ASSERT inside a void helper only returns from this helper, so the calling test goes on after
    // a missing body.
    b2Body* body = sprite->body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(spriteOf(body), sprite);
    EXPECT_EQ(body->GetType(), type);
    // The body's position must be the sprite's point position converted to metres, so the sprite
    // and its body start in the same place.
    EXPECT_EQ(body->GetPosition(), metresFromPoints(sprite->position()));
}

TEST_F(GoodsTest, EachGoodsTypeHasItsShapeAndDensity) {
    enum Shape { Box, Circle, Poly };
    struct Case {
        int type;
        Shape shape;
        float density;
        int phoneCorners, tabletCorners;
    };
    // Types 7 and 8 are the only ones whose polygon has a different corner count on tablet (7 and
    // 5) than on phone (6 and 6).
    const std::vector<Case> cases = {
        {1, Box, 1.5f, 4, 4},     {2, Box, 1.5f, 4, 4},    {3, Circle, 1.25f, 0, 0}, {4, Circle, 1.25f, 0, 0},
        {5, Circle, 1.05f, 0, 0}, {6, Poly, 1.0f, 6, 6},   {7, Poly, 1.1f, 6, 7},    {8, Poly, 1.2f, 6, 5},
        {9, Poly, 1.1f, 5, 5},    {10, Box, 1.2f, 4, 4},   {11, Box, 1.5f, 4, 4},    {12, Poly, 1.0f, 8, 8},
        {13, Poly, 1.0f, 8, 8},   {14, Poly, 0.85f, 8, 8}, {15, Poly, 1.1f, 8, 8},   {16, Box, 1.1f, 4, 4},
        {17, Box, 1.0f, 4, 4},    {18, Box, 1.0f, 4, 4},   {19, Box, 1.0f, 4, 4},    {20, Box, 1.0f, 4, 4},
    };
    ScriptedGameRandom draws({0});
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        useDevice(device);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (tablet ? "tablet" : "phone") << " type " << c.type);
            Box2DSprite* goods = makeGoods(*world, layer, kAt, c.type);
            ASSERT_NE(goods, nullptr);
            EXPECT_EQ(goods->tag(), 9 + c.type);
            EXPECT_EQ(goods->parent(), layer.get());
            EXPECT_EQ(goods->zOrder(), -15);
            EXPECT_EQ(goods->para1(), 0);
            expectBodyOf(goods, b2_dynamicBody);
            const b2Fixture* fixture = goods->body()->GetFixtureList();
            ASSERT_NE(fixture, nullptr);
            EXPECT_EQ(fixture->GetNext(), nullptr);
            EXPECT_EQ(fixture->GetDensity(), c.density);
            EXPECT_EQ(fixture->GetFriction(), 1.0f);
            EXPECT_EQ(fixture->GetRestitution(), 0.02f);
            EXPECT_FALSE(fixture->IsSensor());
            expectWorldFilter(fixture);
            const CGSize size = goods->contentSize();
            // For circles only the radius, half the sprite width in metres, is checked; the
            // polygon checks below do not apply.
            if (c.shape == Circle) {
                ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
                EXPECT_EQ(fixture->GetShape()->m_radius, metresFromPoints(size.width / 2));
                continue;
            }
            ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
            const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
            EXPECT_EQ(polygon->m_count, tablet ? c.tabletCorners : c.phoneCorners);
            // For a box, Box2D lists the corners counter-clockwise from bottom-left, so vertex 2
            // is the top-right corner at half the width and half the height.
            if (c.shape == Box) {
                EXPECT_EQ(polygon->m_vertices[2],
                          b2Vec2(metresFromPoints(size.width / 2), metresFromPoints(size.height / 2)));
            }
        }
    }
}

TEST_F(GoodsTest, GoodsStartTurnedByTheirDrawnDegrees) {
    struct Case {
        uint32_t draw;
        float degrees;
    };
    // The draw is taken modulo 360: 450 gives 90, and 0xFFFFFFFF gives 255 because 360 × 11930464
    // = 4294967040 leaves 255.
    for (const Case& c : {Case{90, 90}, Case{450, 90}, Case{359, 359}, Case{0xFFFFFFFF, 255}}) {
        ScriptedGameRandom draws({c.draw});
        Box2DSprite* goods = makeGoods(*world, layer, kAt, 1);
        ASSERT_NE(goods, nullptr);
        EXPECT_EQ(draws.drawCount(), 1u);
        EXPECT_EQ(goods->rotation(), c.degrees);
        // The sprite turns clockwise in degrees, while the body angle is in radians the other way,
        // so it is degrees times minus pi over 180.
        EXPECT_EQ(goods->body()->GetAngle(), c.degrees * -0.0174532924f);
        EXPECT_EQ(goods->body()->GetPosition(), metresFromPoints(kAt));
    }
    ScriptedGameRandom draws({90});
    // Round goods are turned too: type 3 with a draw of 90 gets about minus pi over 2.
    EXPECT_NEAR(makeGoods(*world, layer, kAt, 3)->body()->GetAngle(), -1.5708, 1e-4);
}

// An unknown type is rejected before any random draw, body or child sprite is made. Each rejected
// goods type writes at least one log line.
TEST_F(GoodsTest, UnknownTypesMakeNothingAndDrawNothing) {
    ScriptedGameRandom draws({7});
    for (int type : {0, -1, 21, 1000}) {
        LogCapture log;
        EXPECT_EQ(makeGoods(*world, layer, kAt, type), nullptr) << type;
        EXPECT_FALSE(log.lines().empty()) << type;
    }
    for (int type : {0, 3, -2}) EXPECT_EQ(makeReward(*world, layer, kAt, type), nullptr) << type;
    EXPECT_EQ(draws.drawCount(), 0u);
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(layer->children() ? layer->children()->count() : 0u, 0u);
}

// Plain goods take no draw and keep angle 0, and their tag is 9, one below the tag of goods type
// 1.
TEST_F(GoodsTest, PlainGoodsAreHeavyUnturnedBlocks) {
    ScriptedGameRandom draws({90});
    Box2DSprite* block = makePlainGoods(*world, layer, kAt);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(draws.drawCount(), 0u);
    EXPECT_EQ(block->tag(), 9);
    EXPECT_EQ(block->zOrder(), -15);
    expectBodyOf(block, b2_dynamicBody);
    EXPECT_EQ(block->body()->GetAngle(), 0);
    const b2Fixture* fixture = block->body()->GetFixtureList();
    EXPECT_EQ(fixture->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(fixture->GetDensity(), 2.5f);
    EXPECT_EQ(fixture->GetFriction(), 0.6f);
    EXPECT_EQ(fixture->GetRestitution(), 0.3f);
    expectWorldFilter(fixture);
}

TEST_F(GoodsTest, RewardsAreStaticSpinningSensors) {
    struct Case {
        int type;
        int64_t tag;
        int32_t coins;
    };
    for (const Case& c : {Case{1, 7, 2}, Case{2, 8, 5}}) {
        SCOPED_TRACE(c.type);
        ScriptedGameRandom draws({400});
        Box2DSprite* reward = makeReward(*world, layer, kAt, c.type);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(draws.drawCount(), 1u);
        EXPECT_EQ(reward->tag(), c.tag);
        EXPECT_EQ(rewardCoinsForTag(reward->tag()), c.coins);
        EXPECT_EQ(reward->zOrder(), -15);
        EXPECT_EQ(reward->position(), kAt);
        expectBodyOf(reward, b2_staticBody);
        const b2Fixture* fixture = reward->body()->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_EQ(fixture->GetShape()->m_radius, metresFromPoints(reward->contentSize().width / 2));
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_EQ(fixture->GetFriction(), 0.2f);
        EXPECT_EQ(fixture->GetRestitution(), 0);
        EXPECT_EQ(fixture->GetDensity(), 1.0f);
        expectWorldFilter(fixture);
        // Turned by the draw, then half a turn every 5 s.
        EXPECT_EQ(reward->rotation(), 40);
        // stepActions takes elapsed seconds. After 2.5 s the reward has turned a quarter turn (40
        // + 90 = 130). After 5 s more it has turned another half turn (130 + 180 = 310).
        stepActions(0);
        stepActions(2.5);
        EXPECT_FLOAT_EQ(reward->rotation(), 130);
        stepActions(5);
        EXPECT_FLOAT_EQ(reward->rotation(), 310);
    }
    EXPECT_EQ(rewardCoinsForTag(9), 0);
}

TEST_F(GoodsTest, TheShelfStandsOnTheFirstKeyPoint) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(device);
        Box2DSprite* shelf = makeShelf(*world, layer, 70);
        ASSERT_NE(shelf, nullptr);
        const CGSize size = shelf->contentSize();
        // The 0.35 factor is a float widened to double, so the expected x equals the code's
        // product exactly rather than one using the double 0.35.
        EXPECT_EQ(shelf->position(), (CGPoint{size.width * static_cast<double>(0.35f), 70 + size.height * 0.5}));
        EXPECT_EQ(shelf->zOrder(), -20);
        expectBodyOf(shelf, b2_staticBody);
        const b2Fixture* fixture = shelf->body()->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        const auto* plank = static_cast<const b2PolygonShape*>(fixture->GetShape());
        ASSERT_EQ(plank->m_count, 4);
        EXPECT_EQ(fixture->GetFriction(), 0.01f);
        EXPECT_EQ(fixture->GetRestitution(), 0.6f);
        EXPECT_EQ(fixture->GetDensity(), 4.0f);
        expectWorldFilter(fixture);
        // The plank slopes down toward +x: its highest corner is its leftmost top one.
        const b2Vec2* top = std::max_element(plank->m_vertices, plank->m_vertices + 4,
                                             [](const b2Vec2& a, const b2Vec2& b) { return a.y < b.y; });
        // The highest vertex has a negative x in the body frame, so the plank's top left end is
        // its high end.
        EXPECT_EQ(*top, tablet ? b2Vec2(-4.771875f, 5.24375f) : b2Vec2(-2.375f, 2.621875f));
        // Goods drop above its high end.
        EXPECT_EQ(shelfDropPoint(shelf->position().y, tablet),
                  (CGPoint{size.width * static_cast<double>(0.05f), shelf->position().y + size.height * 0.5}));
    }
}

// With an empty bundle every maker returns null and logs the image it could not load. No body is
// left in the world.
TEST_F(GoodsTest, MissingImagesMakeNothing) {
    useEmptyBundle();
    ScriptedGameRandom draws({0});
    LogCapture log;
    EXPECT_EQ(makeGoods(*world, layer, kAt, 1), nullptr);
    EXPECT_EQ(makePlainGoods(*world, layer, kAt), nullptr);
    EXPECT_EQ(makeReward(*world, layer, kAt, 1), nullptr);
    EXPECT_EQ(makeShelf(*world, layer, 0), nullptr);
    EXPECT_TRUE(log.contains("goods1.png"));
    EXPECT_TRUE(log.contains("shelf.png"));
    EXPECT_EQ(world->GetBodyCount(), 0);
}

// Eighteen adds with types 1 to 18 keep only the first sixteen, so the last queued type is 16. The
// two rejected adds together produce a single log line.
TEST_F(GoodsTest, TheQueueStopsAtSixteenWithOneLogLine) {
    GoodsQueue queue;
    LogCapture log;
    for (int i = 0; i < 18; ++i) queue.addGoods(1 + i % 20);
    EXPECT_EQ(queue.todoGoodsCount(), 16);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(queue.last(), 16);
}

// The type limit is 5 up to level 10 and grows by 5 for each further ten levels: 11 gives 10, 21
// gives 15 and 31 gives 20. Levels 41 and 60 would pass VGT_TYPES_N, so they are held at 20 with
// one log line. Level 0 still gives 5, while -9 and -30 give a limit of 1.
TEST_F(GoodsTest, RandomGoodsWidenTheirTypesEveryTenLevels) {
    struct Case {
        int level;
        uint32_t limit;
        bool logged;
    };
    const std::vector<Case> cases = {
        {1, 5, false},   {10, 5, false}, {11, 10, false}, {20, 10, false}, {21, 15, false}, {31, 20, false},
        {40, 20, false}, {41, 20, true}, {60, 20, true},  {0, 5, false},   {-9, 1, false},  {-30, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameManager::sharedGameManager()->setLevel(c.level);
        // The smallest and largest draws, and one just past the limit.
        ScriptedGameRandom draws({0, c.limit - 1, c.limit, 0xFFFFFFFF});
        GoodsQueue queue;
        LogCapture log;
        addGoodsRand(queue, 4, GameManager::sharedGameManager()->level());
        EXPECT_EQ(log.contains("randLimited exceeds VGT_TYPES_N"), c.logged);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
        ASSERT_EQ(queue.todoGoodsCount(), 4);
        EXPECT_EQ(queue.type(0), 1);
        EXPECT_EQ(queue.type(1), static_cast<int32_t>(c.limit));
        EXPECT_EQ(queue.type(2), 1);
        EXPECT_EQ(queue.type(3), static_cast<int32_t>(0xFFFFFFFFu % c.limit) + 1);
    }
}

// A count of zero or below takes no draw and queues nothing, yet level 45 is still checked against
// the type range and logged.
TEST_F(GoodsTest, NoRandomGoodsForACountBelowOneButTheLevelIsStillChecked) {
    GameManager::sharedGameManager()->setLevel(45);
    ScriptedGameRandom draws({3});
    for (int count : {0, -1, -1000}) {
        GoodsQueue queue;
        LogCapture log;
        addGoodsRand(queue, count, GameManager::sharedGameManager()->level());
        EXPECT_EQ(queue.todoGoodsCount(), 0);
        EXPECT_TRUE(log.contains("randLimited exceeds VGT_TYPES_N"));
    }
    EXPECT_EQ(draws.drawCount(), 0u);
}

}  // namespace
