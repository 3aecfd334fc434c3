/*
 * Implements the base action protocol and the interval action that turns elapsed time into
 * progress. CCAction only records its target and tag, does nothing when stepped, and reports
 * itself done at once. CCActionInterval counts time from startWithTarget, skips the first step's
 * delta, and hands update() the ratio of elapsed time to duration clamped to 0..1; action families
 * override update() to apply their change.
 */
#include "engine/core/CCAction.h"

#include <algorithm>

CCAction* CCAction::action() { return createAutoreleased<CCAction>(); }

bool CCAction::init() {
    originalTarget_ = nullptr;
    target_ = nullptr;
    tag_ = -1;
    return true;
}

std::string CCAction::description() const { return describeObject(this, "Tag = " + std::to_string(tag_)); }

CCAction* CCAction::copy() const {
    Ref<CCAction> copy = newObject<CCAction>();
    copy->setTag(tag_);
    return copy.detach();
}

void CCAction::startWithTarget(Object* target) {
    originalTarget_ = target;
    target_ = target;
}

void CCAction::stop() { target_ = nullptr; }

bool CCAction::isDone() const { return true; }

void CCAction::step(ccTime) {}

void CCAction::update(ccTime) {}

CCActionInterval* CCActionInterval::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCActionInterval>([&](CCActionInterval* action) {
        return action->initWithDuration(duration);
    });
}

bool CCActionInterval::init() { return false; }

bool CCActionInterval::initWithDuration(ccTime duration) {
    if (!CCAction::init()) return false;
    // A zero duration becomes kMinimumDuration, so the progress ratio never divides by zero and
    // the first counted delta finishes the action.
    duration_ = duration == 0 ? kMinimumDuration : duration;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

CCActionInterval* CCActionInterval::copy() const {
    Ref<CCActionInterval> made =
        newObject<CCActionInterval>([&](CCActionInterval* copy) { return copy->initWithDuration(duration()); });
    return made.detach();
}

bool CCActionInterval::isDone() const { return elapsed_ >= duration_; }

void CCActionInterval::step(ccTime dt) {
    if (firstTick_) {
        // The first step's delta is not counted.
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Example: duration 2 with elapsed 0.5 gives progress 0.25, while an overshoot to 2.1 gives
    // 1.05 and is clamped to 1 before update.
    ccTime progress = elapsed_ / std::max(duration_, kMinimumDuration);
    update(std::max(0.0, std::min(progress, 1.0)));
}

void CCActionInterval::startWithTarget(Object* target) {
    CCFiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}
