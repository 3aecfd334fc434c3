/*
 * Drives an inner action on another clock. CCRepeat maps its own progress t onto several runs of a
 * finite action, CCRepeatForever restarts an interval action whenever it finishes, and CCSpeed
 * multiplies each step's dt. Starting, stopping and reversing pass through to the inner action.
 */
#include "engine/actions/CCRepeat.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/CCActionInstant.h"

CCRepeat* CCRepeat::actionWithAction(CCFiniteTimeAction* action, uint64_t times) {
    return createAutoreleased<CCRepeat>([&](CCRepeat* made) { return made->initWithAction(action, times); });
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, uint64_t times) {
    // The repeat lasts the inner duration times the count, so 0.5 s four times gives 2 s.
    if (!initWithDuration(durationOf(action) * static_cast<double>(times))) return false;
    times_ = times;
    setInnerAction(action);
    isActionInstant_ = dynamic_cast<CCActionInstant*>(action) != nullptr;
    // A count of 0 stays 0: lowered, it would wrap round and the repetitions
    // of a zero-length action would never end.
    if (isActionInstant_ && times_ > 0) --times_;
    total_ = 0;
    return true;
}

CCRepeat* CCRepeat::copy() const {
    Ref<CCRepeat> made = newObject<CCRepeat>(
        [&](CCRepeat* copy) { return copy->initWithAction(copyIfAny(innerAction_.get()), times_); });
    return made.detach();
}

void CCRepeat::startWithTarget(Object* target) {
    total_ = 0;
    // The share of the repeat's progress that one repetition takes: 0.5 / 2 = 0.25.
    nextDt_ = durationOf(innerAction_) / duration_;
    CCActionInterval::startWithTarget(target);
    startIfAny(innerAction_, target);
}

void CCRepeat::stop() {
    stopIfAny(innerAction_);
    CCActionInterval::stop();
}

void CCRepeat::update(ccTime t) {
    CCFiniteTimeAction* inner = innerAction_;
    const ccTime share = durationOf(inner) / duration_;
    if (t < nextDt_) {
        const float product = static_cast<float>(static_cast<double>(times_) * t);
        // Still inside the current repetition: with a count of 4, t = 0.2 gives 0.8 as the inner
        // progress.
        updateIfAny(inner, std::fmod(product, 1.0f));
        return;
    }
    // Finishes, counts and restarts each repetition whose end t has passed. Going from t = 0.2 to
    // t = 0.6 with a share of 0.25, it closes two, leaving total_ at 2 and nextDt_ at 0.75; the
    // inner action then gets 0.6 - 0.5 = 0.1.
    while (nextDt_ < t && total_ < times_) {
        updateIfAny(inner, 1.0);
        ++total_;
        stopIfAny(inner);
        startIfAny(inner, target_);
        nextDt_ += share;
    }
    // The last frame may reach t = 1 while the strict < in the loop leaves the final repetition
    // uncounted; counting it here lets isDone turn true.
    if (t >= 1.0 && total_ < times_) ++total_;
    // An instant inner action gets only the full updates from the loop.
    if (isActionInstant_) return;
    if (total_ == times_) {
        updateIfAny(inner, 1.0);
        stopIfAny(inner);
    } else {
        // The repeat's own progress past the repetition's start, not scaled.
        updateIfAny(inner, t - (nextDt_ - share));
    }
}

CCRepeat* CCRepeat::reverse() const { return actionWithAction(reverseIfAny(innerAction_.get()), times_); }

CCRepeatForever* CCRepeatForever::actionWithAction(CCActionInterval* action) {
    return createAutoreleased<CCRepeatForever>([&](CCRepeatForever* made) { return made->initWithAction(action); });
}

bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    if (!CCAction::init()) return false;
    setInnerAction(action);
    return true;
}

CCRepeatForever* CCRepeatForever::copy() const {
    Ref<CCRepeatForever> made = newObject<CCRepeatForever>(
        [&](CCRepeatForever* copy) { return copy->initWithAction(copyIfAny(innerAction_.get())); });
    return made.detach();
}

void CCRepeatForever::startWithTarget(Object* target) {
    CCAction::startWithTarget(target);
    startIfAny(innerAction_, target);
}

void CCRepeatForever::step(ccTime dt) {
    CCActionInterval* inner = innerAction_;
    if (!inner) return;
    inner->step(dt);
    if (inner->isDone()) {
        // The time that ran past the end; for example, elapsed 1.2 of a 1.0 s action leaves 0.2
        // for the new cycle.
        const ccTime surplus = inner->elapsed() - inner->duration();
        inner->startWithTarget(target_);
        inner->step(0.0);  // the first tick: progress 0
        inner->step(surplus);
    }
}

CCRepeatForever* CCRepeatForever::reverse() const {
    return CCRepeatForever::actionWithAction(reverseIfAny(innerAction_.get()));
}

CCSpeed* CCSpeed::actionWithAction(CCActionInterval* action, double speed) {
    return createAutoreleased<CCSpeed>([&](CCSpeed* made) { return made->initWithAction(action, speed); });
}

bool CCSpeed::initWithAction(CCActionInterval* action, double speed) {
    if (!CCAction::init()) return false;
    setInnerAction(action);
    speed_ = speed;
    return true;
}

CCSpeed* CCSpeed::copy() const {
    Ref<CCSpeed> made =
        newObject<CCSpeed>([&](CCSpeed* copy) { return copy->initWithAction(copyIfAny(innerAction_.get()), speed_); });
    return made.detach();
}

void CCSpeed::startWithTarget(Object* target) {
    CCAction::startWithTarget(target);
    startIfAny(innerAction_, target);
}

void CCSpeed::stop() {
    stopIfAny(innerAction_);
    CCAction::stop();
}

void CCSpeed::step(ccTime dt) {
    // A speed of 2 runs the inner action twice as fast; at 0 it stops advancing.
    if (innerAction_) innerAction_->step(dt * speed_);
}

bool CCSpeed::isDone() const { return isDoneIfAny(innerAction_); }

CCSpeed* CCSpeed::reverse() const { return CCSpeed::actionWithAction(reverseIfAny(innerAction_.get()), speed_); }
