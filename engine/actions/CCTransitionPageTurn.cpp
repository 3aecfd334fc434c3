/*
 * Page-turn transition built on a 3D page-turn grid action that lasts the whole duration. The
 * backwards flag is stored before the base init, so sceneOrder can put the incoming scene on top.
 * onEnter then runs the turn on the outgoing scene, or, going backwards, the time-reversed turn on
 * the incoming scene; either way the turn is wrapped by effectThenFinish.
 */
#include "engine/actions/CCTransitionPageTurn.h"

#include "engine/actions/CCActionGrid3D.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/GridTransitionSupport.h"
#include "engine/actions/TransitionSupport.h"

CCTransitionPageTurn* CCTransitionPageTurn::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionPageTurn>(duration, scene);
}

CCTransitionPageTurn* CCTransitionPageTurn::transitionWithDuration(ccTime duration, CCScene* scene, bool backwards) {
    return createAutoreleased<CCTransitionPageTurn>(
        [&](CCTransitionPageTurn* transition) { return transition->initWithDuration(duration, scene, backwards); });
}

bool CCTransitionPageTurn::initWithDuration(ccTime duration, CCScene* scene, bool backwards) {
    // Before the base initialiser, whose sceneOrder() reads it.
    back_ = backwards;
    return CCTransitionScene::initWithDuration(duration, scene);
}

void CCTransitionPageTurn::sceneOrder() { inSceneOnTop_ = back_; }

void CCTransitionPageTurn::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    const CGSize window = transitionWinSize();
    // The grid has more tiles along the longer side: 16 by 12 in landscape, and 12 by 16
    // otherwise, including for a square window.
    const CGSize gridSize = window.width > window.height ? CGSize{16, 12} : CGSize{12, 16};
    CCActionInterval* turn = actionWithSize(gridSize);
    if (back_) {
        // The incoming scene stays hidden until the sequence's show runs, so it does not appear
        // before its reversed turn begins.
        inScene_->setVisible(false);
        inScene_->runAction(CCSequence::actionOne(CCShow::action(), effectThenFinish(this, turn)));
    } else {
        outScene_->runAction(effectThenFinish(this, turn));
    }
}

CCActionInterval* CCTransitionPageTurn::actionWithSize(CGSize gridSize) {
    CCActionInterval* turn = CCPageTurn3D::actionWithDuration(duration_, gridSize);
    if (back_) return CCReverseTime::actionWithAction(turn);
    return turn;
}
