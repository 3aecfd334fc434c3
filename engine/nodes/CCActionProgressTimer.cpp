/*
 * Drives a CCProgressTimer's percentage over an interval. The factories build and initialize the
 * actions, and each update sets from + (to − from)·t on the timer. CCProgressTo reads its start
 * from the timer when it starts. CCProgressFromTo carries both ends and reverses by swapping them.
 */
#include "engine/nodes/CCActionProgressTimer.h"

#include "engine/nodes/CCProgressTimer.h"
#include "platform/foundation/EngineException.h"

namespace {

CCProgressTimer* progressTimerOf(Object* target) {
    auto* timer = dynamic_cast<CCProgressTimer*>(target);
    // dynamic_cast gives null for any target that is not a CCProgressTimer, and engineAssert
    // checks for that before the timer is used.
    engineAssert(timer != nullptr, "a progress action needs a CCProgressTimer as its target");
    return timer;
}

// from + (to - from)·t: the difference in single precision, the rest in double.
void setProgress(Object* target, float from, float to, ccTime t) {
    const float difference = to - from;
    // E.g. from 20, to 80 and t 0.5: the difference is 60, giving 20 + 30 = 50 percent.
    progressTimerOf(target)->setPercentage(static_cast<float>(from + static_cast<double>(difference) * t));
}

}  // namespace

CCProgressTo* CCProgressTo::actionWithDuration(ccTime duration, float percent) {
    return createAutoreleased<CCProgressTo>(
        [&](CCProgressTo* action) { return action->initWithDuration(duration, percent); });
}

bool CCProgressTo::initWithDuration(ccTime duration, float percent) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    to_ = percent;
    return true;
}

CCProgressTo* CCProgressTo::copy() const {
    // Only the duration and the target percentage are carried over; from_ is read again when the
    // copy starts.
    return newObject<CCProgressTo>([&](CCProgressTo* copy) { return copy->initWithDuration(duration_, to_); }).detach();
}

void CCProgressTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    const float current = progressTimerOf(target)->percentage();
    // A full timer starts over from empty.
    from_ = current == 100 ? 0 : current;
}

void CCProgressTo::update(ccTime t) { setProgress(target_, from_, to_, t); }

CCProgressFromTo* CCProgressFromTo::actionWithDuration(ccTime duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<CCProgressFromTo>([&](CCProgressFromTo* action) {
        return action->initWithDuration(duration, fromPercentage, toPercentage);
    });
}

bool CCProgressFromTo::initWithDuration(ccTime duration, float fromPercentage, float toPercentage) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

CCProgressFromTo* CCProgressFromTo::copy() const {
    Ref<CCProgressFromTo> made = newObject<CCProgressFromTo>(
        [&](CCProgressFromTo* copy) { return copy->initWithDuration(duration_, from_, to_); });
    return made.detach();
}

// Built through actionWithDuration rather than newObject, which copy uses.
CCProgressFromTo* CCProgressFromTo::reverse() const { return actionWithDuration(duration_, to_, from_); }

void CCProgressFromTo::update(ccTime t) { setProgress(target_, from_, to_, t); }
