#pragma once
// Elastic easing: an oscillation that settles (out) or builds up (in), with a
// period (float, 0.3 by default).

#include "engine/actions/CCActionEase.h"

class CCEaseElastic : public CCEaseCurve<CCEaseElastic, CCActionEase> {
public:
    // The default period, 0.3 as a float.
    static constexpr float kDefaultPeriod = 0.3f;

    bool initWithAction(CCActionInterval* action) { return initWithAction(action, kDefaultPeriod); }
    bool initWithAction(CCActionInterval* action, float period);
    const char* className() const override { return "CCEaseElastic"; }

    float period() const { return period_; }
    void setPeriod(float period) { period_ = period; }
    bool initLike(const CCEaseElastic& model, CCActionInterval* inner) { return initWithAction(inner, model.period_); }

protected:
    // The period the in and out curves divide by: 0 would divide by zero, so
    // it stands for the default.
    float usablePeriod() const { return period_ == 0 ? kDefaultPeriod : period_; }

    float period_ = kDefaultPeriod;
};

class CCEaseElasticIn : public CCEaseCurve<CCEaseElasticIn, CCEaseElastic> {
public:
    const char* className() const override { return "CCEaseElasticIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseElasticOut : public CCEaseCurve<CCEaseElasticOut, CCEaseElastic> {
public:
    const char* className() const override { return "CCEaseElasticOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

// A period of 0 becomes 0.45 at the first update, and stays so.
class CCEaseElasticInOut : public CCEaseCurve<CCEaseElasticInOut, CCEaseElastic> {
public:
    const char* className() const override { return "CCEaseElasticInOut"; }
    void update(ccTime t) override;
};
