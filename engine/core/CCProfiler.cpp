/*
 * Keeps named timing records for profiling. The shared profiler holds each timer by reference in a
 * vector of name–timer pairs and finds them by linear search on the name. Timers only hold the
 * figures that measured code writes into them; the profiler creates, replaces, finds, releases and
 * prints them.
 */
#include "engine/core/CCProfiler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCWallClock.h"
#include "platform/foundation/SharedInstance.h"

bool CCProfilingTimer::initWithName(const std::string& name) {
    if (!Object::init()) return false;
    name_ = name;
    reset();
    return true;
}

void CCProfilingTimer::reset() {
    startTime = wallClockSeconds();
    averageTime = 0;
    // The minimum starts high, so the first measured time below it becomes the minimum.
    minTime = 10000.0;
    maxTime = 0;
    totalTime = 0;
    numberOfCalls = 0;
}

std::string CCProfilingTimer::description() const {
    // The name goes in as it is; only the numbers are formatted.
    char numbers[512];
    // totalTime is kept in milliseconds, so dividing by 1000 prints it in seconds: 2500 ms prints
    // as 2.50s.
    std::snprintf(numbers, sizeof numbers, " ::\tavg: %fms,\tmin: %fms,\tmax: %fms,\ttotal: %.2fs,\tnr calls: %ld",
                  averageTime, minTime, maxTime, totalTime / 1000.0, static_cast<long>(numberOfCalls));
    return name_ + numbers;
}

CCProfiler* CCProfiler::sharedProfiler() {
    static SharedInstance<CCProfiler> profiler;
    return profiler.get();
}

CCProfilingTimer* CCProfiler::createAndAddTimerWithName(const std::string& name) {
    // The new timer is made before the lookup. A replaced timer's entry keeps its place in the
    // listing, and overwriting its Ref releases the old timer.
    auto timer = newObject<CCProfilingTimer>([&](CCProfilingTimer* t) { return t->initWithName(name); });
    auto kept = std::find_if(activeTimers_.begin(), activeTimers_.end(),
                             [&](const auto& entry) { return entry.first == name; });
    if (kept != activeTimers_.end()) {
        kept->second = timer;
    } else {
        activeTimers_.emplace_back(name, timer);
    }
    return timer.get();
}

void CCProfiler::releaseTimer(const std::string& name) {
    std::erase_if(activeTimers_, [&](const auto& entry) { return entry.first == name; });
}

void CCProfiler::releaseAllTimers() { activeTimers_.clear(); }

void CCProfiler::displayTimers() const {
    for (const auto& entry : activeTimers_) std::printf("%s\n", entry.second->description().c_str());
}

CCProfilingTimer* CCProfiler::timerNamed(const std::string& name) const {
    for (const auto& entry : activeTimers_) {
        if (entry.first == name) return entry.second.get();
    }
    return nullptr;
}
