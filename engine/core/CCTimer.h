#pragma once
// Interval timers run by the scheduler: a target with one of its operations
// (CCTimerTargetSelector) or a block named by a key (CCTimerBlock).
//
// A timer is created unarmed; its first step arms it without counting that
// step's delta. A timer with repeat n fires n + 1 times and then removes itself
// from its scheduler (cancel); CCTimerRepeatForever makes it fire without end.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

class CCScheduler;

// The repeat count of a timer that never ends (the largest 32-bit value less one).
inline constexpr uint32_t CCTimerRepeatForever = 4294967294u;

// The callable of a block timer; it receives the timer's elapsed time.
using CCTimerBlockFunction = std::function<void(ccTime)>;

class CCTimer : public Object {
public:
    const char* className() const override { return "CCTimer"; }

    void setupTimerWithInterval(ccTime interval, uint32_t repeat, ccTime delay);
    // One step of the timer with the tick's delta; fires and cancels as due.
    virtual void update(ccTime dt);
    // Calls the callback with the elapsed time (nothing in the base).
    virtual void trigger() {}
    // Removes the timer from its scheduler (nothing in the base).
    virtual void cancel() {}

    ccTime interval() const { return interval_; }
    void setInterval(ccTime interval) { interval_ = interval; }

    // The scheduler that runs the timer, which cancel() asks to remove it; the
    // scheduler sets it when it adds the timer.
    CCScheduler* scheduler() const { return scheduler_; }
    void setScheduler(CCScheduler* scheduler) { scheduler_ = scheduler; }

protected:
    ccTime interval_ = 0;
    ccTime elapsed_ = -1;  // -1: not yet armed
    bool runForever_ = false;
    bool useDelay_ = false;
    uint32_t nTimesExecuted_ = 0;
    uint32_t repeat_ = 0;
    ccTime delay_ = 0;
    CCScheduler* scheduler_ = nullptr;
};

class CCTimerTargetSelector : public CCTimer {
public:
    static CCTimerTargetSelector* timerWithTarget(Object* target, Selector<ccTime> selector);
    static CCTimerTargetSelector* timerWithTarget(Object* target, Selector<ccTime> selector, ccTime interval);

    bool initWithTarget(Object* target, Selector<ccTime> selector);
    bool initWithTarget(Object* target, Selector<ccTime> selector, ccTime interval, uint32_t repeat, ccTime delay);

    const char* className() const override { return "CCTimerTargetSelector"; }
    std::string description() const override;
    void trigger() override;
    void cancel() override;

    const Selector<ccTime>& selector() const { return selector_; }
    Object* target() const { return target_; }

private:
    Object* target_ = nullptr;  // not retained
    Selector<ccTime> selector_;  // the name and the target's implementation
};

class CCTimerBlock : public CCTimer {
public:
    static CCTimerBlock* timerWithTarget(Object* target, ccTime interval, const std::string& key,
                                         CCTimerBlockFunction block);

    bool initWithTarget(Object* target, ccTime interval, uint32_t repeat, ccTime delay, const std::string& key,
                        CCTimerBlockFunction block);

    const char* className() const override { return "CCTimerBlock"; }
    std::string description() const override;
    void trigger() override;
    void cancel() override;

    const std::string& key() const { return key_; }
    Object* target() const { return target_; }

private:
    CCTimerBlockFunction block_;
    std::string key_;
    Object* target_ = nullptr;  // not retained; names the target record only
};
