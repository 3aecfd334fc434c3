/*
 * Tests the scheduler's timers and per-target updates through a Clock target that logs each
 * callback into the fixture's shared vector and can run a hook from inside it. The fixture's tick
 * helper clears that log, advances the scheduler by one delta and answers what ran. Parameterized
 * cases cover timer arming, intervals, repeats and delays, and callbacks that unschedule or pause
 * during a tick. Other tests cover update order by priority, updates added or removed mid-tick,
 * time scale, pausing, bulk removal and descriptions. Retain counts show which records still hold
 * a target. The first tick after scheduling a timer only arms it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCScheduler.h"
#include "engine/core/CCTimer.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"

namespace {

using Calls = std::vector<std::string>;

// A target that logs every callback as "<name>.<operation>" and can run a hook
// from inside any of them.
struct Clock : Object {
    std::string name;
    // Points at the fixture's log; when null nothing is logged, but received still grows.
    Calls* calls = nullptr;
    // Every delta this clock was handed, in call order, across all its callbacks.
    std::vector<ccTime> received;
    // Optional hooks, each run at the end of the matching callback.
    std::function<void()> onUpdate, onTick, onTock, onTack;

    // This name is what a selector timer's description prints for its target.
    const char* className() const override { return "Clock"; }

    void update(ccTime dt) { record("update", dt, onUpdate); }
    void tick(ccTime dt) { record("tick", dt, onTick); }
    void tock(ccTime dt) { record("tock", dt, onTock); }
    void tack(ccTime dt) { record("tack", dt, onTack); }

private:
    // The log entry and the delta are stored before the hook runs, so anything the hook causes
    // appears after this call in the log.
    void record(const char* what, ccTime dt, const std::function<void()>& hook) {
        if (calls) calls->push_back(name + "." + what);
        received.push_back(dt);
        if (hook) hook();
    }
};

class SchedulerTest : public testing::Test {
protected:
    // A fresh scheduler for each test.
    Ref<CCScheduler> scheduler = newObject<CCScheduler>();
    Calls calls;

    Ref<Clock> clock(const std::string& name) {
        Ref<Clock> made = newObject<Clock>();
        made->name = name;
        // Every clock logs into the same fixture vector, so tick sees the callbacks of all targets
        // in the order they ran.
        made->calls = &calls;
        return made;
    }

    // Runs one tick and answers the callbacks it made.
    Calls tick(ccTime dt = 0.1) {
        // Clearing first makes the answer hold only this tick's callbacks.
        calls.clear();
        scheduler->update(dt);
        return calls;
    }
};

// Timer arming, intervals, repeats and delays with injected deltas.
struct TimerCase {
    const char* name;
    // Seconds between firings; zero fires on every tick once armed.
    ccTime interval;
    // Firings after the first: 0 fires once, 2 fires three times, CCTimerRepeatForever never runs
    // out.
    uint32_t repeat;
    // Elapsed time the first firing waits for in place of the interval.
    ccTime delay;
    // The delta handed to each tick in turn.
    std::vector<ccTime> deltas;
    std::vector<int> firingTicks;  // 1-based tick numbers at which the callback runs
    std::vector<ccTime> received;  // what each firing receives
    bool removedAtEnd;             // the timer removed itself
};

class TimerFiring : public SchedulerTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFiring, FiresOnTheExpectedTicks) {
    const TimerCase& c = GetParam();
    Ref<Clock> target = clock("a");
    // The arguments after the target are interval, repeat, delay and whether the target starts
    // paused.
    scheduler->scheduleSelector(SEL(Clock, tick), target, c.interval, c.repeat, c.delay, false);
    std::vector<int> fired;
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        // A tick counts as a firing when it logged any callback; this timer is the only thing that
        // logs.
        if (!tick(c.deltas[i]).empty()) fired.push_back(static_cast<int>(i) + 1);
    }
    // A delay firing counts as the first of the repeats. With repeat 1 and a delay of 0.5, the
    // timer fires on tick 2 with 0.5 and once more on tick 4 with 1.0, then removes itself.
    EXPECT_EQ(fired, c.firingTicks);
    ASSERT_EQ(target->received.size(), c.received.size());
    // A tolerance is needed because elapsed times are sums of deltas.
    for (size_t i = 0; i < c.received.size(); ++i) EXPECT_NEAR(target->received[i], c.received[i], 1e-9);
    // The record retains the target while a timer remains.
    EXPECT_EQ(target->retainCount(), c.removedAtEnd ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerFiring,
    testing::Values(
        TimerCase{"IntervalOneWithDeltaPointFour", 1.0, CCTimerRepeatForever, 0, {0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4},
                  {4, 7}, {1.2, 1.2}, false},
        TimerCase{"IntervalZeroFiresEveryTickAfterArming", 0, CCTimerRepeatForever, 0, {0.1, 0.2, 0.3}, {2, 3},
                  {0.2, 0.3}, false},
        TimerCase{"RepeatTwoFiresThreeTimes", 0.5, 2, 0, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {2, 3, 4},
                  {0.5, 0.5, 0.5}, true},
        TimerCase{"OnceAfterDelay", 0, 0, 2.0, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {5}, {2.0}, true},
        TimerCase{"ForeverWithDelayKeepsOnlyTheDelaysExcess", 0.5, CCTimerRepeatForever, 1.0,
                  {0.375, 0.375, 0.375, 0.375, 0.375, 0.375, 0.375, 0.375}, {4, 5, 7}, {1.125, 0.5, 0.75}, false},
        TimerCase{"RepeatOneWithDelay", 1.0, 1, 0.5, {0.5, 0.5, 0.5, 0.5, 0.5}, {2, 4}, {0.5, 1.0}, true}),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, RepeatForeverIsTheLargestValueLessOne) {
    EXPECT_EQ(CCTimerRepeatForever, 4294967294u);
    // One more than forever is an ordinary (huge) repeat count: the timer still counts.
    Ref<Clock> target = clock("a");
    scheduler->scheduleSelector(SEL(Clock, tick), target, 0, 4294967295u, 0, false);
    for (int i = 0; i < 3; ++i) tick();
    // The first tick only arms, so three ticks give two firings.
    EXPECT_EQ(target->received.size(), 2u);
}

TEST_F(SchedulerTest, SchedulingAgainChangesOnlyTheInterval) {
    Ref<Clock> target = clock("a");
    // Repeat 0: this timer fires once and is then removed.
    scheduler->scheduleSelector(SEL(Clock, tick), target, 1.0, 0, 0, false);
    tick(0.4);  // arms
    tick(0.4);  // elapsed 0.4
    // Repeat, delay and paused of the second call are ignored; elapsed stays.
    scheduler->scheduleSelector(SEL(Clock, tick), target, 0.5, CCTimerRepeatForever, 5.0, true);
    // The kept 0.8 of elapsed time already meets the new 0.5 interval, so the timer fires at once
    // and receives the whole 0.8.
    EXPECT_EQ(tick(0.4), Calls{"a.tick"});
    EXPECT_NEAR(target->received[0], 0.8, 1e-9);
    // Still repeat 0: the single firing removed it.
    EXPECT_EQ(target->retainCount(), 1u);
    // The record is gone, so even a full second brings nothing.
    EXPECT_TRUE(tick(1.0).empty());
}

TEST_F(SchedulerTest, BlockTimersAreMatchedByKey) {
    Ref<Clock> target = clock("a");
    std::vector<ccTime> fired;
    auto block = [&](ccTime elapsed) { fired.push_back(elapsed); };
    // A block timer is found by its target and key, and its block receives the elapsed time.
    scheduler->scheduleBlockForKey("spin", target, 1.0, CCTimerRepeatForever, 0, false, block);
    tick(0.3);
    tick(0.3);
    // Scheduling the same key again only changes the interval to 0.5 and keeps the first block, so
    // this failing block never runs.
    scheduler->scheduleBlockForKey("spin", target, 0.5, 0, 0, false, [](ccTime) { ADD_FAILURE(); });
    tick(0.3);
    ASSERT_EQ(fired.size(), 1u);
    // The arming tick adds nothing, then 0.3 + 0.3 meets the new 0.5 interval.
    EXPECT_NEAR(fired[0], 0.6, 1e-9);
    // A selector timer of the same target does not match the block's key.
    scheduler->unscheduleSelector(SEL(Clock, tick), target);
    // Two references: this Ref and the record that still holds the block timer.
    EXPECT_EQ(target->retainCount(), 2u);
    scheduler->unscheduleBlockForKey("spin", target);
    EXPECT_EQ(target->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerDescriptions) {
    Ref<Clock> target = clock("a");
    // A timer made outside any scheduler, with a 2.0 interval.
    CCTimerTargetSelector* selectorTimer = CCTimerTargetSelector::timerWithTarget(target, SEL(Clock, tick), 2.0);
    CCTimerBlock* blockTimer = CCTimerBlock::timerWithTarget(target, 1.0, "k", [](ccTime) {});
    char address[32];
    // Formatting the pointer with %p gives the same text the description prints for the timer's
    // address.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(selectorTimer));
    EXPECT_EQ(selectorTimer->description(),
              std::string("<CCTimerTargetSelector = ") + address + " | target:Clock selector:(tick:)>");
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(blockTimer));
    EXPECT_EQ(blockTimer->description(), std::string("<CCTimerBlock = ") + address + " | block>");
    EXPECT_EQ(selectorTimer->interval(), 2.0);

    scheduler->setTimeScale(0.5);
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(scheduler.get()));
    // The time scale is printed with two decimals.
    EXPECT_EQ(scheduler->description(), std::string("<CCScheduler = ") + address + " | timeScale = 0.50 >");
}

TEST_F(SchedulerTest, HandMadeTimerTriggersAndCancelsNothing) {
    Ref<Clock> target = clock("a");
    CCTimerTargetSelector* timer = CCTimerTargetSelector::timerWithTarget(target, SEL(Clock, tick));
    timer->update(0.1);  // arms
    timer->update(0.1);
    // The arming update adds no elapsed time, so only the second update fires, with 0.1.
    EXPECT_EQ(target->received, std::vector<ccTime>{0.1});
}

// Callbacks run during a tick that unschedule themselves, other timers and
// whole targets. "a" has timers tick, tock, tack; "b" has tick. The hook runs
// in a's tick or tock on the second tick (the first only arms).
struct ReentryCase {
    const char* name;
    const char* hookIn;  // "tick" or "tock" of a
    // Runs once, inside the callback of a named by hookIn, on the second tick.
    std::function<void(CCScheduler&, Clock& a, Clock& b)> hook;
    // The log expected on the tick the hook runs; thirdTick shows the lasting state afterwards.
    Calls secondTick;
    Calls thirdTick;
};

class TimerReentry : public SchedulerTest, public testing::WithParamInterface<ReentryCase> {};

TEST_P(TimerReentry, TheTickStaysConsistent) {
    const ReentryCase& c = GetParam();
    Ref<Clock> a = clock("a");
    Ref<Clock> b = clock("b");
    // Timers of one target run in the order they were scheduled, and all of a's run before b's.
    for (auto selector : {SEL(Clock, tick), SEL(Clock, tock), SEL(Clock, tack)}) {
        // This overload takes only an interval and the paused flag.
        scheduler->scheduleSelector(selector, a, 0, false);
    }
    scheduler->scheduleSelector(SEL(Clock, tick), b, 0, false);
    // Only arms every timer.
    tick();

    bool done = false;
    // The guard keeps the hook to the second tick, so the third shows its lasting effect.
    auto once = [&] {
        if (done) return;
        done = true;
        c.hook(*scheduler, *a, *b);
    };
    (std::string(c.hookIn) == "tick" ? a->onTick : a->onTock) = once;
    EXPECT_EQ(tick(), c.secondTick);
    EXPECT_EQ(tick(), c.thirdTick);
}

// Across the cases, a timer or target removed before the walk reaches it is skipped in the same
// tick. One that already ran stays in the log. unscheduleAll stops the rest of the tick. Pausing
// acts only from the next tick: a's remaining timers still run in the tick that paused it.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerReentry,
    testing::Values(
        ReentryCase{"UnschedulesItself", "tick",
                    [](CCScheduler& s, Clock& a, Clock&) { s.unscheduleSelector(SEL(Clock, tick), &a); },
                    {"a.tick", "a.tock", "a.tack", "b.tick"}, {"a.tock", "a.tack", "b.tick"}},
        ReentryCase{"UnschedulesALaterTimer", "tick",
                    [](CCScheduler& s, Clock& a, Clock&) { s.unscheduleSelector(SEL(Clock, tock), &a); },
                    {"a.tick", "a.tack", "b.tick"}, {"a.tick", "a.tack", "b.tick"}},
        ReentryCase{"UnschedulesAnEarlierTimer", "tock",
                    [](CCScheduler& s, Clock& a, Clock&) { s.unscheduleSelector(SEL(Clock, tick), &a); },
                    {"a.tick", "a.tock", "a.tack", "b.tick"}, {"a.tock", "a.tack", "b.tick"}},
        ReentryCase{"UnschedulesItsWholeTarget", "tock",
                    [](CCScheduler& s, Clock& a, Clock&) { s.unscheduleAllForTarget(&a); },
                    {"a.tick", "a.tock", "b.tick"}, {"b.tick"}},
        ReentryCase{"UnschedulesTheNextTarget", "tick",
                    [](CCScheduler& s, Clock&, Clock& b) { s.unscheduleAllForTarget(&b); },
                    {"a.tick", "a.tock", "a.tack"}, {"a.tick", "a.tock", "a.tack"}},
        ReentryCase{"UnschedulesEverything", "tick", [](CCScheduler& s, Clock&, Clock&) { s.unscheduleAll(); },
                    {"a.tick"}, {}},
        ReentryCase{"EmptiesItsTargetThenSchedulesAgain", "tock",
                    [](CCScheduler& s, Clock& a, Clock&) {
                        s.unscheduleAllForTarget(&a);
                        s.scheduleSelector(SEL(Clock, tick), &a, 0, false);
                    },
                    // The new timer lands at position 0 behind the walk: it arms next tick.
                    {"a.tick", "a.tock", "b.tick"}, {"b.tick"}},
        ReentryCase{"PausesItsOwnTarget", "tick", [](CCScheduler& s, Clock& a, Clock&) { s.pauseTarget(&a); },
                    {"a.tick", "a.tock", "a.tack", "b.tick"}, {"b.tick"}}),
    [](const testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TargetHeldOnlyByTheSchedulerLivesThroughItsTurn) {
    // The detached pointer carries the Ref's reference, which is dropped by hand below.
    Clock* a = clock("a").detach();
    scheduler->scheduleSelector(SEL(Clock, tick), a, 0, false);
    scheduler->scheduleSelector(SEL(Clock, tock), a, 0, false);
    a->release();  // the scheduler's record is now the only owner
    tick();
    int tocks = 0;
    a->onTick = [&] {
        scheduler->unscheduleAllForTarget(a);
        a->name = "still-alive";  // the record and this timer outlive the removal
    };
    a->onTock = [&] { ++tocks; };
    // Only tick runs: the tock timer was removed before the walk reached it.
    EXPECT_EQ(tick(), Calls{"a.tick"});
    EXPECT_EQ(tocks, 0);
    // With the record gone, a later tick finds nothing to call.
    EXPECT_TRUE(tick().empty());
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<Ref<Clock>> keep;
    // keep holds every clock, so only the scheduler's order is under test.
    auto add = [&](const char* name, int64_t priority) {
        keep.push_back(clock(name));
        scheduler->scheduleUpdateForTarget(keep.back().get(), priority, false);
    };
    add("p1", 1);
    add("z1", 0);
    add("m1", -1);
    add("z2", 0);
    add("m5", -5);
    add("lowest", CCSchedulerLowestPriority);
    add("p1b", 1);
    add("p0b", 0);
    Ref<Clock> timer = clock("t");
    scheduler->scheduleSelector(SEL(Clock, tick), timer, 0, false);
    // Arms the timer; updates already run on this first tick.
    tick();
    // Updates run in ascending priority, with CCSchedulerLowestPriority first. Equal priorities
    // keep registration order (z1, z2, p0b). All updates run before any timer.
    EXPECT_EQ(tick(), (Calls{"lowest.update", "m5.update", "m1.update", "z1.update", "z2.update", "p0b.update",
                             "p1.update", "p1b.update", "t.tick"}));
}

TEST_F(SchedulerTest, SecondRegistrationOfAnUpdateKeepsTheFirst) {
    Ref<Clock> a = clock("a");
    Ref<Clock> b = clock("b");
    scheduler->scheduleUpdateForTarget(a.get(), 5, false);
    scheduler->scheduleUpdateForTarget(b.get(), 1, false);
    // The second registration is ignored entirely: a keeps priority 5 and is not paused.
    scheduler->scheduleUpdateForTarget(a.get(), -5, true);
    EXPECT_EQ(tick(), (Calls{"b.update", "a.update"}));
    // One record, not two, holds a.
    EXPECT_EQ(a->retainCount(), 2u);
    scheduler->unscheduleUpdateForTarget(a);  // outside a tick: removed at once
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, UpdatesUnscheduledDuringATick) {
    Ref<Clock> first = clock("first");
    Ref<Clock> second = clock("second");
    Ref<Clock> third = clock("third");
    scheduler->scheduleUpdateForTarget(first.get(), -1, false);
    scheduler->scheduleUpdateForTarget(second.get(), 0, false);
    scheduler->scheduleUpdateForTarget(third.get(), 1, false);

    // An update removed by an earlier callback is not called, and its record
    // lives until the tick ends.
    first->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(second);
        // The removed record still holds second until the tick ends.
        EXPECT_EQ(second->retainCount(), 2u);
    };
    EXPECT_EQ(tick(), (Calls{"first.update", "third.update"}));
    // The record's reference went once the tick finished.
    EXPECT_EQ(second->retainCount(), 1u);

    // Removed and registered again in the same tick: it survives with its old
    // priority, whatever the new one.
    scheduler->scheduleUpdateForTarget(second.get(), 0, false);
    first->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(second);
        scheduler->scheduleUpdateForTarget(second.get(), 7, false);
    };
    // Priority 7 would put second after third. It still runs between first and third, at its old
    // priority 0.
    EXPECT_EQ(tick(), (Calls{"first.update", "second.update", "third.update"}));
    first->onUpdate = nullptr;
    EXPECT_EQ(tick(), (Calls{"first.update", "second.update", "third.update"}));

    // An update that removes itself is not called again.
    third->onUpdate = [&] { scheduler->unscheduleUpdateForTarget(third); };
    // The removing call itself completes; the next tick omits third.
    EXPECT_EQ(tick(), (Calls{"first.update", "second.update", "third.update"}));
    EXPECT_EQ(tick(), (Calls{"first.update", "second.update"}));
}

TEST_F(SchedulerTest, UpdateRegisteredDuringATickRunsOnlyWhenNotYetPassed) {
    Ref<Clock> first = clock("first");
    Ref<Clock> early = clock("early");
    Ref<Clock> late = clock("late");
    scheduler->scheduleUpdateForTarget(first.get(), 0, false);
    bool registered = false;
    first->onUpdate = [&] {
        if (registered) return;
        registered = true;
        scheduler->scheduleUpdateForTarget(early.get(), -3, false);  // list already walked
        scheduler->scheduleUpdateForTarget(late.get(), 3, false);    // list not yet walked
    };
    // early's -3 sorts before first, which was already passed, so it waits a tick. late's 3 sorts
    // after first and runs in this same tick.
    EXPECT_EQ(tick(), (Calls{"first.update", "late.update"}));
    EXPECT_EQ(tick(), (Calls{"early.update", "first.update", "late.update"}));
}

TEST_F(SchedulerTest, TimeScaleScalesEveryDelta) {
    Ref<Clock> a = clock("a");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleSelector(SEL(Clock, tick), a, 0, false);
    scheduler->setTimeScale(0.5);
    tick(0.2);
    tick(0.2);
    scheduler->setTimeScale(1.0);
    tick(0.3);
    // Each tick runs the update before the timer. A delta of 0.2 at scale 0.5 gives 0.1. The
    // arming tick yields only the update's value, and the last tick gives 0.3 to both.
    EXPECT_EQ(a->received, (std::vector<ccTime>{0.1, 0.1, 0.1, 0.3, 0.3}));
    EXPECT_EQ(scheduler->timeScale(), 1.0);
    EXPECT_FALSE(scheduler->isPaused());
}

TEST_F(SchedulerTest, PausingTargets) {
    Ref<Clock> a = clock("a");
    Ref<Clock> b = clock("b");
    scheduler->scheduleSelector(SEL(Clock, tick), a, 0, true);
    // The record was made paused: the argument of later timers is ignored.
    scheduler->scheduleSelector(SEL(Clock, tock), a, 0, false);
    scheduler->scheduleUpdateForTarget(b.get(), 0, false);
    // While paused, a's timers do not even arm.
    tick();
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    // Only b's update runs.
    EXPECT_EQ(tick(), Calls{"b.update"});

    scheduler->resumeTarget(a);
    scheduler->pauseTarget(b);
    EXPECT_FALSE(scheduler->isTargetPaused(a));
    EXPECT_TRUE(scheduler->isTargetPaused(b));
    tick();  // arms a's timers
    // b's update is skipped while paused, and a's timers, armed one tick earlier, now fire.
    EXPECT_EQ(tick(), (Calls{"a.tick", "a.tock"}));

    Ref<Clock> none = clock("none");
    // Pausing or resuming a target with nothing scheduled makes no record, so no reference is
    // taken.
    scheduler->pauseTarget(none);
    scheduler->resumeTarget(none);
    EXPECT_FALSE(scheduler->isTargetPaused(none));
    EXPECT_EQ(none->retainCount(), 1u);
}

// Targets: "lowest" (an update at the lowest priority, no timers), "neg" (an
// update at -1 and a timer), "deep" (update at -3), "zero" (0), "pos" (2).
class SchedulerWithPriorities : public SchedulerTest {
protected:
    // These are made before SetUp runs, using the base fixture's scheduler and log.
    Ref<Clock> lowest = clock("lowest"), neg = clock("neg"), deep = clock("deep"), zero = clock("zero"),
               pos = clock("pos");

    void SetUp() override {
        scheduler->scheduleUpdateForTarget(lowest.get(), CCSchedulerLowestPriority, false);
        scheduler->scheduleUpdateForTarget(neg.get(), -1, false);
        scheduler->scheduleSelector(SEL(Clock, tick), neg, 0, false);
        scheduler->scheduleUpdateForTarget(deep.get(), -3, false);
        scheduler->scheduleUpdateForTarget(zero.get(), 0, false);
        scheduler->scheduleUpdateForTarget(pos.get(), 2, false);
        // Arms neg's timer, so later ticks show it firing.
        tick();
    }
};

TEST_F(SchedulerWithPriorities, UnscheduleAllWithMinPriorityAlsoDropsUpdatesOfTargetsWithTimers) {
    // Removes zero's and pos's updates and neg's timer. Because neg has timers, its update at -1
    // goes too, leaving lowest and deep.
    scheduler->unscheduleAllWithMinPriority(0);
    EXPECT_EQ(tick(), (Calls{"lowest.update", "deep.update"}));
    scheduler->unscheduleAllWithMinPriority(3);  // nothing at 3 or above, no timers left
    EXPECT_EQ(tick(), (Calls{"lowest.update", "deep.update"}));
    scheduler->unscheduleAll();
    EXPECT_TRUE(tick().empty());
    // Every record is gone, so each clock is held only by its Ref.
    for (Clock* c : {lowest.get(), neg.get(), deep.get(), zero.get(), pos.get()}) EXPECT_EQ(c->retainCount(), 1u);
}

TEST_F(SchedulerWithPriorities, PauseAllWithMinPriorityPausesEveryTimerRecord) {
    // Pausing with minimum 0 answers neg, zero and pos, neg first.
    CCTargetSet paused = scheduler->pauseAllTargetsWithMinPriority(0);
    // Every timer record is paused whatever its priority (neg), but neg's update at -1 is not.
    ASSERT_EQ(paused.size(), 3u);
    EXPECT_EQ(paused[0].get(), neg.get());
    // neg's update still runs; zero's and pos's do not, nor does neg's timer.
    EXPECT_EQ(tick(), (Calls{"lowest.update", "deep.update", "neg.update"}));
    scheduler->resumeTargets(paused);
    // neg's timer fires straight after resuming: it stayed armed while paused.
    EXPECT_EQ(tick(), (Calls{"lowest.update", "deep.update", "neg.update", "zero.update", "pos.update", "neg.tick"}));

    // All five targets are paused and nothing runs, not even the lowest-priority update.
    CCTargetSet all = scheduler->pauseAllTargets();
    EXPECT_EQ(all.size(), 5u);
    EXPECT_TRUE(tick().empty());
}

TEST_F(SchedulerTest, ReleasingTheSchedulerReleasesEveryTarget) {
    Ref<Clock> a = clock("a");
    scheduler->scheduleSelector(SEL(Clock, tick), a, 0, false);
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    scheduler->scheduleBlockForKey("k", a, 0, 0, 0, false, [](ccTime) {});
    // Three references: the Ref, the timer record shared by the selector and block timers, and the
    // update entry.
    EXPECT_EQ(a->retainCount(), 3u);
    // Dropping the only Ref to the scheduler releases the hold of every record.
    scheduler = nullptr;
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, RemovingWhatIsNotRegisteredDoesNothing) {
    Ref<Clock> a = clock("a");
    scheduler->unscheduleSelector(Selector<ccTime>(), nullptr);
    scheduler->unscheduleSelector(SEL(Clock, tick), a);
    scheduler->unscheduleBlockForKey("", nullptr);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->unscheduleAllForTarget(a);
    // A null target throws, and nothing is registered.
    EXPECT_THROW(scheduler->scheduleSelector(SEL(Clock, tick), nullptr, 0, false), EngineException);
    EXPECT_TRUE(tick().empty());
    // None of the calls above took a reference.
    EXPECT_EQ(a->retainCount(), 1u);
}

}  // namespace
