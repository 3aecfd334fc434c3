#pragma once
// CCRepeat: an action a number of times; CCRepeatForever: an interval action
// without end; CCSpeed: an interval action with its clock scaled. The inner
// action is retained, not copied.

#include <cstdint>

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CCRepeat : public CCActionInterval {
public:
    static CCRepeat* actionWithAction(CCFiniteTimeAction* action, uint64_t times);
    // Lasts times × the inner duration. An instant inner action runs one time
    // fewer than the count (its first repetition falls on the start frame,
    // which does nothing).
    bool initWithAction(CCFiniteTimeAction* action, uint64_t times);
    const char* className() const override { return "CCRepeat"; }
    CCRepeat* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(ccTime t) override;
    bool isDone() const override { return total_ == times_; }
    CCRepeat* reverse() const override;

    CCFiniteTimeAction* innerAction() const { return innerAction_.get(); }
    void setInnerAction(CCFiniteTimeAction* action) { innerAction_ = action; }

private:
    uint64_t times_ = 0;
    uint64_t total_ = 0;
    ccTime nextDt_ = 0;  // the progress at which the current repetition ends
    bool isActionInstant_ = false;
    Ref<CCFiniteTimeAction> innerAction_;
};

class CCRepeatForever : public CCAction {
public:
    static CCRepeatForever* actionWithAction(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);
    const char* className() const override { return "CCRepeatForever"; }
    CCRepeatForever* copy() const override;
    void startWithTarget(Object* target) override;
    // Restarts the inner action when it is done, carrying the time that ran
    // past its end into the next cycle.
    void step(ccTime dt) override;
    bool isDone() const override { return false; }
    // An autoreleased endless repeat of the inner action's reverse.
    virtual CCRepeatForever* reverse() const;

    CCActionInterval* innerAction() const { return innerAction_.get(); }
    void setInnerAction(CCActionInterval* action) { innerAction_ = action; }

private:
    Ref<CCActionInterval> innerAction_;
};

class CCSpeed : public CCAction {
public:
    static CCSpeed* actionWithAction(CCActionInterval* action, double speed);
    bool initWithAction(CCActionInterval* action, double speed);
    const char* className() const override { return "CCSpeed"; }
    CCSpeed* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    // The inner action steps dt × speed.
    void step(ccTime dt) override;
    bool isDone() const override;
    virtual CCSpeed* reverse() const;

    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    CCActionInterval* innerAction() const { return innerAction_.get(); }
    void setInnerAction(CCActionInterval* action) { innerAction_ = action; }

private:
    Ref<CCActionInterval> innerAction_;
    double speed_ = 0;
};
