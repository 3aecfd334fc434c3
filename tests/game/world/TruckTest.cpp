/*
 * Tests that the truck model table maps each index to its image, chassis type and rear-light
 * positions, and that out-of-range indices fall back to the first entry. They also check that a
 * built truck has a chassis body with its edge fixtures followed by its rear and front polygons,
 * two wheels on sprung motorised wheel joints, and a hidden rear light. A missing image must build
 * nothing. Each world test picks the device and the saved truck or wheel index on the shared
 * GameState before calling addTruck, because the built truck is checked against the model and
 * shape for that device and index.
 */
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "game/save/GameState.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "game/world/TruckModels.h"
#include "platform/foundation/Folders.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/support/LogCapture.h"

namespace {

using TruckTest = GamePhysicsTest;

// In points. The chassis test expects this start to become (7.5, 5.0) metres, which is 32 points
// per metre: 240 / 32 = 7.5 and 160 / 32 = 5.
constexpr CGPoint kStart{240, 160};

// Inserting each fixture at the front reverses the list, so index 0 is the first fixture created.
// The chassis test relies on this order: edges, then the rear polygon, then the front polygon.
std::vector<b2Fixture*> fixturesInOrder(b2Body* body) {
    // The body lists its fixtures newest first.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
    return fixtures;
}

// Every chassis fixture and both tyres share this filter. In Box2D a shared negative group index
// stops these fixtures from colliding with one another, while the full mask lets them hit
// everything else.
void expectTruckFilter(const b2Fixture* fixture) {
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
}

// Every corner of the outline is a corner of the polygon, and there are no others.
void expectPolygonOf(const b2Fixture* fixture, const MetreOutline& outline) {
    // An ASSERT failure here returns only from this helper, so the calling test goes on to check
    // the next fixture.
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // The corners are matched by search rather than by index, because Box2D's polygon setup may
    // store the hull's vertices in a different order from the outline. The comparison is exact, so
    // it also requires that the coordinates were stored unchanged.
    ASSERT_EQ(polygon->m_count, outline.count);
    for (int i = 0; i < outline.count; ++i) {
        bool found = false;
        for (int k = 0; k < polygon->m_count; ++k)
            found |= polygon->m_vertices[k] == b2Vec2(outline.points[i].x, outline.points[i].y);
        EXPECT_TRUE(found) << "corner " << i;
    }
}

// Indices 2, 5 and 7 are valid but not checked. Index 10, -1, INT_MIN and INT_MAX all expect the
// values for index 0, so any index outside the table falls back to the first model. In every case
// the tablet light is the phone light doubled, for example (18, 50) becomes (36, 100).
TEST(TruckModels, IndicesPickTheirPartsAndAnyOtherIndexPicksTheFirst) {
    struct Case {
        int index;
        const char* image;
        int chassis;
        CGPoint phoneLight, tabletLight;
    };
    const std::vector<Case> cases = {
        {0, "truck.png", 1, {18, 50}, {36, 100}},       {1, "truck2.png", 2, {18, 62}, {36, 124}},
        {3, "truck4.png", 4, {6, 58}, {12, 116}},       {4, "truck5.png", 1, {18, 50}, {36, 100}},
        {6, "truck7.png", 3, {14, 48}, {28, 96}},       {8, "truck9.png", 5, {6, 58}, {12, 116}},
        {9, "truck10.png", 6, {14, 48}, {28, 96}},      {10, "truck.png", 1, {18, 50}, {36, 100}},
        {-1, "truck.png", 1, {18, 50}, {36, 100}},      {INT_MIN, "truck.png", 1, {18, 50}, {36, 100}},
        {INT_MAX, "truck.png", 1, {18, 50}, {36, 100}},
    };
    for (const Case& c : cases) {
        const TruckModel& model = truckModel(c.index);
        EXPECT_STREQ(model.image, c.image) << c.index;
        EXPECT_EQ(model.chassisType, c.chassis) << c.index;
        EXPECT_EQ(model.phoneRearLight, c.phoneLight) << c.index;
        EXPECT_EQ(model.tabletRearLight, c.tabletLight) << c.index;
    }
    // The wheel table is shorter than the truck table: truck 9 has its own image, but wheel 9
    // already falls back to "wheel.png".
    const std::vector<std::pair<int, std::string>> wheels = {
        {0, "wheel.png"}, {1, "wheel2.png"}, {8, "wheel9.png"},
        {9, "wheel.png"}, {-1, "wheel.png"}, {INT_MIN, "wheel.png"},
    };
    for (const auto& [index, image] : wheels) EXPECT_EQ(wheelImage(index), image) << index;
}

TEST(TruckModels, TabletChassisHaveTheirOwnOutlines) {
    // The tablet's type 4 chain has one more edge than the phone's.
    EXPECT_EQ(chassisShape(4, false).edgeChain.count, 4);
    EXPECT_EQ(chassisShape(4, true).edgeChain.count, 5);
    EXPECT_EQ(chassisShape(1, false).rear.points[1].x, -0.80625f);
    EXPECT_EQ(chassisShape(1, true).rear.points[1].x, -1.5125f);
    EXPECT_EQ(chassisShape(6, true).front.points[5].y, 2.934375f);
    // Types outside the known range return the very same object as type 1 on that device, so the
    // fallback is by reference and not a copy.
    EXPECT_EQ(&chassisShape(0, false), &chassisShape(1, false));
    EXPECT_EQ(&chassisShape(7, true), &chassisShape(1, true));
}

// Runs every model on both devices. useDevice and setTruckindex are called again on each pass so
// that each truck is built for that device and index.
TEST_F(TruckTest, EveryTruckBuildsItsChassisOnEachDevice) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        for (int index = 0; index < kTruckModelCount; ++index) {
            SCOPED_TRACE(testing::Message() << (tablet ? "tablet" : "phone") << " truck " << index);
            useDevice(device);
            GameState::sharedInstance()->setTruckindex(index);
            Truck* truck = addTruck(kStart);
            ASSERT_NE(truck, nullptr);
            EXPECT_EQ(truck->tag(), kTruckTag);
            EXPECT_EQ(truck->currenttruck(), index);
            b2Body* chassis = truck->body();
            ASSERT_NE(chassis, nullptr);
            EXPECT_EQ(spriteOf(chassis), truck);
            EXPECT_EQ(chassis->GetType(), b2_dynamicBody);
            EXPECT_EQ(chassis->GetPosition(), b2Vec2(7.5f, 5.0f));
            EXPECT_EQ(chassis->GetAngle(), 0);

            const TruckModel& model = truckModel(index);
            const ChassisShape& shape = chassisShape(model.chassisType, tablet);
            const std::vector<b2Fixture*> fixtures = fixturesInOrder(chassis);
            // A chain of n points gives n - 1 edges. For example, the phone's type 4 chain has 4
            // points, which gives 3 edges plus 2 polygons, 5 fixtures in all.
            const int edges = shape.edgeChain.count - 1;
            ASSERT_EQ(static_cast<int>(fixtures.size()), edges + 2);
            for (int i = 0; i < edges; ++i) {
                ASSERT_EQ(fixtures[i]->GetType(), b2Shape::e_edge);
                const auto* edge = static_cast<const b2EdgeShape*>(fixtures[i]->GetShape());
                // The bed edges are two-sided, so they collide from either side.
                EXPECT_FALSE(edge->m_oneSided);
                EXPECT_EQ(edge->m_vertex1, b2Vec2(shape.edgeChain.points[i].x, shape.edgeChain.points[i].y));
                EXPECT_EQ(edge->m_vertex2, b2Vec2(shape.edgeChain.points[i + 1].x, shape.edgeChain.points[i + 1].y));
            }
            expectPolygonOf(fixtures[edges], shape.rear);
            expectPolygonOf(fixtures[edges + 1], shape.front);
            // Friction, restitution, density and the collision filter are the same on every
            // chassis fixture, whatever its shape.
            for (const b2Fixture* fixture : fixtures) {
                EXPECT_EQ(fixture->GetFriction(), 1.0f);
                EXPECT_EQ(fixture->GetRestitution(), 0.1f);
                EXPECT_EQ(fixture->GetDensity(), 0.1f);
                EXPECT_FALSE(fixture->IsSensor());
                expectTruckFilter(fixture);
            }

            // The rear light is a child of the truck and starts hidden, at the model's position
            // for the current device.
            CCSprite* light = truck->rearLight();
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->parent(), truck);
            EXPECT_FALSE(light->visible());
            EXPECT_EQ(light->position(), tablet ? model.tabletRearLight : model.phoneRearLight);
        }
    }
}

// Wheel index 4 is set before building. The tablet case doubles the phone's offsets, radius and
// motor torque, and uses density 1.0 instead of 0.8.
TEST_F(TruckTest, WheelsHangOnSprungMotorisedJoints) {
    struct Case {
        DeviceProfile device;
        float offsetX, offsetY, radius, density, torque;
    };
    // Wheel images are 36 points wide on a phone and 72 on a tablet.
    for (const Case& c : {Case{DeviceProfile::phone(), 1.25f, -0.8125f, 0.5625f, 0.8f, 50},
                          Case{DeviceProfile::tablet(), 2.5f, -1.625f, 1.125f, 1.0f, 100}}) {
        SCOPED_TRACE(c.torque);
        useDevice(c.device);
        GameState::sharedInstance()->setWheelindex(4);
        Truck* truck = addTruck(kStart);
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->getLeftWheelX(), -c.offsetX);
        EXPECT_EQ(truck->getRightWheelX(), c.offsetX);
        EXPECT_EQ(truck->getLeftWheelY(), c.offsetY);
        EXPECT_EQ(truck->getRightWheelY(), c.offsetY);

        struct Wheel {
            Box2DSprite* sprite;
            b2Body* body;
            int64_t tag;
            float x;
        };
        // Starts from the chassis mass and adds each wheel's mass, so fullMass must equal the
        // chassis plus both wheels.
        float mass = truck->body()->GetMass();
        for (const Wheel& wheel : {Wheel{truck->wheelL(), truck->wheelLBody(), kLeftWheelTag, -c.offsetX},
                                   Wheel{truck->wheelR(), truck->wheelRBody(), kRightWheelTag, c.offsetX}}) {
            ASSERT_NE(wheel.sprite, nullptr);
            EXPECT_EQ(wheel.sprite->tag(), wheel.tag);
            EXPECT_EQ(wheel.sprite->body(), wheel.body);
            EXPECT_EQ(spriteOf(wheel.body), wheel.sprite);
            // Each wheel body starts at its chassis-local offset, moved into the world by the
            // chassis transform.
            EXPECT_EQ(wheel.body->GetPosition(), truck->body()->GetWorldPoint(b2Vec2(wheel.x, c.offsetY)));
            const b2Fixture* tyre = wheel.body->GetFixtureList();
            ASSERT_EQ(tyre->GetType(), b2Shape::e_circle);
            EXPECT_EQ(tyre->GetShape()->m_radius, c.radius);
            EXPECT_EQ(static_cast<const b2CircleShape*>(tyre->GetShape())->m_p, b2Vec2(0.0f, 0.0f));
            EXPECT_EQ(tyre->GetDensity(), c.density);
            EXPECT_EQ(tyre->GetFriction(), 1.0f);
            EXPECT_EQ(tyre->GetRestitution(), 0.1f);
            expectTruckFilter(tyre);
            mass += wheel.body->GetMass();
        }
        EXPECT_EQ(truck->fullMass(), mass);

        int joints = 0;
        // joints is counted in the loop's increment, so the count covers every joint in the world.
        // Each of them must be a wheel joint hung from the chassis.
        for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext(), ++joints) {
            ASSERT_EQ(joint->GetType(), e_wheelJoint);
            auto* spring = static_cast<b2WheelJoint*>(joint);
            EXPECT_EQ(spring->GetBodyA(), truck->body());
            EXPECT_TRUE(spring->IsMotorEnabled());
            EXPECT_EQ(spring->GetMaxMotorTorque(), c.torque);
            EXPECT_EQ(spring->GetMotorSpeed(), 0);
            EXPECT_FALSE(spring->IsLimitEnabled());
            EXPECT_FALSE(spring->GetCollideConnected());
            // The suspension axis is the chassis-local y axis, so the wheels travel up and down
            // relative to the chassis.
            EXPECT_EQ(spring->GetLocalAxisA(), b2Vec2(0.0f, 1.0f));
            float stiffness = 0, damping = 0;
            // Box2D's helper derives the expected stiffness and damping from an 8 Hz frequency, a
            // 0.7 damping ratio and the masses of the two bodies. The joint must hold exactly
            // these values.
            b2LinearStiffness(stiffness, damping, 8.0f, 0.7f, truck->body(), spring->GetBodyB());
            EXPECT_EQ(spring->GetStiffness(), stiffness);
            EXPECT_EQ(spring->GetDamping(), damping);
            // This guards against the equality checks passing trivially with both values at zero.
            EXPECT_GT(stiffness, 0);
        }
        EXPECT_EQ(joints, 2);
    }
}

// A 64-point-wide texture gives a radius of 64 / 2 / 32 = 1 metre. The same rule gives the phone's
// 36-point wheel its radius of 0.5625.
TEST_F(TruckTest, AWheelImage64PointsWideGivesAOneMetreWheel) {
    Truck* truck = addTruck(kStart);
    ASSERT_NE(truck, nullptr);
    Box2DSprite* wide = Box2DSprite::spriteWithFile("wheel.png");
    wide->setTextureRect({{0, 0}, {64, 64}});
    // The returned body is linked back to the sprite it was made for.
    b2Body* wheel = truck->createWheelWithSprite(wide, 0, 0);
    EXPECT_EQ(wheel->GetFixtureList()->GetShape()->m_radius, 1.0f);
    EXPECT_EQ(wide->body(), wheel);
}

// Two passes: an empty bundle, then a bundle holding only truck.png. The second pass fails at the
// wheel image after the truck image has loaded.
TEST_F(TruckTest, AMissingImageBuildsNoTruckAndNothingInTheWorld) {
    const std::string truckImage = bundleDirectory() + "/truck.png";
    // No images at all, then the truck's image without its wheel's.
    for (bool withTruckImage : {false, true}) {
        SCOPED_TRACE(withTruckImage);
        // A new world on each pass, so the body and joint counts reflect only this build attempt.
        newWorld();
        useEmptyBundle();
        if (withTruckImage) std::filesystem::copy_file(truckImage, bundleDirectory() + "/truck.png");
        LogCapture log;
        EXPECT_EQ(Truck::truckWithWorld(world.get(), kStart), nullptr);
        // The log names the first image that could not be found.
        EXPECT_TRUE(log.contains(withTruckImage ? "wheel.png" : "truck.png"));
        // Even when the truck image loaded, a failed build leaves no body or joint in the world.
        EXPECT_EQ(world->GetBodyCount(), 0);
        EXPECT_EQ(world->GetJointCount(), 0);
    }
}

}  // namespace
