/*
 * Move-in transitions in which each variant only places the incoming scene one window size off to
 * its side, in initScenes. The shared onEnter, after the finishedForMissingScene check, runs on
 * the incoming scene the eased move to the origin followed by finish; the outgoing scene is left
 * untouched. action and initScenes are virtual, so a subclass changes the start or the path
 * without repeating onEnter.
 */
#include "engine/actions/CCTransitionMoveIn.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"

CCTransitionMoveInL* CCTransitionMoveInL::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionMoveInL>(duration, scene);
}
CCTransitionMoveInR* CCTransitionMoveInR::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionMoveInR>(duration, scene);
}
CCTransitionMoveInT* CCTransitionMoveInT::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionMoveInT>(duration, scene);
}
CCTransitionMoveInB* CCTransitionMoveInB::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionMoveInB>(duration, scene);
}

void CCTransitionMoveInL::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    // The scene must be placed before the move starts. For example, the right-hand variant on a
    // window 480 wide starts the scene at (480, 0), and CCMoveTo brings it to (0, 0).
    initScenes();
    inScene_->runAction(CCSequence::actions({
        easeActionWithAction(action()),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

CCActionInterval* CCTransitionMoveInL::action() { return CCMoveTo::actionWithDuration(duration_, {0, 0}); }

CCActionInterval* CCTransitionMoveInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::actionWithAction(action, 2.0f);
}

void CCTransitionMoveInL::initScenes() { inScene_->setPosition({-transitionWinSize().width, 0}); }
void CCTransitionMoveInR::initScenes() { inScene_->setPosition({transitionWinSize().width, 0}); }
void CCTransitionMoveInT::initScenes() { inScene_->setPosition({0, transitionWinSize().height}); }
void CCTransitionMoveInB::initScenes() { inScene_->setPosition({0, -transitionWinSize().height}); }
