/*
 * Holds three interval actions. CCDelayTime only spends its duration, because its update does
 * nothing. CCReverseTime and CCTargetedAction each wrap an inner finite action and take on its
 * duration. Both pass start, stop and update to the inner action through the ActionCalls helpers.
 */
#include "engine/actions/CCDelayTime.h"

#include "engine/actions/ActionCalls.h"

CCDelayTime* CCDelayTime::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCDelayTime>([&](CCDelayTime* action) { return action->initWithDuration(duration); });
}

CCDelayTime* CCDelayTime::copy() const {
    return newObject<CCDelayTime>([&](CCDelayTime* copy) { return copy->initWithDuration(duration_); }).detach();
}

void CCDelayTime::update(ccTime) {}

CCReverseTime* CCReverseTime::actionWithAction(CCFiniteTimeAction* action) {
    return createAutoreleased<CCReverseTime>([&](CCReverseTime* made) { return made->initWithAction(action); });
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    // The wrapper lasts as long as the inner action, so the progress it passes on lines up with
    // the inner action's own timing.
    if (!initWithDuration(durationOf(action))) return false;
    other_ = action;
    return true;
}

CCReverseTime* CCReverseTime::copy() const {
    Ref<CCReverseTime> made =
        newObject<CCReverseTime>([&](CCReverseTime* copy) { return copy->initWithAction(copyIfAny(other_.get())); });
    return made.detach();
}

void CCReverseTime::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    startIfAny(other_, target_);
}

void CCReverseTime::stop() {
    stopIfAny(other_);
    CCActionInterval::stop();
}

// For example, at t = 0.25 the inner action is set to 0.75, so it runs from its end back to its
// start.
void CCReverseTime::update(ccTime t) { updateIfAny(other_, 1 - t); }

CCActionInterval* CCReverseTime::reverse() const {
    // The dynamic cast yields null when the copied inner action is not an interval action.
    return dynamic_cast<CCActionInterval*>(copyIfAny(other_.get()));
}

CCTargetedAction* CCTargetedAction::actionWithTarget(Object* target, CCFiniteTimeAction* action) {
    return createAutoreleased<CCTargetedAction>(
        [&](CCTargetedAction* made) { return made->initWithTarget(target, action); });
}

bool CCTargetedAction::initWithTarget(Object* target, CCFiniteTimeAction* action) {
    if (!initWithDuration(durationOf(action))) return false;
    setForcedTarget(target);
    action_ = action;
    return true;
}

CCTargetedAction* CCTargetedAction::copy() const {
    Ref<CCTargetedAction> made = newObject<CCTargetedAction>(
        [&](CCTargetedAction* copy) { return copy->initWithTarget(forcedTarget_.get(), copyIfAny(action_.get())); });
    return made.detach();
}

void CCTargetedAction::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action starts on the forced target, not on the node this action was run on.
    startIfAny(action_, forcedTarget_);
}

void CCTargetedAction::stop() { stopIfAny(action_); }

void CCTargetedAction::update(ccTime t) { updateIfAny(action_, t); }
