#pragma once
// A plank hinged to a ground body by a revolute joint with angle limits and a
// motor that doswitch turns on and off. Type 1 hangs the plank to the right of
// its hinge, any other type to the left.

#include <cstdint>
#include <string>

#include "game/world/Box2DSprite.h"

class b2RevoluteJoint;
class b2World;

class Bridge : public Box2DSprite {
public:
    // An autoreleased plank of the image, or nothing when the image cannot be loaded.
    static Bridge* bridgeWithWorld(b2World* world, b2Body* ground, CGPoint location, int32_t type, float lowerAngle,
                                   float upperAngle, const std::string& file);

    const char* className() const override { return "Bridge"; }

    // The limits are degrees.
    bool initWithWorld(b2World* world, b2Body* ground, CGPoint location, int32_t type, float lowerAngle,
                       float upperAngle, const std::string& file);
    void createBodyAtLocation(CGPoint location);
    // Turns the hinge's motor on at 1 rad/s, or off (speed 0).
    void doswitch();
    void updateStateWithDeltaTime(double /*dt*/) {}

    b2RevoluteJoint* sswitch() const { return sswitch_; }

private:
    b2World* world_ = nullptr;            // not owned
    b2Body* ground_ = nullptr;            // owned by the world
    b2RevoluteJoint* sswitch_ = nullptr;  // owned by the world
    int32_t type_ = 0;
    float lowerAngle_ = 0;
    float upperAngle_ = 0;
};
