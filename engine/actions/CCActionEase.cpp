/*
 * Implements easing wrappers. CCActionEase holds one inner interval action and takes its duration;
 * it starts the inner action on the same target and stops it before itself. Each update forwards
 * the progress after the curve has reshaped it, so f(0) and f(1) decide where the inner action
 * begins and ends. Reverses either keep the curve over the inner action's reverse or switch to the
 * mirrored in or out class through reversedAs; rate eases also invert their rate.
 */
#include "engine/actions/CCActionEase.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/EaseConstants.h"

namespace {

// The overshoot of the back curves and its in-out form (1.70158 × 1.525), as floats.
constexpr double kBackOvershoot = 1.7015800476074219;
constexpr double kBackOvershootPlusOne = 2.701580047607422;
constexpr double kBackInOutOvershoot = 2.594909429550171;
constexpr double kBackInOutOvershootPlusOne = 3.594909429550171;

// Narrowing to float selects the float overloads of pow, exp2, sin and cos, so the curves carry
// float precision.
float asFloat(double value) { return static_cast<float>(value); }

}  // namespace

CCActionEase* CCActionEase::actionWithAction(CCActionInterval* action) {
    return createAutoreleased<CCActionEase>([&](CCActionEase* ease) { return ease->initWithAction(action); });
}

bool CCActionEase::initWithAction(CCActionInterval* action) {
    if (!initWithDuration(durationOf(action))) return false;
    inner_ = action;
    return true;
}

CCActionEase* CCActionEase::copy() const {
    Ref<CCActionEase> made =
        newObject<CCActionEase>([&](CCActionEase* copy) { return copy->initWithAction(copyIfAny(inner_.get())); });
    return made.detach();
}

void CCActionEase::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // The base start runs first and sets target_, which the inner action then receives.
    startIfAny(inner_, target_);
}

void CCActionEase::stop() {
    // The inner action is stopped before the wrapper itself.
    stopIfAny(inner_);
    CCActionInterval::stop();
}

void CCActionEase::update(ccTime t) { updateInner(t); }

void CCActionEase::updateInner(ccTime t) { updateIfAny(inner_, t); }

CCActionEase* CCActionEase::reverse() const { return actionWithAction(reverseIfAny(inner_.get())); }

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate) {
    if (!CCActionEase::initWithAction(action)) return false;
    setRate(rate);
    return true;
}

CCActionEase* CCEaseRateAction::reverse() const { return withInverseRate(reversedAs<CCEaseRateAction>()); }

CCActionEase* CCEaseRateAction::withInverseRate(CCEaseRateAction* reversed) {
    // Example: a rate of 2 reverses to a rate of 0.5.
    reversed->setRate(1 / reversed->rate());
    return reversed;
}

// With rate 2, t = 0.5 gives 0.25.
void CCEaseIn::update(ccTime t) { updateInner(std::pow(asFloat(t), rate_)); }

CCActionEase* CCEaseIn::reverse() const { return withInverseRate(reversedAs<CCEaseIn>()); }

void CCEaseOut::update(ccTime t) { updateInner(std::pow(asFloat(t), 1 / rate_)); }

CCActionEase* CCEaseOut::reverse() const { return withInverseRate(reversedAs<CCEaseOut>()); }

void CCEaseInOut::update(ccTime t) {
    const double u = t * 2;
    if (u < 1) {
        // With rate 2, t = 0.25 gives 0.5 × 0.5² = 0.125 and t = 0.75 gives 0.875; both halves
        // reach 0.5 at t = 0.5.
        updateInner(0.5 * std::pow(asFloat(u), rate_));
    } else {
        updateInner(1.0 - 0.5 * std::pow(asFloat(2 - u), rate_));
    }
}

// Without the check, t = 0 would give 2^−10 rather than 0.
void CCEaseExponentialIn::update(ccTime t) { updateInner(t == 0 ? 0 : std::exp2(asFloat(10 * (t - 1)))); }

CCActionEase* CCEaseExponentialIn::reverse() const { return reversedAs<CCEaseExponentialOut>(); }

void CCEaseExponentialOut::update(ccTime t) { updateInner(t == 1 ? 1 : 1 - std::exp2(asFloat(-10 * t))); }

CCActionEase* CCEaseExponentialOut::reverse() const { return reversedAs<CCEaseExponentialIn>(); }

void CCEaseExponentialInOut::update(ccTime t) {
    if (t == 0 || t == 1) {
        updateInner(t);
        return;
    }
    const double u = t * 2;
    const double v = u - 1;
    if (u < 1) {
        updateInner(0.5 * std::exp2(asFloat(10 * v)));
    } else {
        // t = 0.5 gives u = 1, v = 0 and 0.5 × (2 − 1) = 0.5; t = 0.25 gives 0.5 × 2^−5 =
        // 0.015625.
        updateInner(0.5 * (2 - std::exp2(asFloat(-10 * v))));
    }
}

void CCEaseSineIn::update(ccTime t) { updateInner(1 - std::cos(asFloat(t * kEaseHalfPi))); }

CCActionEase* CCEaseSineIn::reverse() const { return reversedAs<CCEaseSineOut>(); }

void CCEaseSineOut::update(ccTime t) { updateInner(std::sin(asFloat(t * kEaseHalfPi))); }

CCActionEase* CCEaseSineOut::reverse() const { return reversedAs<CCEaseSineIn>(); }

void CCEaseSineInOut::update(ccTime t) { updateInner(-0.5 * (std::cos(asFloat(t * kEasePi)) - 1)); }

// The result dips below 0 while (k + 1)t < k, roughly t < 0.63, and reaches 1 at t = 1 because the
// two constants differ by one.
void CCEaseBackIn::update(ccTime t) { updateInner(t * t * (kBackOvershootPlusOne * t - kBackOvershoot)); }

CCActionEase* CCEaseBackIn::reverse() const { return reversedAs<CCEaseBackOut>(); }

void CCEaseBackOut::update(ccTime t) {
    const double w = t - 1;
    updateInner(w * w * (kBackOvershootPlusOne * w + kBackOvershoot) + 1);
}

CCActionEase* CCEaseBackOut::reverse() const { return reversedAs<CCEaseBackIn>(); }

void CCEaseBackInOut::update(ccTime t) {
    const double u = t * 2;
    if (u < 1) {
        // At t = 0.5 (u = 1) the second branch runs with w = −1 and gives 0.5, joining the halves.
        updateInner(u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot) / 2);
    } else {
        const double w = u - 2;
        updateInner(w * w * (kBackInOutOvershootPlusOne * w + kBackInOutOvershoot) / 2 + 1);
    }
}
