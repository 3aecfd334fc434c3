#pragma once
// Bounce easing: a ball dropped (out) or its time-reversed rise (in).

#include "engine/actions/CCActionEase.h"

class CCEaseBounce : public CCEaseCurve<CCEaseBounce, CCActionEase> {
public:
    const char* className() const override { return "CCEaseBounce"; }
    // The bounce curve B(t): four parabolas of decreasing height.
    double bounceTime(double t) const;
};

class CCEaseBounceIn : public CCEaseCurve<CCEaseBounceIn, CCEaseBounce> {
public:
    const char* className() const override { return "CCEaseBounceIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseBounceOut : public CCEaseCurve<CCEaseBounceOut, CCEaseBounce> {
public:
    const char* className() const override { return "CCEaseBounceOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseBounceInOut : public CCEaseCurve<CCEaseBounceInOut, CCEaseBounce> {
public:
    const char* className() const override { return "CCEaseBounceInOut"; }
    void update(ccTime t) override;
};
