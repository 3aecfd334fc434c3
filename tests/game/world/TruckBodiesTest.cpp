/*
 * Checks that TruckBodies built straight from a model's chassis type and the tablet flag reproduce
 * the Truck built with its images. For every truck model on both phone and tablet, the full mass
 * must match and so must every frame's chassis and wheel positions over 90 driven frames, compared
 * with exact equality. Each comparison runs the imaged truck in one world, then the bare bodies in
 * a new world with the same flat ground. A second test checks the wreck: it fires once, removes
 * every joint, zeroes the motor and keeps the three bodies.
 */
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/save/GameState.h"
#include "game/world/Truck.h"
#include "game/world/TruckBodies.h"
#include "game/world/TruckModels.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

constexpr CGPoint kStart{240, 160};

class TruckBodiesTest : public GamePhysicsTest {
protected:
    // Where the chassis and both wheels are, frame by frame, driving forward.
    std::vector<b2Vec2> drive(TruckBodies& truck) {
        std::vector<b2Vec2> trace;
        // A negative speed drives forward, as in the driving tests. Setting it once before the
        // loop gives both runs the same input.
        truck.setMotorSpeed(-6);
        for (int frame = 0; frame < 90; ++frame) {
            step();
            // Each frame appends the chassis, the left wheel and the right wheel, in that order,
            // giving 270 entries in all.
            for (const b2Body* part : {truck.chassis(), truck.leftWheel(), truck.rightWheel()})
                trace.push_back(part->GetPosition());
        }
        return trace;
    }
};

}  // namespace

// The bodies built from the tables alone move exactly as the truck built from its images.
TEST_F(TruckBodiesTest, TheBodiesAloneDriveBitForBitAsTheImagedTruck) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        for (int index = 0; index < kTruckModelCount; ++index) {
            SCOPED_TRACE(testing::Message() << (tablet ? "tablet" : "phone") << " truck " << index);
            useDevice(device);
            GameState::sharedInstance()->setTruckindex(index);
            addFlatGround(2);
            Truck* imaged = addTruck(kStart);
            ASSERT_NE(imaged, nullptr);
            const float imagedMass = imaged->fullMass();
            const std::vector<b2Vec2> expected = drive(imaged->bodies());

            // The imaged truck's world is replaced so the bare bodies meet only the same two-metre
            // flat ground.
            newWorld();
            addFlatGround(2);
            TruckBodies bare;
            bare.build(*world, kStart, truckModel(index).chassisType, tablet);
            EXPECT_EQ(bare.fullMass(), imagedMass);
            // Positions and masses are compared with exact equality, so any difference in how the
            // bodies are built shows up.
            EXPECT_EQ(drive(bare), expected);
        }
    }
}

TEST_F(TruckBodiesTest, TheWreckBreaksTheJointsOnceAndStopsTheMotor) {
    TruckBodies truck;
    truck.build(*world, kStart, 1, false);
    truck.setMotorSpeed(-4);
    // testWreck(0) does not wreck the truck and leaves the motor speed as set.
    EXPECT_FALSE(truck.testWreck(0));
    EXPECT_EQ(truck.motorSpeed(), -4);

    EXPECT_TRUE(truck.testWreck(-0.5));
    EXPECT_TRUE(truck.wrecked());
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_EQ(truck.motorSpeed(), 0);
    // A second call after the wreck returns false, so the wreck is reported only once.
    EXPECT_FALSE(truck.testWreck(-0.5));
    truck.setMotorSpeed(-4);
    // Setting the motor after the joints are gone still runs, and the wreck destroys no body,
    // leaving three.
    EXPECT_EQ(world->GetBodyCount(), 3);
}
