// A scheduler tick of 10,000 interval timers over 1,000 targets (ten timers a
// target, every one due each tick), with the operator new calls of a tick.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/core/CCScheduler.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

namespace {

// Schedules ten selectors on each of 1,000 targets with a private scheduler, ticks once untimed,
// then times ticks and reports operator new calls per tick and time per timer before unscheduling
// everything.
constexpr int kTargets = 1000;
constexpr int kTimersPerTarget = 10;

class TimerTarget : public Object {
public:
    const char* className() const override { return "TimerTarget"; }
    void fire(double dt) { elapsed += dt; }
    double elapsed = 0;
};

void BM_SchedulerTick(benchmark::State& state) {
    Ref<CCScheduler> scheduler = newObject<CCScheduler>();
    std::vector<Ref<TimerTarget>> targets;
    for (int t = 0; t < kTargets; ++t) {
        targets.push_back(newObject<TimerTarget>());
        for (int i = 0; i < kTimersPerTarget; ++i) {
            // Each timer gets its own selector name, fire0 to fire9, all bound to the same method.
            const std::string name = "fire" + std::to_string(i);
            // Interval 0, so each timer is due on every tick.
            scheduler->scheduleSelector(makeSelector(name.c_str(), &TimerTarget::fire), targets.back().get(), 0, false);
        }
    }
    AutoreleasePool::drainCurrent();
    scheduler->update(1.0 / 60);

    const AllocationsPerIteration allocations;
    for (auto _ : state) scheduler->update(1.0 / 60);
    allocations.report(state);
    reportTimePerItem(state, "ns_per_timer", kTargets * kTimersPerTarget);
    // Clears the 10,000 timers before the scheduler and targets are dropped.
    scheduler->unscheduleAll();
}

BENCHMARK(BM_SchedulerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
