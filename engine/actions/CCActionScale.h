/*
 * Each By class derives from its To class and shares its protected start, end and delta fields;
 * the By versions differ only in how startWithTarget fills the deltas and in offering a reverse.
 */
#pragma once
// Scale and skew over time: to absolute values, or by a factor (scale) or an
// angle (skew).

#include "engine/core/CCAction.h"

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* actionWithDuration(ccTime duration, float scale);
    static CCScaleTo* actionWithDuration(ccTime duration, float scaleX, float scaleY);
    bool initWithDuration(ccTime duration, float scale);
    bool initWithDuration(ccTime duration, float scaleX, float scaleY);
    const char* className() const override { return "CCScaleTo"; }
    CCScaleTo* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

protected:
    // Read from the node in startWithTarget; the deltas are computed from them.
    float startScaleX_ = 0, startScaleY_ = 0;
    float endScaleX_ = 0, endScaleY_ = 0;  // CCScaleBy: the factors
    // CCScaleTo sets end − start here, and CCScaleBy then overwrites it with start·factor − start.
    float deltaX_ = 0, deltaY_ = 0;
};

class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* actionWithDuration(ccTime duration, float scale);
    static CCScaleBy* actionWithDuration(ccTime duration, float scaleX, float scaleY);
    const char* className() const override { return "CCScaleBy"; }
    CCScaleBy* copy() const override;
    void startWithTarget(Object* target) override;
    // Scales by 1/factor.
    CCScaleBy* reverse() const override;
};

class CCSkewTo : public CCActionInterval {
public:
    static CCSkewTo* actionWithDuration(ccTime duration, float skewX, float skewY);
    bool initWithDuration(ccTime duration, float skewX, float skewY);
    const char* className() const override { return "CCSkewTo"; }
    CCSkewTo* copy() const override;
    // Wraps the start skew (X modulo 180, Y modulo 360) and turns at most 180.
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

protected:
    float startSkewX_ = 0, startSkewY_ = 0;
    // For CCSkewBy these hold the relative amounts until start, then start + amount.
    float endSkewX_ = 0, endSkewY_ = 0;
    float deltaX_ = 0, deltaY_ = 0;
};

class CCSkewBy : public CCSkewTo {
public:
    static CCSkewBy* actionWithDuration(ccTime duration, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(ccTime duration, float deltaSkewX, float deltaSkewY);
    const char* className() const override { return "CCSkewBy"; }
    CCSkewBy* copy() const override;
    void startWithTarget(Object* target) override;
    CCSkewBy* reverse() const override;

private:
    // The configured relative skews, unchanged after init, which copy and reverse rely on.
    float skewX_ = 0, skewY_ = 0;
};
