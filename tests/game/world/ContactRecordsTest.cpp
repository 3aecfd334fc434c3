// The level's contact records: a fixed array of 2048, drained once a frame,
// and never naming a body that has been destroyed.

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/screens/level/mainSceneLayer.h"
#include "game/world/ContactListener.h"
#include "game/world/LevelPhysics.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"
#include "tests/support/LogCapture.h"

namespace {

// Adds one body with one fixture. Gravity scale 0 keeps it where it is put, so contacts come only
// from how bodies overlap at the start.
b2Body* addBody(b2World& world, b2BodyType type, b2Vec2 at, const b2Shape& shape, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    def.gravityScale = 0;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
    return body;
}

// True when the fixture on either side of the record belongs to the body.
bool names(const ContactPoint& record, const b2Body* body) {
    return record.fixtureA->GetBody() == body || record.fixtureB->GetBody() == body;
}

TEST(ContactRecordsTest, ADestroyedBodyTakesItsRecordsWithItAndTheOthersKeepTheirOrder) {
    LevelPhysics physics;
    b2World& world = physics.world();
    b2PolygonShape floor;
    floor.SetAsBox(10, 1);
    addBody(world, b2_staticBody, {0, 0}, floor);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    std::vector<b2Body*> boxes;
    // Each box's bottom is at y = 0.7, below the floor's top at y = 1, and the boxes are 4 m
    // apart. So each begins one contact with the floor in the first step and none with another
    // box: three records.
    for (float x : {-4.0f, 0.0f, 4.0f}) boxes.push_back(addBody(world, b2_dynamicBody, {x, 1.2f}, box));
    physics.step();
    ContactListener& contacts = physics.contacts();
    ASSERT_EQ(contacts.count(), 3);
    std::vector<const b2Body*> before;
    // Notes which box each record names, in record order, so the order after a removal can be
    // compared.
    for (const ContactPoint& record : contacts.records())
        before.push_back(names(record, boxes[0]) ? boxes[0] : names(record, boxes[1]) ? boxes[1] : boxes[2]);

    physics.destroyBody(boxes[1]);
    ASSERT_EQ(contacts.count(), 2);
    std::erase(before, boxes[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(names(contacts.records()[i], before[i])) << "record " << i;
        EXPECT_NE(contacts.records()[i].fixtureA->GetBody(), nullptr);
    }
    // A null body removes nothing.
    physics.destroyBody(nullptr);
    EXPECT_EQ(contacts.count(), 2);
    contacts.drain();
    EXPECT_EQ(contacts.count(), 0);
}

using LevelContactsTest = LevelSceneTest;

TEST_F(LevelContactsTest, ThreeThousandContactsInOneStepKeep2048AndTheRestAreDroppedWithOneLogLine) {
    ScriptedGameRandom noDecorations({0});
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    runFrames(60);
    // Small sensors along the ground line, apart from one another: each
    // begins a contact with the terrain in the next step.
    b2World& world = *level->world();
    // The second hill key point's height divided by 32 gives the ground line in metres.
    const float groundLine = static_cast<float>(level->hillKeyPoints()[1].y / 32);
    b2CircleShape dot;
    dot.m_radius = 0.008f;
    // Dots of radius 0.008 m placed every 0.02 m leave 0.004 m between neighbours, so they never
    // touch one another. The 3000 dots span x = 5 to 64.98 m.
    for (int i = 0; i < 3000; ++i)
        addBody(world, b2_dynamicBody, {5.0f + 0.02f * static_cast<float>(i), groundLine}, dot, true);

    ContactListener& contacts = level->physics()->contacts();
    ASSERT_TRUE(runUntil([&] { return contacts.count() > 0; }, 5));
    // Only kCapacity records are kept; the dropped counter holds at least the 952 (3000 - 2048)
    // past it.
    EXPECT_EQ(contacts.count(), ContactListener::kCapacity);
    EXPECT_GE(contacts.dropped(), 3000 - ContactListener::kCapacity);

    LogCapture log;
    // The next frame reports the overflow in exactly one log line containing "dropped" and sets
    // the dropped counter back to zero.
    runFrames(1);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("dropped") != std::string::npos; }),
              1);
    EXPECT_EQ(contacts.dropped(), 0);
    runFrames(60);
    // Sixty more frames with the dots still in place must not make the level exit.
    EXPECT_FALSE(level->exited());
}

}  // namespace
