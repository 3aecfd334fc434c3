#include "game/world/Truck.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameDevice.h"
#include "game/world/GameEffects.h"
#include "game/save/GameState.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TruckModels.h"
#include "platform/foundation/Log.h"

namespace {

constexpr FixtureValues kChassisFixture{.friction = 1.0f, .restitution = 0.1f, .density = 0.1f};
constexpr float kHalfPi = 1.57079637f;
// The smallest float beyond the int range.
constexpr float kIntRangeEnd = 2147483648.0f;

// Replays an effect that exists; otherwise makes it, adds it to the parent and places it.
template <class Effect>
void restartOrAdd(Ref<Effect>& effect, CCNode* parent, CGPoint at) {
    if (effect) {
        effect->resetSystem();
        return;
    }
    effect = Effect::node();
    if (!effect) return;
    parent->addChild(effect);
    effect->setPosition(at);
}

}  // namespace

bool isWreckAngle(float radians) {
    if (std::isnan(radians)) return false;
    if (!(std::fabs(radians) < kIntRangeEnd)) return true;
    const int whole = static_cast<int>(radians);
    return static_cast<float>(std::abs(whole)) > kHalfPi;
}

Truck* Truck::truckWithWorld(b2World* world, CGPoint location) {
    return createAutoreleased<Truck>([&](Truck* truck) { return truck->initWithWorld(world, location); });
}

Truck::~Truck() = default;

bool Truck::initWithWorld(b2World* world, CGPoint location) {
    GameState* state = GameState::sharedInstance();
    currenttruck_ = truckIndexOrDefault(state->truckindex());
    const char* image = truckModel(currenttruck_).image;
    if (!initWithFile(image)) {
        systemLog("Truck: the truck image \"%s\" cannot be loaded; no truck is built", image);
        return false;
    }
    // Checked before any body exists, so a failed build leaves nothing in the world.
    const std::string wheel = wheelImage(state->wheelindex());
    if (!CCTextureCache::sharedTextureCache()->addImage(wheel)) {
        systemLog("Truck: the wheel image \"%s\" cannot be loaded; no truck is built", wheel.c_str());
        return false;
    }
    world_ = world;
    m_hz = 8.0f;
    m_zeta = 0.7f;
    setTag(kTruckTag);
    createBodyAtLocation(location, currenttruck_);
    createWheels();
    createWheelJoint();
    createLights();
    return true;
}

// Chassis.

void Truck::createBodyAtLocation(CGPoint location, int index) {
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

void Truck::createChassis(CGPoint location, int type) {
    b2Body* chassis = createSpriteBody(*world_, b2_dynamicBody, metresFromPoints(location), this);
    const ChassisShape& shape = chassisShape(type, isTabletDevice());
    addEdgeChainFixtures(chassis, shape.edgeChain, kChassisFixture, FixtureOwner::Truck);
    addPolygonFixture(chassis, shape.rear, kChassisFixture, FixtureOwner::Truck);
    addPolygonFixture(chassis, shape.front, kChassisFixture, FixtureOwner::Truck);
}

// Wheels.

void Truck::createWheels() {
    const std::string image = wheelImage(GameState::sharedInstance()->wheelindex());
    wheelL_ = Box2DSprite::spriteWithFile(image);
    if (wheelL_) wheelL_->setTag(kLeftWheelTag);
    wheelR_ = Box2DSprite::spriteWithFile(image);
    if (wheelR_) wheelR_->setTag(kRightWheelTag);
    wheelLBody_ = createWheelWithSprite(wheelL_, getLeftWheelX(), getLeftWheelY());
    wheelRBody_ = createWheelWithSprite(wheelR_, getRightWheelX(), getRightWheelY());
}

b2Body* Truck::createWheelWithSprite(Box2DSprite* sprite, float offsetX, float offsetY) {
    const b2Vec2 at = body()->GetWorldPoint(b2Vec2(offsetX, offsetY));
    b2Body* wheel = createSpriteBody(*world_, b2_dynamicBody, at, sprite);
    b2CircleShape circle;
    circle.m_radius = metresFromPoints(sprite ? sprite->contentSize().width * 0.5 : 0);
    const FixtureValues values{.friction = 1.0f, .restitution = 0.1f, .density = wheelSetup(isTabletDevice()).density};
    addFixture(wheel, circle, values, FixtureOwner::Truck);
    return wheel;
}

float Truck::getLeftWheelX() const { return wheelSetup(isTabletDevice()).left.x; }
float Truck::getLeftWheelY() const { return wheelSetup(isTabletDevice()).left.y; }
float Truck::getRightWheelX() const { return wheelSetup(isTabletDevice()).right.x; }
float Truck::getRightWheelY() const { return wheelSetup(isTabletDevice()).right.y; }

void Truck::createWheelJoint() {
    springLJoint_ = createWheelJointTo(wheelLBody_);
    springRJoint_ = createWheelJointTo(wheelRBody_);
}

b2WheelJoint* Truck::createWheelJointTo(b2Body* wheel) {
    b2WheelJointDef def;
    def.Initialize(body(), wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
    def.enableMotor = true;
    def.maxMotorTorque = wheelSetup(isTabletDevice()).maxMotorTorque;
    def.motorSpeed = 0;
    // The spring from its frequency and damping ratio and the bodies' masses,
    // so only once the fixtures exist.
    b2LinearStiffness(def.stiffness, def.damping, m_hz, m_zeta, def.bodyA, def.bodyB);
    return static_cast<b2WheelJoint*>(world_->CreateJoint(&def));
}

// Lights and effects.

CGPoint Truck::rearLightPlace() const {
    const TruckModel& model = truckModel(currenttruck_);
    return isTabletDevice() ? model.tabletRearLight : model.phoneRearLight;
}

void Truck::createLights() {
    rearLight_ = CCSprite::spriteWithFile("rearlight.png");
    if (!rearLight_) return;
    rearLight_->setPosition(rearLightPlace());
    rearLight_->setVisible(false);
    addChild(rearLight_, 0);
}

void Truck::brakeWithLight() {
    if (!rearLight_) return;
    rearLight_->setVisible(true);
    rearLight_->runAction(CCSequence::actions(
        {CCDelayTime::actionWithDuration(0.5), CCCallFuncN::actionWithTarget(this, SEL(Truck, rearLightTimeOut))}));
}

void Truck::rearLightTimeOut(CCNode* light) {
    if (light) light->setVisible(false);
}

void Truck::showDirty() {
    const bool tablet = isTabletDevice();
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
        dirty_->setStartSize(dirty_->startSize() * 2.5f);
        dirty_->setStartSizeVar(dirty_->startSizeVar() * 2.5f);
    }
    addChild(dirty_, 0);
}

void Truck::accelWithSmoke() { restartOrAdd(smokeEmitter_, this, rearLightPlace()); }

// Driving.

void Truck::setMotorSpeed(float speed) {
    if (springLJoint_) springLJoint_->SetMotorSpeed(speed);
    if (springRJoint_) springRJoint_->SetMotorSpeed(speed);
}

float Truck::getMotorSpeed() const { return springLJoint_ ? springLJoint_->GetMotorSpeed() : 0.0f; }

void Truck::stopTruck() {
    const b2Vec2 still(0.0f, 0.0f);
    for (b2Body* part : {body(), wheelLBody_, wheelRBody_})
        if (part) part->SetLinearVelocity(still);
}

float Truck::fullMass() const {
    float mass = 0;
    for (const b2Body* part : {body(), wheelLBody_, wheelRBody_})
        if (part) mass += part->GetMass();
    return mass;
}

// Wreck.

bool Truck::Destroyed() const { return springLJoint_ == nullptr; }

void Truck::updateStateWithDeltaTime(double /*dt*/) {
    if (!body()) return;
    if (isWreckAngle(body()->GetAngle()) || position().y < 0) wreck();
}

void Truck::wreck() {
    if (springLJoint_) {
        world_->DestroyJoint(springLJoint_);
        springLJoint_ = nullptr;
        const CGPoint centre{contentSize().width * 0.5, contentSize().height * 0.5};
        if (isTabletDevice())
            restartOrAdd(explosion_, this, centre);
        else
            restartOrAdd(littleexplosion_, this, centre);
        if (SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine()) audio->playEffect("expose.mp3");
    }
    if (springRJoint_) {
        world_->DestroyJoint(springRJoint_);
        springRJoint_ = nullptr;
    }
}
