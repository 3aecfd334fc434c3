/*
 * Slide-in transitions in which both scenes move together, in the same direction, by one window
 * size less half a point; the incoming scene pushes in from one side as the outgoing one leaves by
 * the other. initScenes places the incoming scene, action gives each variant's move, and onEnter
 * runs two separate eased moves, with finish following only the outgoing scene's move. sceneOrder
 * puts the incoming scene under the outgoing one for the left and top variants and over it for the
 * right and bottom ones.
 */
#include "engine/actions/CCTransitionSlideIn.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"

namespace {

// Taken off the travel so that the two scenes overlap by half a point.
constexpr double kSlideInAdjust = 0.5;

double travelX() { return transitionWinSize().width - kSlideInAdjust; }
double travelY() { return transitionWinSize().height - kSlideInAdjust; }

}  // namespace

CCTransitionSlideInL* CCTransitionSlideInL::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSlideInL>(duration, scene);
}
CCTransitionSlideInR* CCTransitionSlideInR::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSlideInR>(duration, scene);
}
CCTransitionSlideInT* CCTransitionSlideInT::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSlideInT>(duration, scene);
}
CCTransitionSlideInB* CCTransitionSlideInB::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSlideInB>(duration, scene);
}

void CCTransitionSlideInL::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    initScenes();
    CCActionInterval* in = action();
    // A second action rather than the same one for both scenes, so that each scene runs its own.
    CCActionInterval* out = action();
    inScene_->runAction(easeActionWithAction(in));
    // finish hangs off the outgoing scene's sequence; both moves have the same duration and end
    // together.
    outScene_->runAction(CCSequence::actions({
        easeActionWithAction(out),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::actionWithAction(action, 2.0f);
}

void CCTransitionSlideInL::sceneOrder() { inSceneOnTop_ = false; }
void CCTransitionSlideInR::sceneOrder() { inSceneOnTop_ = true; }
void CCTransitionSlideInT::sceneOrder() { inSceneOnTop_ = false; }
void CCTransitionSlideInB::sceneOrder() { inSceneOnTop_ = true; }

// For example, on a window 480 wide the left variant starts the incoming scene at -479.5. Moving
// both scenes by +479.5 brings it to 0 and the outgoing scene to 479.5.
void CCTransitionSlideInL::initScenes() { inScene_->setPosition({-travelX(), 0}); }
void CCTransitionSlideInR::initScenes() { inScene_->setPosition({travelX(), 0}); }
void CCTransitionSlideInT::initScenes() { inScene_->setPosition({0, travelY()}); }
void CCTransitionSlideInB::initScenes() { inScene_->setPosition({0, -travelY()}); }

CCActionInterval* CCTransitionSlideInL::action() { return CCMoveBy::actionWithDuration(duration_, {travelX(), 0}); }
CCActionInterval* CCTransitionSlideInR::action() { return CCMoveBy::actionWithDuration(duration_, {-travelX(), 0}); }
CCActionInterval* CCTransitionSlideInT::action() { return CCMoveBy::actionWithDuration(duration_, {0, -travelY()}); }
CCActionInterval* CCTransitionSlideInB::action() { return CCMoveBy::actionWithDuration(duration_, {0, travelY()}); }
