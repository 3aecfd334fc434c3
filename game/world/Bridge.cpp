/*
 * Builds a dynamic plank from an image and hinges it to a ground body with a limited revolute
 * joint whose motor doswitch toggles. initWithWorld stores the world, the ground, the type and the
 * limits before createBodyAtLocation reads them.
 */
#include "game/world/Bridge.h"

#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "game/world/PhysicsConventions.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

Bridge* Bridge::bridgeWithWorld(b2World* world, b2Body* ground, CGPoint location, int32_t type, float lowerAngle,
                                float upperAngle, const std::string& file) {
    return createAutoreleased<Bridge>([&](Bridge* bridge) {
        return bridge->initWithWorld(world, ground, location, type, lowerAngle, upperAngle, file);
    });
}

bool Bridge::initWithWorld(b2World* world, b2Body* ground, CGPoint location, int32_t type, float lowerAngle,
                           float upperAngle, const std::string& file) {
    if (!initWithFile(file)) return false;
    world_ = world;
    ground_ = ground;
    type_ = type;
    lowerAngle_ = lowerAngle;
    upperAngle_ = upperAngle;
    createBodyAtLocation(location);
    return true;
}

void Bridge::createBodyAtLocation(CGPoint location) {
    const CGSize size = contentSize();
    const double halfWidth = size.width / 2;
    // The hinge sits at location, and the plank's centre lies half a width to its right for type
    // 1, otherwise to its left: a 100-point plank hinged at x 200 centres at 250 or at 150.
    const double centreX = type_ == 1 ? location.x + halfWidth : location.x - halfWidth;
    b2Body* plank = createSpriteBody(*world_, b2_dynamicBody, metresFromPoints(CGPoint{centreX, location.y}), this);
    b2PolygonShape box;
    box.SetAsBox(metresFromPoints(halfWidth), metresFromPoints(size.height / 2));
    addFixture(plank, box, {.density = 0.5f}, FixtureOwner::World);

    b2RevoluteJointDef def;
    // Initialize turns the world-space anchor into each body's local anchor and takes the
    // reference angle from the bodies' angles at creation.
    def.Initialize(ground_, plank, metresFromPoints(location));
    def.enableLimit = true;
    // The limits are converted from degrees (30 gives about 0.524 rad) and are measured from that
    // reference angle.
    def.lowerAngle = lowerAngle_ * kRadiansPerDegree;
    def.upperAngle = upperAngle_ * kRadiansPerDegree;
    def.enableMotor = false;
    def.motorSpeed = 0;
    // Bounds the motor's torque once doswitch enables it.
    def.maxMotorTorque = 5000;
    sswitch_ = static_cast<b2RevoluteJoint*>(world_->CreateJoint(&def));
}

void Bridge::doswitch() {
    if (!sswitch_) return;
    // Turning the motor off also zeroes its speed; turning it on sets the speed before enabling.
    if (sswitch_->IsMotorEnabled()) {
        sswitch_->EnableMotor(false);
        sswitch_->SetMotorSpeed(0);
    } else {
        sswitch_->SetMotorSpeed(1.0f);
        sswitch_->EnableMotor(true);
    }
}
