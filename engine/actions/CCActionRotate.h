/*
 * Each action keeps its configuration apart from per-run state: CCRotateTo stores a destination
 * and derives a start and difference on each run, while CCRotateBy stores a relative angle and
 * only a start.
 */
#pragma once
// Rotation over time, in degrees: to an angle the short way round, or by an angle.

#include "engine/core/CCAction.h"

class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* actionWithDuration(ccTime duration, float angle);
    static CCRotateTo* actionWithDuration(ccTime duration, float angleX, float angleY);
    bool initWithDuration(ccTime duration, float angle);
    bool initWithDuration(ccTime duration, float angleX, float angleY);
    const char* className() const override { return "CCRotateTo"; }
    CCRotateTo* copy() const override;
    // Wraps the node's rotation into (−360, 360) and turns at most 180 degrees.
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    // Only the destinations come from init and are carried by copy; the start and difference
    // fields are filled by startWithTarget and read by update.
    float dstAngleX_ = 0, startAngleX_ = 0, diffAngleX_ = 0;
    float dstAngleY_ = 0, startAngleY_ = 0, diffAngleY_ = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* actionWithDuration(ccTime duration, float angle);
    static CCRotateBy* actionWithDuration(ccTime duration, float angleX, float angleY);
    bool initWithDuration(ccTime duration, float angle);
    bool initWithDuration(ccTime duration, float angleX, float angleY);
    const char* className() const override { return "CCRotateBy"; }
    CCRotateBy* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;
    CCRotateBy* reverse() const override;

private:
    // The angles are relative turns used by copy and reverse, while the start angles belong to the
    // current run only.
    float angleX_ = 0, startAngleX_ = 0;
    float angleY_ = 0, startAngleY_ = 0;
};
