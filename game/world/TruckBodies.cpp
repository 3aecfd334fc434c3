/*
 * Creates the truck's chassis, wheels and sprung wheel joints in a Box2D world from the model
 * tables, drives the joints' motors and detects the wreck, which destroys the joints. begin must
 * run first to set the world and the device kind. createChassis, createWheels and
 * createWheelJoints then follow in that order, as build runs them, because wheels are placed in
 * the chassis frame and the joints' springs need both bodies' masses. The left joint pointer
 * serves as the wreck flag.
 */
#include "game/world/TruckBodies.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdlib>

#include "game/world/PhysicsConventions.h"
#include "game/world/TruckModels.h"

namespace {

constexpr FixtureValues kChassisFixture{.friction = 1.0f, .restitution = 0.1f, .density = 0.1f};
// The wheel springs: frequency (Hz) and damping ratio.
constexpr float kSpringHz = 8.0f;
constexpr float kSpringZeta = 0.7f;
constexpr float kHalfPi = 1.57079637f;
// The smallest float beyond the int range.
constexpr float kIntRangeEnd = 2147483648.0f;

}  // namespace

bool isWreckAngle(float radians) {
    if (std::isnan(radians)) return false;
    // A float of 2^31 or more in size cannot be converted to int, so such angles, infinities
    // included, wreck without the conversion.
    if (!(std::fabs(radians) < kIntRangeEnd)) return true;
    const int whole = static_cast<int>(radians);
    // Truncation toward zero: 1.9 gives 1, not a wreck; -2.3 gives -2, whose size 2 exceeds pi/2,
    // so a wreck.
    return static_cast<float>(std::abs(whole)) > kHalfPi;
}

void TruckBodies::begin(b2World& world, bool tablet) {
    world_ = &world;
    tablet_ = tablet;
}

void TruckBodies::build(b2World& world, CGPoint location, int chassisType, bool tablet) {
    begin(world, tablet);
    createChassis(location, chassisType);
    createWheels();
    createWheelJoints();
}

b2Body* TruckBodies::createChassis(CGPoint location, int chassisType) {
    // The location is turned from points into metres.
    chassis_ = createSpriteBody(*world_, b2_dynamicBody, metresFromPoints(location), nullptr);
    const ChassisShape& shape = chassisShape(chassisType, tablet_);
    addEdgeChainFixtures(chassis_, shape.edgeChain, kChassisFixture, FixtureOwner::Truck);
    addPolygonFixture(chassis_, shape.rear, kChassisFixture, FixtureOwner::Truck);
    addPolygonFixture(chassis_, shape.front, kChassisFixture, FixtureOwner::Truck);
    return chassis_;
}

void TruckBodies::createWheels() {
    const WheelSetup& setup = wheelSetup(tablet_);
    leftWheel_ = createWheel(setup.diameter, setup.left);
    rightWheel_ = createWheel(setup.diameter, setup.right);
}

b2Body* TruckBodies::createWheel(double diameter, MetrePoint offset) {
    // The offset goes into world coordinates through the chassis's current position and angle, so
    // the chassis must exist first.
    const b2Vec2 at = chassis_->GetWorldPoint(b2Vec2(offset.x, offset.y));
    b2Body* wheel = createSpriteBody(*world_, b2_dynamicBody, at, nullptr);
    b2CircleShape circle;
    circle.m_radius = metresFromPoints(diameter * 0.5);
    const FixtureValues values{.friction = 1.0f, .restitution = 0.1f, .density = wheelSetup(tablet_).density};
    addFixture(wheel, circle, values, FixtureOwner::Truck);
    return wheel;
}

void TruckBodies::createWheelJoints() {
    leftJoint_ = createWheelJointTo(leftWheel_);
    rightJoint_ = createWheelJointTo(rightWheel_);
}

b2WheelJoint* TruckBodies::createWheelJointTo(b2Body* wheel) {
    b2WheelJointDef def;
    // The anchor is the wheel's centre and the suspension axis is the world's y at creation, which
    // Box2D keeps relative to the chassis.
    def.Initialize(chassis_, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
    def.enableMotor = true;
    def.maxMotorTorque = wheelSetup(tablet_).maxMotorTorque;
    def.motorSpeed = 0;
    // The spring from its frequency and damping ratio and the bodies' masses,
    // so only once the fixtures exist.
    b2LinearStiffness(def.stiffness, def.damping, kSpringHz, kSpringZeta, def.bodyA, def.bodyB);
    return static_cast<b2WheelJoint*>(world_->CreateJoint(&def));
}

void TruckBodies::setMotorSpeed(float speed) {
    if (leftJoint_) leftJoint_->SetMotorSpeed(speed);
    if (rightJoint_) rightJoint_->SetMotorSpeed(speed);
}

float TruckBodies::motorSpeed() const { return leftJoint_ ? leftJoint_->GetMotorSpeed() : 0.0f; }

void TruckBodies::stop() {
    const b2Vec2 still(0.0f, 0.0f);
    // Parts that do not exist are skipped; the angular velocity is left as it is.
    for (b2Body* part : {chassis_, leftWheel_, rightWheel_})
        if (part) part->SetLinearVelocity(still);
}

float TruckBodies::fullMass() const {
    float mass = 0;
    for (const b2Body* part : {chassis_, leftWheel_, rightWheel_})
        if (part) mass += part->GetMass();
    return mass;
}

bool TruckBodies::testWreck(double height) {
    if (!chassis_ || wrecked()) return false;
    // Either condition wrecks: an overturned truck at any height, or an upright one below height
    // 0.
    if (!isWreckAngle(chassis_->GetAngle()) && !(height < 0)) return false;
    // wrecked() has just answered false, so the left joint exists here; setting it to null is what
    // marks the wreck and stops the test from firing again.
    world_->DestroyJoint(leftJoint_);
    leftJoint_ = nullptr;
    if (rightJoint_) {
        world_->DestroyJoint(rightJoint_);
        rightJoint_ = nullptr;
    }
    return true;
}
