// The level layer's rules: the frame update, the clock, the contact rules,
// the pass sequence and the fail path with its repair fee.

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDirector.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GameEffects.h"
#include "game/services/GameManager.h"
#include "game/save/GameState.h"
#include "game/world/GoodsTypes.h"
#include "game/world/LevelPhysics.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"
#include "game/world/WheelMotor.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "platform/foundation/Log.h"

namespace {

constexpr int32_t kRepairFee = 10;
constexpr int32_t kPlainGoodsScore = 30;
constexpr int32_t kPointsPerSecondLeft = 3;
// The contact rules act on at most this many bodies a frame.
constexpr std::size_t kMostBodiesAFrame = 6;
constexpr int64_t kStarsZ = -10;

void playEffect(const char* file) {
    if (SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine()) audio->playEffect(file);
}

LevelParam currentLevelParam() {
    GameManager* manager = GameManager::sharedGameManager();
    return manager->getLevelParam(manager->level());
}

bool isTruckPartTag(int64_t tag) { return tag >= kTruckTag && tag <= kRightWheelTag; }

}  // namespace

float mainSceneLayer::truckWidth() const { return static_cast<float>(truck_->contentSize().width); }

CGPoint mainSceneLayer::onScreen(CGPoint layerPoint) const {
    const CGPoint at = position();
    return {layerPoint.x * scale() + at.x, layerPoint.y * scale() + at.y};
}

void mainSceneLayer::update(ccTime dt) {
    if (!exited_ && testEndConditions()) return;
    if (GameManager::sharedGameManager()->buttonSteer()) {
        checkControlButtons();
    } else {
        followPedalKeys();
    }
    handleCollision();
    driveMotor();
    slowDownAfterTheEnd();
    stepPhysics(dt);
    moveSpritesToBodies(*world());
    followTruck();
    resetHillVertices3();
    truck_->updateStateWithDeltaTime(dt);
    if (hud_) hud_->setWay(static_cast<float>(truck_->position().x / static_cast<double>(groundMaxX())));
}

bool mainSceneLayer::testEndConditions() {
    if (truck_->position().x > groundMaxX() - truckWidth()) {
        playEffect("beep.mp3");
        stopDriving();
        if (reallyLeftGoods() < currentLevelParam().goodsNeeded) {
            failLevel(kGameoverCauseGoodsOrTime);
        } else if (truck_->Destroyed()) {
            failLevel(kGameoverCauseTruckDestroyed);
        } else {
            score_ += kPointsPerSecondLeft * timeLeft_;
            checkScores();
            exited_ = true;
        }
        return true;
    }
    if (timeLeft_ <= 0) {
        if (hud_) hud_->showTimeOut();
        failLevel(kGameoverCauseGoodsOrTime);
        return true;
    }
    if (truck_->Destroyed()) {
        failLevel(kGameoverCauseTruckDestroyed);
        return true;
    }
    return false;
}

// Every end lets go of the pedals and stops the motor. A pedal held on while
// the chassis is slowed to a stop turns the wheels under it: the truck rears
// up on its tail, and at the end wall climbs it.
void mainSceneLayer::stopDriving() {
    releasePedals();
    motorSpeed_ = 0;
    truck_->setMotorSpeed(0);
}

void mainSceneLayer::failLevel(int32_t cause) {
    stopDriving();
    GameManager* manager = GameManager::sharedGameManager();
    manager->setPassLevelType(kPassLevelTypeFailed);
    manager->setGameoverCause(cause);
    if (cause == kGameoverCauseTruckDestroyed) chargeRepairFee();
    failEnding();
}

void mainSceneLayer::chargeRepairFee() {
    if (GameState::sharedInstance()->decCoins(kRepairFee) < 0) {
        systemLog("No nomey pay for repairing.");
        return;
    }
    if (hud_) hud_->ChangeCoins(onScreen(truck_->position()), -kRepairFee);
}

void mainSceneLayer::failEnding() {
    runAction(CCSequence::actions(
        {CCDelayTime::actionWithDuration(2.0), CCCallFunc::actionWithTarget(this, SEL(mainSceneLayer, passLevel))}));
    exited_ = true;
}

void mainSceneLayer::passLevel() {
    if (hud_) hud_->showPassLayer();
}

void mainSceneLayer::driveMotor() {
    motorSpeed_ = nextMotorSpeed(motorSpeed_, left_, right_, WheelMotorTuning::current());
    truck_->setMotorSpeed(motorSpeed_);
}

void mainSceneLayer::slowDownAfterTheEnd() {
    if (!exited_ || truck_->Destroyed()) return;
    b2Body* chassis = truck_->body();
    chassis->SetLinearVelocity(0.5f * chassis->GetLinearVelocity());
    if (isBodyTouchingTag(wallBody_, kLeftWheelTag) || isBodyTouchingTag(wallBody_, kRightWheelTag))
        truck_->stopTruck();
}

void mainSceneLayer::stepPhysics(ccTime dt) {
    for (int steps = physicsStepsForFrame(dt); steps > 0; --steps) physics_->step();
}

void mainSceneLayer::handleCollision() {
    ContactListener& contacts = physics_->contacts();
    std::array<b2Body*, kMostBodiesAFrame> collected{};
    std::size_t count = 0;
    auto isGround = [this](const b2Body* body) {
        return body == groundBody_ || body == terrainBody_ || body == moduleBody_;
    };
    const bool truckIntact = !truck_->Destroyed();
    for (const ContactPoint& record : contacts.records()) {
        b2Body* a = record.fixtureA->GetBody();
        b2Body* b = record.fixtureB->GetBody();
        Box2DSprite* sa = spriteOf(a);
        Box2DSprite* sb = spriteOf(b);
        auto collect = [&](b2Body* body) {
            if (count < kMostBodiesAFrame) collected[count++] = body;
        };
        if (isGround(a) && sb && isGoodsTag(sb->tag())) collect(b);
        if (isGround(b) && sa && isGoodsTag(sa->tag())) collect(a);
        if (sa && sb && truckIntact) {
            if (isTruckPartTag(sa->tag()) && isRewardTag(sb->tag())) collect(b);
            if (isTruckPartTag(sb->tag()) && isRewardTag(sa->tag())) collect(a);
        }
        if (count == kMostBodiesAFrame) break;
    }
    // Each body once (a reward named twice is collected once), sorted out
    // before any body is destroyed.
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto kept = collected.begin() + static_cast<std::ptrdiff_t>(distinct);
        if (std::find(collected.begin(), kept, collected[i]) == kept) collected[distinct++] = collected[i];
    }
    for (std::size_t i = 0; i < distinct; ++i) {
        Box2DSprite* sprite = spriteOf(collected[i]);
        if (isGoodsTag(sprite->tag())) {
            loseGoods(sprite);
        } else if (isRewardTag(sprite->tag())) {
            collectReward(sprite);
        }
    }
    contacts.drain();
}

void mainSceneLayer::loseGoods(Box2DSprite* goods) {
    if (goods->para1() != 0) return;
    goods->setPara1(1);
    playEffect("drop.mp3");
    goods_.losePresent();
}

void mainSceneLayer::collectReward(Box2DSprite* reward) {
    Ref<Box2DSprite> keep(reward);
    physics_->destroyBody(reward->body());
    reward->setBody(nullptr);
    playEffect("star.mp3");
    if (starsEmitter_) {
        starsEmitter_->resetSystem();
    } else if ((starsEmitter_ = particleFlower::node())) {
        addChild(starsEmitter_, kStarsZ);
    }
    if (starsEmitter_) starsEmitter_->setPosition(reward->position());
    const int32_t coins = rewardCoinsForTag(reward->tag());
    GameState::sharedInstance()->incCoins(coins);
    if (hud_) hud_->ChangeCoins(onScreen(reward->position()), coins);
    reward->removeFromParentAndCleanup(true);
}

void mainSceneLayer::checkScores() {
    const double line = groundMaxX() - 1.5 * truckWidth();
    for (int32_t i = 0; i < goods_.totalgoods(); ++i) {
        Box2DSprite* goods = goods_.goods(i);
        if (goods->body() && goods->position().x > line) {
            deliverGoods(goods);
            return;
        }
    }
    passTheLevel();
}

void mainSceneLayer::deliverGoods(Box2DSprite* goods) {
    physics_->destroyBody(goods->body());
    goods->setBody(nullptr);
    const CGPoint truckAt = truck_->position();
    const CGPoint drop{groundMaxX() - truckWidth(), truckAt.y + truck_->contentSize().height};
    goods->runAction(CCSequence::actions(
        {CCSpawn::actions({CCMoveTo::actionWithDuration(1.0, drop), CCRotateBy::actionWithDuration(1.0, 360),
                           CCScaleTo::actionWithDuration(1.0, 0)}),
         CCDelayTime::actionWithDuration(0.2), CCCallFunc::actionWithTarget(this, SEL(mainSceneLayer, checkScores))}));
    if (goods->tag() == kPlainGoodsTag) {
        score_ += kPlainGoodsScore;
        return;
    }
    GameManager* manager = GameManager::sharedGameManager();
    const int type = static_cast<int>(goods->tag() - kPlainGoodsTag);
    score_ += static_cast<int32_t>(manager->getVgtScores(type));
    const auto coins = static_cast<int32_t>(manager->getVgtCoins(type));
    GameState::sharedInstance()->incCoins(coins);
    if (hud_) hud_->ChangeCoins(onScreen(truckAt), coins);
}

void mainSceneLayer::passTheLevel() {
    GameManager* manager = GameManager::sharedGameManager();
    const int32_t level = manager->level();
    GameState::sharedInstance()->recordLevelPassed(level, score_);
    manager->setPassLevelType(level == GameState::kLevelCount ? kPassLevelTypeLastLevelPassed
                                                              : kPassLevelTypePassed);
    manager->setPassLevelScore(score_);
    if (hud_) hud_->showPassLayer();
}

int32_t mainSceneLayer::reallyLeftGoods() const {
    const double line = groundMaxX() - 1.5 * truckWidth();
    int32_t past = 0;
    for (int32_t i = 0; i < goods_.totalgoods(); ++i)
        if (goods_.goods(i)->position().x > line) ++past;
    return past;
}

void mainSceneLayer::clockIt(ccTime) {
    createGoods();
    if (!exited_) --timeLeft_;
    if (timeLeft_ < 0) return;
    if (truck_->position().x > CCDirector::sharedDirector()->winSize().width) loseGoodsLeftBehind();
    if (hud_) hud_->setInfo(goods_.present(), currentLevelParam().goodsNeeded, timeLeft_, score_);
}

void mainSceneLayer::loseGoodsLeftBehind() {
    const double truckX = truck_->position().x;
    const double reach = 2.0 * truckWidth();
    for (int32_t i = 0; i < goods_.totalgoods(); ++i) {
        Box2DSprite* goods = goods_.goods(i);
        const double apart = std::trunc(std::fabs(goods->position().x - truckX));
        if (apart > reach && goods->para1() == 0) {
            goods->setPara1(1);
            goods_.losePresent();
        }
    }
}
