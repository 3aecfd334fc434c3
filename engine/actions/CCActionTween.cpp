/*
 * Tweens a named float property of the target from one value to another: init stores the key and
 * both ends, startWithTarget works out the span, and each update writes the value for the current
 * progress through setFloatValueForKey.
 */
#include "engine/actions/CCActionTween.h"

#include "engine/actions/CCFloatProperties.h"

CCActionTween* CCActionTween::actionWithDuration(ccTime duration, const std::string& key, float from, float to) {
    return createAutoreleased<CCActionTween>(
        [&](CCActionTween* action) { return action->initWithDuration(duration, key, from, to); });
}

bool CCActionTween::initWithDuration(ccTime duration, const std::string& key, float from, float to) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

CCActionTween* CCActionTween::copy() const {
    Ref<CCActionTween> made = newObject<CCActionTween>(
        [&](CCActionTween* copy) { return copy->initWithDuration(duration_, key_, from_, to_); });
    return made.detach();
}

void CCActionTween::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // The span is worked out again on every start, so a reused action picks up any change to from
    // or to.
    delta_ = to_ - from_;
}

void CCActionTween::update(ccTime t) {
    // This gives from at t = 0 and to at t = 1. For example, with from 2, to 10 and t 0.25, the
    // value is 10 − 0.75 × 8 = 4.
    setFloatValueForKey(target_, key_, static_cast<float>(to_ - (1 - t) * delta_));
}

CCActionTween* CCActionTween::reverse() const { return actionWithDuration(duration_, key_, to_, from_); }
