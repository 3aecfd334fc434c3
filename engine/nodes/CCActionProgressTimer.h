#pragma once
// Interval actions that animate a progress timer's percentage. Their target
// must be a CCProgressTimer; any other target is a programming error.

#include "engine/core/CCAction.h"

// From the timer's percentage at the start (0 when it stands at 100) to a target.
class CCProgressTo : public CCActionInterval {
public:
    static CCProgressTo* actionWithDuration(ccTime duration, float percent);
    bool initWithDuration(ccTime duration, float percent);
    const char* className() const override { return "CCProgressTo"; }
    CCProgressTo* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    float to_ = 0;
    float from_ = 0;
};

// Between two fixed percentages; the reverse runs the other way.
class CCProgressFromTo : public CCActionInterval {
public:
    static CCProgressFromTo* actionWithDuration(ccTime duration, float fromPercentage, float toPercentage);
    bool initWithDuration(ccTime duration, float fromPercentage, float toPercentage);
    const char* className() const override { return "CCProgressFromTo"; }
    CCProgressFromTo* copy() const override;
    CCProgressFromTo* reverse() const override;
    void update(ccTime t) override;

private:
    float to_ = 0;
    float from_ = 0;
};
