/*
 * Reads seconds from a clock held in one function-local static, and falls back to the steady clock
 * while that function is empty.
 */
#include "engine/core/CCWallClock.h"

#include <chrono>
#include <utility>

namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& installedClock() {
    static std::function<double()> clock;
    return clock;
}

}  // namespace

double wallClockSeconds() {
    const auto& clock = installedClock();
    return clock ? clock() : monotonicSeconds();
}

std::function<double()> setWallClock(std::function<double()> clock) {
    // std::exchange hands back the clock it replaces, which is empty if none was set.
    return std::exchange(installedClock(), std::move(clock));
}
