/*
 * Computes elastic curves: a sine of the stored period, shifted by a quarter period and scaled by
 * a power of two that grows (in) or decays (out). The ends are passed through unchanged before any
 * maths runs.
 */
#include "engine/actions/CCActionEaseElastic.h"

#include <cmath>

#include "engine/actions/EaseConstants.h"

namespace {

// sinf of x × 2π / period, with 2π formed as (x × π) doubled.
double wave(double x, float period) { return std::sin(static_cast<float>(x * kEasePi * 2 / period)); }

// Like wave, this rounds to float first so exp2 takes its float overload.
double power2(double exponent) { return std::exp2(static_cast<float>(exponent)); }

}  // namespace

bool CCEaseElastic::initWithAction(CCActionInterval* action, float period) {
    if (!CCActionEase::initWithAction(action)) return false;
    period_ = period;
    return true;
}

void CCEaseElasticIn::update(ccTime t) {
    if (t == 0 || t == 1) {
        updateInner(t);
        return;
    }
    const float period = usablePeriod();
    // s is a quarter period: 0.075 for the default 0.3.
    const double s = period / 4.0f;
    updateInner(-power2(10 * (t - 1)) * wave(t - 1 - s, period));
}

CCActionEase* CCEaseElasticIn::reverse() const { return reversedAs<CCEaseElasticOut>(); }

void CCEaseElasticOut::update(ccTime t) {
    if (t == 0 || t == 1) {
        updateInner(t);
        return;
    }
    const float period = usablePeriod();
    const double s = period / 4.0f;
    updateInner(power2(-10 * t) * wave(t - s, period) + 1);
}

CCActionEase* CCEaseElasticOut::reverse() const { return reversedAs<CCEaseElasticIn>(); }

void CCEaseElasticInOut::update(ccTime t) {
    if (t == 0 || t == 1) {
        updateInner(t);
        return;
    }
    // Unlike usablePeriod, this writes the fallback into period_, so copies and reverses made
    // afterwards carry 0.45.
    if (period_ == 0) period_ = 0.45f;
    const double s = period_ / 4.0f;
    const double v = t * 2 - 1;
    if (v < 0) {
        updateInner(-0.5 * power2(10 * v) * wave(v - s, period_));
    } else {
        updateInner(power2(-10 * v) * wave(v - s, period_) * 0.5 + 1);
    }
}
