#pragma once
// The player's truck as rigid bodies alone: a chassis, two wheels on sprung,
// motorised wheel joints, and the wreck that breaks the joints. Sizes come
// from the truck and wheel tables, so the bodies need no image.
//
// The world owns the bodies and joints; the truck never destroys a body, only
// its wheel joints when it is wrecked. Wrecked is final: the wheels then roll free.

#include "game/world/PhysicsUnits.h"
#include "platform/foundation/Geometry.h"

class b2Body;
class b2World;
class b2WheelJoint;

// Whether a chassis angle (radians, unwrapped) wrecks the truck: its whole
// part, truncated toward zero, exceeds pi/2 in size, so from |angle| >= 2.0.
// A NaN angle does not; any other angle beyond the int range does.
bool isWreckAngle(float radians);

class TruckBodies {
public:
    // Where the bodies go and which device's values they take.
    void begin(b2World& world, bool tablet);
    // The whole truck: the chassis of the type (1..6) at the location (points),
    // both wheels from the wheel table and their joints.
    void build(b2World& world, CGPoint location, int chassisType, bool tablet);

    // Construction steps.
    b2Body* createChassis(CGPoint location, int chassisType);
    void createWheels();
    // A wheel of the diameter (points) at the offset in the chassis frame.
    b2Body* createWheel(double diameter, MetrePoint offset);
    void createWheelJoints();

    b2Body* chassis() const { return chassis_; }
    b2Body* leftWheel() const { return leftWheel_; }
    b2Body* rightWheel() const { return rightWheel_; }

    // Radians per second for both wheel motors (negative drives forward); only
    // joints that still exist take it.
    void setMotorSpeed(float speed);
    // The left motor's speed; 0 once wrecked.
    float motorSpeed() const;
    // Zeroes the linear velocity of the chassis and both wheels.
    void stop();
    // Kilograms of the chassis and both wheels.
    float fullMass() const;

    bool wrecked() const { return leftJoint_ == nullptr; }
    // The wreck test: the chassis turned over (isWreckAngle) or the truck's
    // height (points) below 0 wrecks it. True only on the test that wrecks it.
    bool testWreck(double height);

private:
    b2WheelJoint* createWheelJointTo(b2Body* wheel);

    b2World* world_ = nullptr;  // not owned
    bool tablet_ = false;
    b2Body* chassis_ = nullptr;  // owned by the world
    b2Body* leftWheel_ = nullptr;
    b2Body* rightWheel_ = nullptr;
    b2WheelJoint* leftJoint_ = nullptr;  // owned by the world; null once destroyed
    b2WheelJoint* rightJoint_ = nullptr;
};
