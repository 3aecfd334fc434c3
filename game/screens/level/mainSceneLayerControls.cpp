// The level layer's steering: the pedals (brake and reverse, accelerator)
// from touches on the screen's halves, the pedal keys or the HUD's held
// buttons, and the tilt or the rotate buttons, handed to the rules, which spin
// the chassis and react to a pressed pedal; the reaction's sounds and effects
// are shown as the rules report them.
//
// A pedal is never held with no finger or key on it: a cancelled touch lets
// go of the pedals as an ended one does, and pausing the level lets go of both.

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>


#include "engine/core/CCDirector.h"
#include "game/rules/LevelRules.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/level/DeviceOrientation.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/PedalKeys.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/PhysicsConventions.h"

namespace {

bool held(const HoldableButton* button) { return button && button->active(); }

}  // namespace

void mainSceneLayer::checkControlButtons() {
    if (GameManager::sharedGameManager()->paused() || exited()) return;
    mainSceneHud* hud = hud_.get();
    const PedalKeys keys = readPedalKeys();

    int turn = 0;
    if (hud && held(hud->tiltLButton())) turn = 1;
    if (hud && held(hud->tiltRButton())) turn -= 1;
    rules_->spin(turn);

    const bool brake = (hud && held(hud->brakeButton())) || keys.brake;
    const bool accelerator = (hud && held(hud->accelButton())) || keys.accelerator;
    if (pedals_.holdFromButtons(brake, accelerator)) pressReaction();
}

void mainSceneLayer::pressReaction() {
    rules_->pressPedals(pedals_.brake(), pedals_.accelerator());
    showEvents();
}

uint32_t mainSceneLayer::standardTouchOperations() const {
    return CCTouchOperationBegan | CCTouchOperationEnded | CCTouchOperationCancelled;
}

void mainSceneLayer::ccTouchesBegan(const TouchSet& touches, const TouchEvent*) {
    GameManager* manager = GameManager::sharedGameManager();
    if (manager->buttonSteer() || manager->paused() || exited()) return;
    if (hud_) hud_->hideGasBrake();
    Touch* touch = touches.anyObject();
    if (!touch) return;
    CCDirector* director = CCDirector::sharedDirector();
    pedals_.touch(director->convertTouchToGL(touch).x < screenSize().width * 0.5);
    pressReaction();
}

void mainSceneLayer::ccTouchesEnded(const TouchSet&, const TouchEvent*) {
    if (GameManager::sharedGameManager()->buttonSteer()) return;
    releasePedals();
}

void mainSceneLayer::ccTouchesCancelled(const TouchSet& touches, const TouchEvent* event) {
    ccTouchesEnded(touches, event);
}

void mainSceneLayer::followPedalKeys() {
    const bool running = !GameManager::sharedGameManager()->paused() && !exited();
    if (!pedals_.followKeys(readPedalKeys(), running)) return;
    if (hud_) hud_->hideGasBrake();
    pressReaction();
}

void mainSceneLayer::releasePedals() { pedals_.release(); }

void mainSceneLayer::pauseSchedulerAndActions() {
    releasePedals();
    pedals_.forgetKeys();
    CCLayer::pauseSchedulerAndActions();
}

void mainSceneLayer::accelerometer(Accelerometer*, const Acceleration& acceleration) {
    if (GameManager::sharedGameManager()->buttonSteer()) return;
    rules_->tilt(acceleration.y, statusBarOrientation() == kInterfaceOrientationLandscapeLeft);
}

bool mainSceneLayer::isBodyTouchingTag(b2Body* body, int64_t tag) const {
    if (!body) return false;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        const Box2DSprite* a = spriteOf(contact->GetFixtureA()->GetBody());
        if (a && a->tag() == tag) return true;
        const Box2DSprite* b = spriteOf(contact->GetFixtureB()->GetBody());
        if (b && b->tag() == tag) return true;
    }
    return false;
}
