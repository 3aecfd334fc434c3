// The level layer's steering: the pedals (brake and reverse, accelerator)
// from touches on the screen's halves, the pedal keys or the HUD's held
// buttons; the chassis's spin from the tilt or the rotate buttons; the kick and
// the sounds when a pedal is pressed.
//
// A pedal is never held with no finger or key on it: a cancelled touch lets
// go of the pedals as an ended one does, and pausing the level lets go of both.

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <utility>

#include "engine/core/CCDirector.h"
#include "game/rules/ChassisSteering.h"
#include "game/save/GameDevice.h"
#include "game/screens/level/DeviceOrientation.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/LevelSounds.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"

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
    if (!truck_->Destroyed() && turn != 0) spinChassis(*truck_->body(), buttonSpin(turn), isTabletDevice());

    const bool wasLeft = std::exchange(left_, false);
    const bool wasRight = std::exchange(right_, false);
    if ((hud && held(hud->brakeButton())) || keys.brake) left_ = true;
    if ((hud && held(hud->accelButton())) || keys.accelerator) {
        // Brake and accelerator together count as neither.
        if (left_) {
            left_ = false;
        } else {
            right_ = true;
        }
    }
    if (left_ == wasLeft && right_ == wasRight) return;
    if (!truck_->Destroyed()) pressReaction();
}

void mainSceneLayer::pressReaction() {
    b2Body& chassis = *truck_->body();
    const bool slow = slowEnoughToKick(chassis, isTabletDevice());
    const float mass = truck_->fullMass();
    auto kick = [&chassis](float impulse) { kickChassis(chassis, impulse); };
    if (left_ && motorSpeed() >= 0) {
        if (slow) {
            kick(right_ ? mass : -mass);
            playEffect("accel.mp3");
        } else {
            playEffect("engine.mp3");
        }
    }
    if (right_ && motorSpeed() <= 0) {
        if (slow) {
            kick(mass);
            playEffect("accel.mp3");
            if (isBodyTouchingTag(terrainBody(), kLeftWheelTag) || isBodyTouchingTag(moduleBody(), kLeftWheelTag))
                truck_->showDirty();
        } else {
            playEffect("engine.mp3");
        }
    }
    if ((left_ && motorSpeed() < 0) || (right_ && motorSpeed() > 0)) {
        playEffect("brake.mp3");
        truck_->brakeWithLight();
    }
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
    if (director->convertTouchToGL(touch).x < director->winSize().width * 0.5) {
        left_ = true;
    } else {
        right_ = true;
    }
    if (!truck_->Destroyed()) pressReaction();
}

void mainSceneLayer::ccTouchesEnded(const TouchSet&, const TouchEvent*) {
    if (GameManager::sharedGameManager()->buttonSteer()) return;
    releasePedals();
}

void mainSceneLayer::ccTouchesCancelled(const TouchSet& touches, const TouchEvent* event) {
    ccTouchesEnded(touches, event);
}

void mainSceneLayer::followPedalKeys() {
    const PedalKeys before = std::exchange(pedalKeys_, readPedalKeys());
    const PedalKeys& now = pedalKeys_;
    if (before.accelerator && !now.accelerator) right_ = false;
    if (before.brake && !now.brake) left_ = false;
    const bool acceleratorPressed = now.accelerator && !before.accelerator;
    const bool brakePressed = now.brake && !before.brake;
    if (!(acceleratorPressed || brakePressed)) return;
    if (GameManager::sharedGameManager()->paused() || exited()) return;
    if (hud_) hud_->hideGasBrake();
    if (acceleratorPressed) right_ = true;
    if (brakePressed) left_ = true;
    if (!truck_->Destroyed()) pressReaction();
}

void mainSceneLayer::releasePedals() { left_ = right_ = false; }

void mainSceneLayer::pauseSchedulerAndActions() {
    releasePedals();
    // A key still held when the level resumes presses its pedal again.
    pedalKeys_ = {};
    CCLayer::pauseSchedulerAndActions();
}

void mainSceneLayer::accelerometer(Accelerometer*, const Acceleration& acceleration) {
    if (GameManager::sharedGameManager()->buttonSteer() || truck_->Destroyed()) return;
    const float spin = tiltSpin(acceleration.y, statusBarOrientation() == kInterfaceOrientationLandscapeLeft);
    if (spin != 0) spinChassis(*truck_->body(), spin, isTabletDevice());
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
