/*
 * Drives a truck over flat ground and checks two things: goods dropped into its bed ride along,
 * and it drives through a reward without moving it. Bodies are stepped one frame at a time at 60
 * frames a second. Contacts are seen through a listener installed on the world for the test.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsRecord.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/game/world/ScriptedGameRandom.h"

namespace {

using CargoDrivingTest = GamePhysicsTest;

constexpr float kGroundY = 2.0f;
constexpr int kOneSecond = 60;
// The ground line is kGroundY metres at 32 points a metre; the truck starts 80 points above it.
constexpr CGPoint kStart{240, kGroundY * 32 + 80};

// The pairs of bodies whose contacts began, as a level records them.
class BegunContacts : public b2ContactListener {
public:
    // Stores the two bodies in fixture order. began() accepts either order, so a test need not
    // know which fixture was A.
    void BeginContact(b2Contact* contact) override {
        pairs.emplace_back(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody());
    }
    bool began(const b2Body* a, const b2Body* b) const {
        for (const auto& [x, y] : pairs)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    }
    std::vector<std::pair<const b2Body*, const b2Body*>> pairs;
};

TEST_F(CargoDrivingTest, GoodsDroppedIntoTheBedStayOnOverAFlatDrive) {
    b2Body* ground = addFlatGround(kGroundY);
    Truck* truck = addTruck(kStart);
    ASSERT_NE(truck, nullptr);
    steps(2 * kOneSecond);
    GoodsRecord record;
    ScriptedGameRandom turns({0, 45, 300});
    // A box, a ball and an eight-cornered one, one a second, into the bed behind the cab.
    for (int type : {1, 3, 12}) {
        // The drop point is worked out again for each goods from the truck's current pose, 1 m
        // behind and 2 m above its body origin, so it follows the truck as it settles.
        const CGPoint bed = pointsFromMetres(truck->body()->GetWorldPoint(b2Vec2(-1.0f, 2.0f)));
        Box2DSprite* goods = makeGoods(*world, layer, bed, type);
        ASSERT_NE(goods, nullptr);
        record.add(goods->body(), type);
        steps(kOneSecond);
    }
    steps(2 * kOneSecond);
    const float startX = truck->body()->GetPosition().x;
    for (int frame = 0; frame < 8 * kOneSecond; ++frame) {
        // A negative motor speed drives the truck towards +x, as the check after the loop expects.
        truck->setMotorSpeed(-b2_pi);
        step();
        truck->updateStateWithDeltaTime(1.0 / 60);
    }
    EXPECT_GT(truck->body()->GetPosition().x, startX + 10);
    EXPECT_FALSE(truck->Destroyed());
    // Each goods must end inside a box in the truck's own frame, -2.3 to 0.8 m along and -0.5 to
    // 1.5 m up, and must not touch the ground.
    for (int i = 0; i < record.totalgoods(); ++i) {
        b2Body* goods = record.body(i);
        const b2Vec2 onTruck = truck->body()->GetLocalPoint(goods->GetPosition());
        SCOPED_TRACE(testing::Message() << "goods " << i << " at " << onTruck.x << ", " << onTruck.y);
        EXPECT_FALSE(touches(goods, ground));
        EXPECT_GT(onTruck.x, -2.3f);
        EXPECT_LT(onTruck.x, 0.8f);
        EXPECT_GT(onTruck.y, -0.5f);
        EXPECT_LT(onTruck.y, 1.5f);
    }
}

TEST_F(CargoDrivingTest, TheTruckPassesThroughAReward) {
    BegunContacts contacts;
    world->SetContactListener(&contacts);
    addFlatGround(kGroundY);
    Truck* truck = addTruck(kStart);
    ASSERT_NE(truck, nullptr);
    steps(kOneSecond);
    // At wheel height, 8 m ahead.
    const CGPoint at{kStart.x + 8 * 32, kGroundY * 32 + 20};
    ScriptedGameRandom turn({0});
    Box2DSprite* reward = makeReward(*world, layer, at, 2);
    ASSERT_NE(reward, nullptr);
    // Stops after six seconds or once the truck is 6 m past the reward, whichever comes first.
    for (int frame = 0; frame < 6 * kOneSecond && truck->body()->GetPosition().x < metresFromPoints(at.x) + 6;
         ++frame) {
        truck->setMotorSpeed(-2 * b2_pi);
        step();
    }
    EXPECT_GT(truck->body()->GetPosition().x, metresFromPoints(at.x) + 6);
    EXPECT_TRUE(contacts.began(reward->body(), truck->wheelRBody()));
    EXPECT_TRUE(contacts.began(reward->body(), truck->wheelLBody()));
    // Both the body and the sprite keep their exact place, so the wheels passed through the reward
    // rather than pushing it.
    EXPECT_EQ(reward->body()->GetPosition(), metresFromPoints(at));
    EXPECT_EQ(reward->position(), at);
    // The listener is a local of this test, so it is detached before it goes out of scope.
    world->SetContactListener(nullptr);
}

}  // namespace
