/*
 * Checks the shared profiler's timers while the wall clock is replaced by a lambda that returns
 * the fixture's now, so every start time is set by the test. SetUp saves the previous clock.
 * TearDown releases all timers before restoring that clock, because the profiler is one shared
 * instance whose timers would otherwise carry into later tests. The cases cover the text of fresh,
 * filled and reset timers, the rule of one timer per name, the printed listing and release by
 * name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/CCProfiler.h"
#include "engine/core/CCWallClock.h"
#include "platform/foundation/Ref.h"

namespace {

class ProfilerTest : public ::testing::Test {
protected:
    // setWallClock answers the clock it replaced; keeping it lets TearDown put it back.
    void SetUp() override { savedClock = setWallClock([this] { return now; }); }
    void TearDown() override {
        profiler->releaseAllTimers();
        setWallClock(savedClock);
    }

    // The same instance is returned in every test, which is why TearDown must empty it.
    CCProfiler* profiler = CCProfiler::sharedProfiler();
    std::function<double()> savedClock;
    double now = 100;
};

// The starting values: a minimum of 10000 ms so the first sample can only lower it, a maximum and
// totals of zero, and no calls.
constexpr const char* freshTimer =
    "draw ::\tavg: 0.000000ms,\tmin: 10000.000000ms,\tmax: 0.000000ms,\ttotal: 0.00s,\tnr calls: 0";

TEST_F(ProfilerTest, NewAndResetTimersStartFromTheSameValues) {
    CCProfilingTimer* timer = profiler->createAndAddTimerWithName("draw");
    EXPECT_EQ(timer->description(), freshTimer);
    // The start time comes from the injected clock, which reads 100 here.
    EXPECT_EQ(timer->startTime, 100);

    timer->averageTime = 2.5;
    timer->minTime = 1;
    timer->maxTime = 4;
    timer->totalTime = 1234;
    timer->numberOfCalls = 7;
    EXPECT_EQ(timer->description(),
              "draw ::\tavg: 2.500000ms,\tmin: 1.000000ms,\tmax: 4.000000ms,\ttotal: 1.23s,\tnr calls: 7");
    now = 105;
    // Reset restores the fresh text and takes a new start time from the clock, here 105.
    timer->reset();
    EXPECT_EQ(timer->description(), freshTimer);
    EXPECT_EQ(timer->startTime, 105);
}

TEST_F(ProfilerTest, TheProfilerOwnsOneTimerPerName) {
    Ref<CCProfilingTimer> first(profiler->createAndAddTimerWithName("draw"));
    // Two references: this Ref and the profiler's own.
    EXPECT_EQ(first->retainCount(), 2u);
    CCProfilingTimer* second = profiler->createAndAddTimerWithName("draw");
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->retainCount(), 1u);  // the profiler let the first one go
    EXPECT_EQ(profiler->timerNamed("draw"), second);

    profiler->createAndAddTimerWithName("visit");
    testing::internal::CaptureStdout();
    profiler->displayTimers();
    std::string printed = testing::internal::GetCapturedStdout();
    const std::string freshVisitTimer =
        "visit ::\tavg: 0.000000ms,\tmin: 10000.000000ms,\tmax: 0.000000ms,\ttotal: 0.00s,\tnr calls: 0";
    // Each timer's description is printed on its own line.
    EXPECT_EQ(printed, std::string(freshTimer) + "\n" + freshVisitTimer + "\n");

    // Releasing by name drops only that timer.
    profiler->releaseTimer("draw");
    EXPECT_EQ(profiler->timerNamed("draw"), nullptr);
    EXPECT_NE(profiler->timerNamed("visit"), nullptr);
}

}  // namespace
