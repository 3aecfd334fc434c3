#pragma once
// The clock the director and the profiling timers read: seconds on a monotonic
// clock, so that a wall-clock adjustment never gives a negative interval.
// Tests replace it with a clock they advance themselves.

#include <functional>

double wallClockSeconds();

// Replaces the clock (an empty function restores the monotonic one); answers
// the previous one so that a test can put it back.
std::function<double()> setWallClock(std::function<double()> clock);
