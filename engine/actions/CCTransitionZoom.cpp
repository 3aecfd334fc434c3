/*
 * Scales, spins and moves the two scenes with actions on each scene, and the incoming scene's
 * sequence ends by calling finish. Each onEnter first checks that both scenes are present, then
 * sets the scales and anchor points the actions start from. RotoZoom and JumpZoom split the
 * duration into halves or quarters so that the outgoing scene's motion ends before the incoming
 * one's starts.
 */
#include "engine/actions/CCTransitionZoom.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"

namespace {

// Anchor at the middle of the scene, so scaling and rotation happen about its centre.
constexpr CGPoint kCentre{0.5, 0.5};

}  // namespace

CCTransitionRotoZoom* CCTransitionRotoZoom::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionRotoZoom>(duration, scene);
}
CCTransitionJumpZoom* CCTransitionJumpZoom::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionJumpZoom>(duration, scene);
}
CCTransitionShrinkGrow* CCTransitionShrinkGrow::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionShrinkGrow>(duration, scene);
}

void CCTransitionRotoZoom::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    // Starts almost invisible, so before its half begins it does not show under the spinning
    // outgoing scene.
    inScene_->setScale(0.001f);
    outScene_->setScale(1.0f);
    inScene_->setAnchorPoint(kCentre);
    outScene_->setAnchorPoint(kCentre);

    const ccTime half = duration_ / 2;
    // Over the first half, the outgoing scene scales by 0.001 (1 down to 0.001) while turning 720
    // degrees (two turns), then waits out the second half.
    CCFiniteTimeAction* rotoZoom = CCSequence::actions({
        CCSpawn::actions({CCScaleBy::actionWithDuration(half, 0.001f), CCRotateBy::actionWithDuration(half, 720)}),
        CCDelayTime::actionWithDuration(half),
    });
    outScene_->runAction(rotoZoom);
    // The incoming scene runs the reverse of that sequence, so its delay comes first and it spins
    // and grows back over the second half. finish runs only after the full duration.
    inScene_->runAction(CCSequence::actions({
        rotoZoom->reverse(),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

void CCTransitionJumpZoom::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    const CGSize size = transitionWinSize();
    inScene_->setScale(0.5f);
    // One window width to the right of its place, for example at x = 480 on a 480-wide window, so
    // the jump of -width lands it at 0.
    inScene_->setPosition({size.width, 0});
    inScene_->setAnchorPoint(kCentre);
    outScene_->setAnchorPoint(kCentre);

    // Four quarters: the outgoing scene shrinks, then jumps off; the incoming scene jumps in, then
    // grows. With a 2 s duration each quarter is 0.5 s and, at 480 wide, each jump is 120 high,
    // with 2 jumps.
    const ccTime quarter = duration_ / 4;
    CCJumpBy* jump = CCJumpBy::actionWithDuration(quarter, {-size.width, 0}, size.width / 4, 2);
    // Each scene gets its own jump: one action object keeps one target's state.
    CCJumpBy* jumpIn = autoreleased(jump->copy());
    outScene_->runAction(CCSequence::actions({CCScaleTo::actionWithDuration(quarter, 0.5f), jump}));
    inScene_->runAction(CCSequence::actions({
        CCDelayTime::actionWithDuration(duration_ / 2),
        jumpIn,
        CCScaleTo::actionWithDuration(quarter, 1.0f),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

void CCTransitionShrinkGrow::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    inScene_->setScale(0.001f);
    outScene_->setScale(1.0f);
    // Different anchors make the scenes shrink and grow about different points: the incoming one
    // about two thirds across, the outgoing one about one third.
    inScene_->setAnchorPoint({2 / 3.0f, 0.5});
    outScene_->setAnchorPoint({1 / 3.0f, 0.5});

    inScene_->runAction(easeActionWithAction(CCScaleTo::actionWithDuration(duration_, 1.0f)));
    // Both scale actions last the full duration and start together. finish is chained to the
    // outgoing scene's shrink, which stops at 0.01 rather than 0.
    outScene_->runAction(CCSequence::actions({
        easeActionWithAction(CCScaleTo::actionWithDuration(duration_, 0.01f)),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

CCActionInterval* CCTransitionShrinkGrow::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::actionWithAction(action, 2.0f);
}
