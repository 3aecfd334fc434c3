#pragma once
// The player's truck as it is seen: a chassis sprite and two wheel sprites on
// the truck's bodies (TruckBodies), a rear light, exhaust smoke, a dirt spray
// and an explosion when it is wrecked.
//
// The saved truck and wheel choices (GameState) pick the parts. Whoever makes
// the truck adds it and both wheel sprites to its layer.

#include <cstdint>

#include "game/world/Box2DSprite.h"
#include "game/world/TruckBodies.h"
#include "game/world/TruckTags.h"
#include "platform/foundation/Ref.h"

class CCNode;
class CCParticleSystemQuad;
class b2World;
class bigExplosion;
class littleExplosion;
class tailSmoke;

class Truck : public Box2DSprite {
public:
    // An autoreleased truck built whole in the world at the location (points,
    // the caller's layer), or nothing, with a log line, when its truck or wheel
    // image cannot be loaded.
    static Truck* truckWithWorld(b2World* world, CGPoint location);
    // An autoreleased truck on bodies built elsewhere (a level's), which
    // outlive it, or nothing, with a log line, when an image cannot be loaded.
    static Truck* truckOnBodies(TruckBodies& bodies);

    ~Truck() override;
    const char* className() const override { return "Truck"; }

    bool initWithWorld(b2World* world, CGPoint location);
    bool initOnBodies(TruckBodies& bodies);

    // Radians per second for both wheel motors (negative drives forward); only
    // joints that still exist take it.
    void setMotorSpeed(float speed);
    // The left motor's speed; 0 once wrecked.
    float getMotorSpeed() const;
    // Zeroes the linear velocity of the chassis and both wheels.
    void stopTruck();
    // Shows the rear light; it goes out 0.5 s later.
    void brakeWithLight();
    // Starts the dirt spray at the rear bottom corner.
    void showDirty();
    // Starts the exhaust smoke at the rear light.
    void accelWithSmoke();
    // The wreck test, once a frame after the sprites followed their bodies:
    // the chassis turned over (isWreckAngle) or the truck below y 0 wrecks it.
    void updateStateWithDeltaTime(double dt);
    // The explosion and its sound, at the truck's centre.
    void explode();
    // Whether the truck is wrecked.
    bool Destroyed() const;
    // Kilograms of the chassis and both wheels.
    float fullMass() const;

    Box2DSprite* wheelL() const { return wheelL_.get(); }
    Box2DSprite* wheelR() const { return wheelR_.get(); }
    b2Body* wheelLBody() const { return bodies_->leftWheel(); }
    b2Body* wheelRBody() const { return bodies_->rightWheel(); }
    TruckBodies& bodies() { return *bodies_; }
    const TruckBodies& bodies() const { return *bodies_; }
    CCSprite* rearLight() const { return rearLight_.get(); }
    int32_t currenttruck() const { return currenttruck_; }
    // The effects, made on first use.
    tailSmoke* smokeEmitter() const { return smokeEmitter_.get(); }
    bigExplosion* explosion() const { return explosion_.get(); }
    littleExplosion* littleexplosion() const { return littleexplosion_.get(); }
    // The dirt spray read from "dirty.plist".
    CCParticleSystemQuad* dirtySpray() const { return dirty_.get(); }

    // Construction steps.
    void createBodyAtLocation(CGPoint location, int index);
    void createBodyAtLocationType1(CGPoint location);
    void createBodyAtLocationType2(CGPoint location);
    void createBodyAtLocationType3(CGPoint location);
    void createBodyAtLocationType4(CGPoint location);
    void createBodyAtLocationType5(CGPoint location);
    void createBodyAtLocationType6(CGPoint location);
    void createWheels();
    b2Body* createWheelWithSprite(Box2DSprite* sprite, float offsetX, float offsetY);
    float getLeftWheelX() const;
    float getLeftWheelY() const;
    float getRightWheelX() const;
    float getRightWheelY() const;
    void createWheelJoint();
    void createLights();
    // The end of a brake-light sequence: hides the light.
    void rearLightTimeOut(CCNode* light);

private:
    // Checks the saved choices' images before any body exists.
    bool loadImages();
    void createChassis(CGPoint location, int type);
    // Wheel sprites on the wheel bodies.
    void dressWheels();
    CGPoint rearLightPlace() const;

    TruckBodies ownBodies_;
    // The truck's own bodies, or a level's.
    TruckBodies* bodies_ = &ownBodies_;
    Ref<Box2DSprite> wheelL_;
    Ref<Box2DSprite> wheelR_;
    Ref<CCSprite> rearLight_;
    Ref<tailSmoke> smokeEmitter_;
    Ref<bigExplosion> explosion_;
    Ref<littleExplosion> littleexplosion_;
    Ref<CCParticleSystemQuad> dirty_;
    int32_t currenttruck_ = 0;
};
