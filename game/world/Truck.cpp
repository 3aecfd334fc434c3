/*
 * Builds and dresses the player's truck sprite. loadImages checks the saved truck and wheel images
 * first. Then initWithWorld builds the truck's own bodies in a world, or initOnBodies takes a
 * level's bodies, and the chassis, wheel and rear-light sprites are hung on them. Driving and
 * wreck calls are passed on to TruckBodies. The effects are made on first use and replayed after
 * that. The building steps run chassis, wheels, joints, since wheels are placed in the chassis
 * frame and joints need both bodies.
 */
#include "game/world/Truck.h"

#include <string>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/world/GameEffects.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TruckModels.h"
#include "platform/foundation/Log.h"

namespace {

// Replays an effect that exists; otherwise makes it, adds it to the parent and places it.
template <class Effect>
void restartOrAdd(Ref<Effect>& effect, CCNode* parent, CGPoint at) {
    // A later call on the same effect replays it where it already is; the position given is used
    // only when the effect is first made.
    if (effect) {
        effect->resetSystem();
        return;
    }
    effect = Effect::node();
    // A failed creation leaves the reference empty, so the next call tries again.
    if (!effect) return;
    parent->addChild(effect);
    effect->setPosition(at);
}

}  // namespace

Truck* Truck::truckWithWorld(b2World* world, CGPoint location) {
    return createAutoreleased<Truck>([&](Truck* truck) { return truck->initWithWorld(world, location); });
}

Truck::~Truck() = default;

Truck* Truck::truckOnBodies(TruckBodies& bodies) {
    return createAutoreleased<Truck>([&](Truck* truck) { return truck->initOnBodies(bodies); });
}

bool Truck::loadImages() {
    GameState* state = GameState::sharedInstance();
    // An out-of-range saved index falls back to truck 0, and currenttruck_ keeps that fallback, so
    // the later chassis and rear-light lookups use the same model.
    currenttruck_ = truckIndexOrDefault(state->truckindex());
    const char* image = truckModel(currenttruck_).image;
    if (!initWithFile(image)) {
        systemLog("Truck: the truck image \"%s\" cannot be loaded; no truck is built", image);
        return false;
    }
    const std::string wheel = wheelImage(state->wheelindex());
    // The wheel texture is loaded into the cache here only to check that it can be loaded before
    // any body exists; dressWheels makes the sprites later.
    if (!CCTextureCache::sharedTextureCache()->addImage(wheel)) {
        systemLog("Truck: the wheel image \"%s\" cannot be loaded; no truck is built", wheel.c_str());
        return false;
    }
    setTag(kTruckTag);
    return true;
}

bool Truck::initWithWorld(b2World* world, CGPoint location) {
    // A failed load leaves nothing in the world.
    if (!loadImages()) return false;
    // begin only records the world and the device kind; nothing exists in the world until
    // createBodyAtLocation runs.
    bodies_->begin(*world, isTabletDevice());
    createBodyAtLocation(location, currenttruck_);
    createWheels();
    createWheelJoint();
    createLights();
    return true;
}

bool Truck::initOnBodies(TruckBodies& bodies) {
    if (!loadImages()) return false;
    // From here bodies_ points at the level's bodies and ownBodies_ stays unused; no body is
    // created, so the chassis and both wheels must already exist.
    bodies_ = &bodies;
    attachSprite(bodies.chassis(), this);
    dressWheels();
    createLights();
    return true;
}

// Chassis.

void Truck::createBodyAtLocation(CGPoint location, int index) {
    // The model's chassis type picks the shape; any type outside 2..6, such as 0 or 7, builds type
    // 1.
    switch (truckModel(index).chassisType) {
        case 2:
            return createBodyAtLocationType2(location);
        case 3:
            return createBodyAtLocationType3(location);
        case 4:
            return createBodyAtLocationType4(location);
        case 5:
            return createBodyAtLocationType5(location);
        case 6:
            return createBodyAtLocationType6(location);
        default:
            return createBodyAtLocationType1(location);
    }
}

void Truck::createBodyAtLocationType1(CGPoint location) { createChassis(location, 1); }
void Truck::createBodyAtLocationType2(CGPoint location) { createChassis(location, 2); }
void Truck::createBodyAtLocationType3(CGPoint location) { createChassis(location, 3); }
void Truck::createBodyAtLocationType4(CGPoint location) { createChassis(location, 4); }
void Truck::createBodyAtLocationType5(CGPoint location) { createChassis(location, 5); }
void Truck::createBodyAtLocationType6(CGPoint location) { createChassis(location, 6); }

// The truck sprite itself goes on the chassis body.
void Truck::createChassis(CGPoint location, int type) { attachSprite(bodies_->createChassis(location, type), this); }

// Wheels.

void Truck::createWheels() {
    bodies_->createWheels();
    dressWheels();
}

void Truck::dressWheels() {
    const std::string image = wheelImage(GameState::sharedInstance()->wheelindex());
    // Both wheels use the same image; their tags let the level's rules tell left from right.
    wheelL_ = Box2DSprite::spriteWithFile(image);
    if (wheelL_) wheelL_->setTag(kLeftWheelTag);
    wheelR_ = Box2DSprite::spriteWithFile(image);
    if (wheelR_) wheelR_->setTag(kRightWheelTag);
    attachSprite(bodies_->leftWheel(), wheelL_);
    attachSprite(bodies_->rightWheel(), wheelR_);
}

b2Body* Truck::createWheelWithSprite(Box2DSprite* sprite, float offsetX, float offsetY) {
    // The sprite's width is taken as the wheel's diameter in points.
    b2Body* wheel = bodies_->createWheel(sprite ? sprite->contentSize().width : 0, {offsetX, offsetY});
    attachSprite(wheel, sprite);
    return wheel;
}

// These give the wheel table's offsets in metres for the current device, not where the wheel
// bodies are now.
float Truck::getLeftWheelX() const { return wheelSetup(isTabletDevice()).left.x; }
float Truck::getLeftWheelY() const { return wheelSetup(isTabletDevice()).left.y; }
float Truck::getRightWheelX() const { return wheelSetup(isTabletDevice()).right.x; }
float Truck::getRightWheelY() const { return wheelSetup(isTabletDevice()).right.y; }

void Truck::createWheelJoint() { bodies_->createWheelJoints(); }

// Lights and effects.

CGPoint Truck::rearLightPlace() const {
    const TruckModel& model = truckModel(currenttruck_);
    // The place is in the truck sprite's own points, so the light moves with the sprite.
    return isTabletDevice() ? model.tabletRearLight : model.phoneRearLight;
}

void Truck::createLights() {
    rearLight_ = CCSprite::spriteWithFile("rearlight.png");
    if (!rearLight_) return;
    rearLight_->setPosition(rearLightPlace());
    // Hidden until brakeWithLight shows it.
    rearLight_->setVisible(false);
    addChild(rearLight_, 0);
}

void Truck::brakeWithLight() {
    if (!rearLight_) return;
    rearLight_->setVisible(true);
    // Each brake starts another 0.5 s sequence, and whichever sequence ends first hides the light.
    // A second brake 0.3 s after the first therefore sees the light go out 0.2 s later.
    rearLight_->runAction(CCSequence::actions(
        {CCDelayTime::actionWithDuration(0.5), CCCallFuncN::actionWithTarget(this, SEL(Truck, rearLightTimeOut))}));
}

void Truck::rearLightTimeOut(CCNode* light) {
    // The node passed is the one that ran the sequence, the rear light.
    if (light) light->setVisible(false);
}

void Truck::showDirty() {
    const bool tablet = isTabletDevice();
    // Tablets double the offset to 16 points, in line with their truck image being twice the
    // phone's size.
    const CGPoint at{tablet ? 16.0 : 8.0, 0};
    if (dirty_) {
        dirty_->setPosition(at);
        dirty_->resetSystem();
        return;
    }
    dirty_ = CCParticleSystemQuad::particleWithFile("dirty.plist");
    if (!dirty_) return;
    dirty_->setPosition(at);
    dirty_->setStartColor({0, 0, 0, 0});
    if (tablet) {
        // On a tablet the particles start 2.5 times as large: a start size of 10 becomes 25.
        dirty_->setStartSize(dirty_->startSize() * 2.5f);
        dirty_->setStartSizeVar(dirty_->startSizeVar() * 2.5f);
    }
    addChild(dirty_, 0);
}

void Truck::accelWithSmoke() { restartOrAdd(smokeEmitter_, this, rearLightPlace()); }

// Driving.

void Truck::setMotorSpeed(float speed) { bodies_->setMotorSpeed(speed); }

float Truck::getMotorSpeed() const { return bodies_->motorSpeed(); }

void Truck::stopTruck() { bodies_->stop(); }

float Truck::fullMass() const { return bodies_->fullMass(); }

// Wreck.

bool Truck::Destroyed() const { return bodies_->wrecked(); }

void Truck::updateStateWithDeltaTime(double /*dt*/) {
    // testWreck answers true only on the frame that wrecks, so the explosion plays once.
    if (bodies_->testWreck(position().y)) explode();
}

void Truck::explode() {
    // The centre in the truck's own points: (82, 53) for the phone's 164 by 106 image.
    const CGPoint centre{contentSize().width * 0.5, contentSize().height * 0.5};
    // The explosion kind depends on the device; each kind is made once and replayed after that.
    if (isTabletDevice())
        restartOrAdd(explosion_, this, centre);
    else
        restartOrAdd(littleexplosion_, this, centre);
    if (SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine()) audio->playEffect("expose.mp3");
}
