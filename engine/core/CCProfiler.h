#pragma once
// Named timing records for measuring engine code: the shared profiler keeps
// them by name and prints them. Nothing feeds them measurements by itself;
// code under study updates a timer's fields. One thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCProfilingTimer : public Object {
public:
    bool initWithName(const std::string& name);
    const char* className() const override { return "CCProfilingTimer"; }
    // "<name> ::\tavg: ..ms,\tmin: ..ms,\tmax: ..ms,\ttotal: ..s,\tnr calls: .."
    std::string description() const override;

    // Back to the values of a new timer, keeping the name.
    void reset();

    const std::string& name() const { return name_; }

    double startTime = 0;     // seconds on the wall clock
    double averageTime = 0;   // milliseconds
    double minTime = 0;       // milliseconds
    double maxTime = 0;       // milliseconds
    double totalTime = 0;     // milliseconds
    uint64_t numberOfCalls = 0;

private:
    std::string name_;
};

class CCProfiler : public Object {
public:
    static CCProfiler* sharedProfiler();

    const char* className() const override { return "CCProfiler"; }

    // Makes a timer and keeps it under the name, replacing (and releasing) a
    // timer kept under the same name. The profiler owns the answer.
    CCProfilingTimer* createAndAddTimerWithName(const std::string& name);
    void releaseTimer(const std::string& name);
    void releaseAllTimers();
    // Writes every timer's description to standard output, one per line.
    void displayTimers() const;

    CCProfilingTimer* timerNamed(const std::string& name) const;

private:
    // In order of first insertion, so the listing is stable.
    std::vector<std::pair<std::string, Ref<CCProfilingTimer>>> activeTimers_;
};
