#pragma once
// CCDelayTime: a pause. CCReverseTime: another action played backwards.
// CCTargetedAction: another action run on a node of its own choosing.

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* actionWithDuration(ccTime duration);
    const char* className() const override { return "CCDelayTime"; }
    CCDelayTime* copy() const override;
    void update(ccTime t) override;
    CCDelayTime* reverse() const override { return actionWithDuration(duration_); }
};

class CCReverseTime : public CCActionInterval {
public:
    static CCReverseTime* actionWithAction(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);
    const char* className() const override { return "CCReverseTime"; }
    CCReverseTime* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    // The inner action receives 1 − t.
    void update(ccTime t) override;
    // A copy of the inner action, played forwards (nothing when the inner
    // action is not an interval action).
    CCActionInterval* reverse() const override;

private:
    Ref<CCFiniteTimeAction> other_;
};

class CCTargetedAction : public CCActionInterval {
public:
    static CCTargetedAction* actionWithTarget(Object* target, CCFiniteTimeAction* action);
    bool initWithTarget(Object* target, CCFiniteTimeAction* action);
    const char* className() const override { return "CCTargetedAction"; }
    // Copies the inner action; the forced target is shared.
    CCTargetedAction* copy() const override;
    // Its own target is the one given; the inner action runs on the forced target.
    void startWithTarget(Object* target) override;
    // Stops the inner action only.
    void stop() override;
    void update(ccTime t) override;

    Object* forcedTarget() const { return forcedTarget_.get(); }
    void setForcedTarget(Object* target) { forcedTarget_ = target; }

private:
    Ref<Object> forcedTarget_;
    Ref<CCFiniteTimeAction> action_;
};
