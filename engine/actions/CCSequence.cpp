/*
 * Runs two finite actions one after the other (CCSequence) or at the same time (CCSpawn) on one
 * target, and folds lists of actions into nested pairs of either kind. A sequence maps its own
 * progress t onto one member at a time through split_. It remembers the member it drove last in
 * last_, so it can start, finish and stop members as t crosses the split in either direction. A
 * spawn pads its shorter member with a trailing delay at init, then starts, updates and stops both
 * members with the same progress. startWithTarget must run before update, because it sets split_
 * and resets last_.
 */
#include "engine/actions/CCSequence.h"

#include <algorithm>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/ActionFold.h"
#include "engine/actions/CCDelayTime.h"

CCSequence* CCSequence::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    return createAutoreleased<CCSequence>([&](CCSequence* action) { return action->initOne(one, two); });
}

CCFiniteTimeAction* CCSequence::actions(std::initializer_list<CCFiniteTimeAction*> actions) {
    return foldActionPairs<CCSequence>(actions);
}

CCFiniteTimeAction* CCSequence::actionWithArray(const CCArray* actions) {
    return foldActionArray<CCSequence>(actions);
}

bool CCSequence::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    if (!initWithDuration(durationOf(one) + durationOf(two))) return false;
    actions_[0] = one;
    actions_[1] = two;
    return true;
}

CCSequence* CCSequence::copy() const {
    Ref<CCSequence> made = newObject<CCSequence>(
        [&](CCSequence* copy) { return copy->initOne(copyIfAny(actions_[0].get()), copyIfAny(actions_[1].get())); });
    return made.detach();
}

void CCSequence::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // Gives the progress at which the first member ends; for example, members of 1 and 3 seconds
    // give 1 / 4 = 0.25. The floor on the divisor keeps a zero-length sequence from dividing by
    // zero: split_ then comes out 0, and every update goes to the second member.
    split_ = durationOf(actions_[0]) / std::max(duration_, kMinimumDuration);
    last_ = -1;
}

void CCSequence::stop() {
    // Only the member driven last can still be running; -1 means neither member has been started.
    if (last_ != -1) stopIfAny(actions_[last_]);
    CCActionInterval::stop();
}

void CCSequence::update(ccTime t) {
    int32_t found;
    ccTime newT;
    CCFiniteTimeAction* first = actions_[0];
    if (t < split_) {
        found = 0;
        // Scales the first member's share to 0..1; for example, t = 0.1 with split_ 0.25 gives
        // 0.4.
        newT = split_ != 0 ? t / split_ : 1.0;
        if (last_ == 1) {
            // Time ran backwards: undo the second action first.
            updateIfAny(actions_[1], 0);
            stopIfAny(actions_[1]);
        }
    } else {
        found = 1;
        // Rescales the rest of the time to 0..1; for example, t = 0.5 with split_ 0.25 gives 0.25
        // / 0.75 = 1/3. A split of 1 (a second member of duration 0) is pinned at 1 so that it
        // never divides by zero.
        newT = split_ == 1.0 ? 1.0 : (t - split_) / (1 - split_);
        if (last_ == -1) {
            // The first action was skipped over; its end state still applies.
            startIfAny(first, target_);
            updateIfAny(first, 1.0);
            stopIfAny(first);
        } else if (last_ == 0) {
            updateIfAny(first, 1.0);
            stopIfAny(first);
        }
    }
    CCFiniteTimeAction* chosen = actions_[found];
    // A finished member (a call-back, a repeat) is not updated again.
    if (found == last_ && isDoneIfAny(chosen)) return;
    if (found != last_) startIfAny(chosen, target_);
    updateIfAny(chosen, newT);
    last_ = found;
}

CCSequence* CCSequence::reverse() const {
    return actionOne(reverseIfAny(actions_[1].get()), reverseIfAny(actions_[0].get()));
}

CCSpawn* CCSpawn::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    return createAutoreleased<CCSpawn>([&](CCSpawn* action) { return action->initOne(one, two); });
}

CCFiniteTimeAction* CCSpawn::actions(std::initializer_list<CCFiniteTimeAction*> actions) {
    return foldActionPairs<CCSpawn>(actions);
}

CCFiniteTimeAction* CCSpawn::actionWithArray(const CCArray* actions) { return foldActionArray<CCSpawn>(actions); }

bool CCSpawn::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    const ccTime d1 = durationOf(one);
    const ccTime d2 = durationOf(two);
    if (!initWithDuration(std::max(d1, d2))) return false;
    if (d1 > d2) {
        // For example, with durations 2 and 0.5 the spawn lasts 2, and the second member becomes a
        // sequence of itself followed by a 1.5 delay.
        two = CCSequence::actionOne(two, CCDelayTime::actionWithDuration(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::actionOne(one, CCDelayTime::actionWithDuration(d2 - d1));
    }
    one_ = one;
    two_ = two;
    return true;
}

CCSpawn* CCSpawn::copy() const {
    Ref<CCSpawn> made =
        newObject<CCSpawn>([&](CCSpawn* copy) { return copy->initOne(copyIfAny(one_.get()), copyIfAny(two_.get())); });
    return made.detach();
}

void CCSpawn::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    startIfAny(one_, target_);
    startIfAny(two_, target_);
}

void CCSpawn::stop() {
    stopIfAny(one_);
    stopIfAny(two_);
    CCActionInterval::stop();
}

void CCSpawn::update(ccTime t) {
    updateIfAny(one_, t);
    updateIfAny(two_, t);
}

CCSpawn* CCSpawn::reverse() const { return actionOne(reverseIfAny(one_.get()), reverseIfAny(two_.get())); }
