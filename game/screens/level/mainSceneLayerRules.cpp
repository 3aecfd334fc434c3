// The level layer's frame and clock: the steering, the rules' frame, then
// what the rules report shown as sounds, effects, actions and HUD changes;
// the pass sequence's flights and the fail ending's delay.

#include <box2d/b2_world.h>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "game/rules/LevelRules.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/level/LevelSounds.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GameEffects.h"
#include "game/world/LevelPhysics.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"

namespace {

// The star burst goes behind the sprites at z 0 but in front of the terrain fill at -1.
constexpr int64_t kStarsZ = -10;
// A Failed event's value goes straight into setGameoverCause, so each failure code of the rules
// must equal its game-over cause; this stops the build if either side is renumbered.
static_assert(kFailedForGoodsOrTime == kGameoverCauseGoodsOrTime && kFailedForTheWreck == kGameoverCauseTruckDestroyed);

}  // namespace

bool mainSceneLayer::exited() const { return rules_->exited(); }
void mainSceneLayer::setExited(bool exited) { rules_->setExited(exited); }
// This returns null while there are no rules; the other forwarders here dereference rules_
// directly.
LevelPhysics* mainSceneLayer::physics() const { return rules_ ? &rules_->physics() : nullptr; }
float mainSceneLayer::motorSpeed() const { return rules_->motorSpeed(); }
int32_t mainSceneLayer::timeLeft() const { return rules_->timeLeft(); }
void mainSceneLayer::setTimeLeft(int32_t seconds) { rules_->setTimeLeft(seconds); }
int32_t mainSceneLayer::score() const { return rules_->score(); }
const GoodsRecord& mainSceneLayer::goods() const { return rules_->goods(); }
int32_t mainSceneLayer::totalgoods() const { return rules_->goods().totalgoods(); }
int32_t mainSceneLayer::present() const { return rules_->goods().present(); }

// Scales the point, then adds the layer's position, as followTruck sets it. For example, scale
// 0.5, position (-100, 20) and layer point (400, 60) give (100, 50).
CGPoint mainSceneLayer::onScreen(CGPoint layerPoint) const {
    const CGPoint at = position();
    return {layerPoint.x * scale() + at.x, layerPoint.y * scale() + at.y};
}

// The end test comes first: once it ends the level, the frame only shows its events, with no
// steering, physics, camera or terrain. The camera moves before the terrain window, because the
// window reads offsetX_ and the scale, and the ground cover reads the moved window.
void mainSceneLayer::update(ccTime dt) {
    if (!rules_->exited() && rules_->testEndConditions()) {
        showEvents();
        return;
    }
    if (GameManager::sharedGameManager()->buttonSteer()) {
        checkControlButtons();
    } else {
        followPedalKeys();
    }
    rules_->advance(dt, pedals_.brake(), pedals_.accelerator());
    showEvents();
    moveSpritesToBodies(*world());
    followTruck();
    resetHillVertices3();
    coverGroundBelowTerrain();
    // The way is the truck's share of the track. For example, x 1500 on a ground 6000 wide gives
    // 0.25.
    if (hud_) hud_->setWay(static_cast<float>(truck_->position().x / static_cast<double>(groundMaxX())));
}

// Each call into the rules is followed by showEvents, so its sounds and effects appear in the same
// frame.
void mainSceneLayer::handleCollision() {
    rules_->handleCollision();
    showEvents();
}

// Runs when a delivered goods' flight ends, after its 0.2 s pause.
void mainSceneLayer::checkScores() {
    rules_->checkScores();
    showEvents();
}

int32_t mainSceneLayer::reallyLeftGoods() const { return rules_->reallyLeftGoods(); }

// Reached through the Failed event's 2 s delay; a pass shows the layer at once.
void mainSceneLayer::passLevel() {
    if (hud_) hud_->showPassLayer();
}

// One goods drops on each tick, before the rules count the tick. The HUD is refreshed only while
// clockTick reports the level running.
void mainSceneLayer::clockIt(ccTime) {
    createGoods();
    const bool running = rules_->clockTick(screenSize().width);
    if (running && hud_) hud_->setInfo(present(), rules_->terms().goodsNeeded, timeLeft(), score());
}

void mainSceneLayer::showEvents() {
    for (const LevelEvent& event : rules_->events()) showEvent(event);
}

// Several kinds also let go of the pedals, so a held finger or key keeps no pedal pressed after
// the track ends or the level fails.
void mainSceneLayer::showEvent(const LevelEvent& event) {
    GameManager* manager = GameManager::sharedGameManager();
    switch (event.kind) {
        case LevelEventKind::TrackEnd:
            playEffect("beep.mp3");
            releasePedals();
            break;
        case LevelEventKind::TimeOut:
            if (hud_) hud_->showTimeOut();
            break;
        case LevelEventKind::Failed:
            releasePedals();
            manager->setPassLevelType(kPassLevelTypeFailed);
            manager->setGameoverCause(event.value);
            // The cause and pass type are recorded now, but the pass layer comes 2 s later, so the
            // wreck or timeout can still be seen.
            runAction(CCSequence::actions({CCDelayTime::actionWithDuration(2.0),
                                           CCCallFunc::actionWithTarget(this, SEL(mainSceneLayer, passLevel))}));
            break;
        case LevelEventKind::RepairPaid:
            if (hud_) hud_->ChangeCoins(onScreen(event.at), event.coins);
            break;
        case LevelEventKind::GoodsDropped:
            playEffect("drop.mp3");
            break;
        case LevelEventKind::RewardTaken:
            showRewardTaken(event);
            break;
        case LevelEventKind::GoodsDelivered:
            showGoodsDelivered(event);
            break;
        case LevelEventKind::Passed:
            showPassed(event);
            break;
        case LevelEventKind::Revved:
            // The event's value picks the kick sound over the steady engine.
            playEffect(event.value == kRevvedWithAKick ? "accel.mp3" : "engine.mp3");
            break;
        case LevelEventKind::DirtThrown:
            truck_->showDirty();
            break;
        case LevelEventKind::Braked:
            playEffect("brake.mp3");
            truck_->brakeWithLight();
            break;
        case LevelEventKind::Wrecked:
            truck_->explode();
            break;
    }
}

void mainSceneLayer::showRewardTaken(const LevelEvent& event) {
    // The sprite is held in a Ref for the whole method, across its removal from the parent. Its
    // body is detached first, so moveSpritesToBodies no longer moves it.
    const Ref<Box2DSprite> reward(reinterpret_cast<Box2DSprite*>(event.piece));
    if (reward) reward->setBody(nullptr);
    playEffect("star.mp3");
    // The one emitter is made on the first reward and reset on later ones, so stars never pile up
    // as nodes.
    if (starsEmitter_) {
        starsEmitter_->resetSystem();
    } else if ((starsEmitter_ = particleFlower::node())) {
        addChild(starsEmitter_, kStarsZ);
    }
    if (starsEmitter_) starsEmitter_->setPosition(event.at);
    if (hud_) hud_->ChangeCoins(onScreen(event.at), event.coins);
    if (reward) reward->removeFromParentAndCleanup(true);
}

// The goods loses its body, then flies to event.flight for 1 s while turning once and shrinking to
// nothing. After a 0.2 s pause it calls checkScores. Coins show only for a non-zero value.
void mainSceneLayer::showGoodsDelivered(const LevelEvent& event) {
    Box2DSprite* goods = reinterpret_cast<Box2DSprite*>(event.piece);
    goods->setBody(nullptr);
    goods->runAction(CCSequence::actions(
        {CCSpawn::actions({CCMoveTo::actionWithDuration(1.0, event.flight), CCRotateBy::actionWithDuration(1.0, 360),
                           CCScaleTo::actionWithDuration(1.0, 0)}),
         CCDelayTime::actionWithDuration(0.2), CCCallFunc::actionWithTarget(this, SEL(mainSceneLayer, checkScores))}));
    if (event.value != 0 && hud_) hud_->ChangeCoins(onScreen(event.at), event.coins);
}

void mainSceneLayer::showPassed(const LevelEvent& event) {
    GameManager* manager = GameManager::sharedGameManager();
    // The value carries the score; the last level gets its own pass type.
    manager->setPassLevelType(event.lastLevel ? kPassLevelTypeLastLevelPassed : kPassLevelTypePassed);
    manager->setPassLevelScore(event.value);
    if (hud_) hud_->showPassLayer();
}
