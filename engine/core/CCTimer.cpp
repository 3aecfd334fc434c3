/*
 * Implements the timer step shared by both timer kinds, and each kind's setup, firing and
 * self-removal. The scheduler calls update with each tick's delta. From the elapsed time, the
 * optional first delay and the repeat count, update decides when to call the virtual trigger, and
 * when to call the virtual cancel once the count is used up. Each subclass's init stores its
 * callback and target, then calls setupTimerWithInterval to put the timer back in its unarmed
 * state.
 */
#include "engine/core/CCTimer.h"

#include <utility>

#include "engine/core/CCScheduler.h"

// Setting elapsed_ to -1 re-arms the timer, so calling this on a running timer makes its next
// update count nothing. A delay of zero or less means no first delay.
void CCTimer::setupTimerWithInterval(ccTime interval, uint32_t repeat, ccTime delay) {
    elapsed_ = -1;
    interval_ = interval;
    delay_ = delay;
    useDelay_ = delay > 0;
    repeat_ = repeat;
    runForever_ = repeat == CCTimerRepeatForever;
}

void CCTimer::update(ccTime dt) {
    if (elapsed_ == -1) {
        // Arming: this tick's delta does not count.
        elapsed_ = 0;
        nTimesExecuted_ = 0;
        return;
    }
    // A forever timer with no pending delay takes this short path, which keeps no count and never
    // cancels.
    if (runForever_ && !useDelay_) {
        elapsed_ += dt;
        if (elapsed_ >= interval_) {
            trigger();
            elapsed_ = 0;  // the time beyond the interval is dropped
        }
        return;
    }
    // Example: interval 1, delay 0.5, repeat 0 and deltas of 0.3. The first update arms; then
    // elapsed is 0.3, then 0.6, which fires the delay and leaves 0.1. The count becomes 1, which
    // is more than 0, so the timer cancels after that single fire.
    elapsed_ += dt;
    if (useDelay_) {
        if (elapsed_ >= delay_) {
            trigger();
            elapsed_ -= delay_;  // the excess counts toward the next interval
            nTimesExecuted_ += 1;
            useDelay_ = false;
        }
    } else if (elapsed_ >= interval_) {
        trigger();
        elapsed_ = 0;
        nTimesExecuted_ += 1;
    }
    // Repeat n fires n + 1 times.
    if (!runForever_ && nTimesExecuted_ > repeat_) cancel();
}

CCTimerTargetSelector* CCTimerTargetSelector::timerWithTarget(Object* target, Selector<ccTime> selector) {
    return timerWithTarget(target, selector, 0);
}

CCTimerTargetSelector* CCTimerTargetSelector::timerWithTarget(Object* target, Selector<ccTime> selector,
                                                              ccTime interval) {
    // The timer repeats forever with no delay. With interval 0, it fires on every update after the
    // arming one, since elapsed is never negative there.
    return createAutoreleased<CCTimerTargetSelector>([&](CCTimerTargetSelector* timer) {
        return timer->initWithTarget(target, selector, interval, CCTimerRepeatForever, 0);
    });
}

bool CCTimerTargetSelector::initWithTarget(Object* target, Selector<ccTime> selector) {
    return initWithTarget(target, selector, 0, CCTimerRepeatForever, 0);
}

bool CCTimerTargetSelector::initWithTarget(Object* target, Selector<ccTime> selector, ccTime interval,
                                           uint32_t repeat, ccTime delay) {
    target_ = target;
    selector_ = selector;
    setupTimerWithInterval(interval, repeat, delay);
    return true;
}

std::string CCTimerTargetSelector::description() const {
    std::string fields = "target:";
    fields += target_ ? target_->className() : "(null)";
    fields += " selector:(";
    fields += selector_ ? selector_.name() : "(null)";
    return describeObject(this, fields + ")");
}

// The callback gets elapsed_ before update resets it, so it includes the overshoot, for example
// 1.2 for an interval of 1.
void CCTimerTargetSelector::trigger() { selector_(target_, elapsed_); }

void CCTimerTargetSelector::cancel() {
    // Removal is asked for by selector and target, the pair the timer runs for; with no scheduler
    // set, nothing happens.
    if (scheduler_) scheduler_->unscheduleSelector(selector_, target_);
}

CCTimerBlock* CCTimerBlock::timerWithTarget(Object* target, ccTime interval, const std::string& key,
                                            CCTimerBlockFunction block) {
    return createAutoreleased<CCTimerBlock>([&](CCTimerBlock* timer) {
        return timer->initWithTarget(target, interval, CCTimerRepeatForever, 0, key, std::move(block));
    });
}

bool CCTimerBlock::initWithTarget(Object* target, ccTime interval, uint32_t repeat, ccTime delay,
                                  const std::string& key, CCTimerBlockFunction block) {
    block_ = std::move(block);
    key_ = key;
    target_ = target;
    setupTimerWithInterval(interval, repeat, delay);
    return true;
}

std::string CCTimerBlock::description() const { return describeObject(this, "block"); }

void CCTimerBlock::trigger() {
    if (block_) block_(elapsed_);
}

void CCTimerBlock::cancel() {
    // Block timers are removed by key and target, not by their callable.
    if (scheduler_) scheduler_->unscheduleBlockForKey(key_, target_);
}
