// An action-manager step of 10,000 running actions over 1,000 nodes (ten a
// node: moves, rotations, scales and forever-repeated sequences), with the
// operator new calls of a step.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchStage.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCNode.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kActionsPerNode = 10;
// Long enough that no action ends while the benchmark runs.
constexpr double kLong = 1e9;

CCAction* actionOfKind(int kind) {
    switch (kind % 4) {
        case 0: return CCMoveBy::actionWithDuration(kLong, {1e9, 5e8});
        case 1: return CCRotateBy::actionWithDuration(kLong, 1e9f);
        case 2: return CCScaleTo::actionWithDuration(kLong, 4);
        default: {
            CCActionInterval* there = CCMoveBy::actionWithDuration(0.25, {8, 0});
            CCActionInterval* back = CCMoveBy::actionWithDuration(0.25, {-8, 0});
            return CCRepeatForever::actionWithAction(CCSequence::actionOne(there, back));
        }
    }
}

void BM_ActionManagerStep(benchmark::State& state) {
    Ref<CCActionManager> manager = newObject<CCActionManager>();
    std::vector<Ref<CCNode>> nodes;
    for (int n = 0; n < kNodes; ++n) {
        nodes.emplace_back(CCNode::node());
        for (int a = 0; a < kActionsPerNode; ++a) manager->addAction(actionOfKind(n + a), nodes.back().get(), false);
    }
    AutoreleasePool::drainCurrent();
    // Past the first turn of every repeated sequence.
    for (int frame = 0; frame < 60; ++frame) manager->update(1.0 / 60);

    const AllocationsPerIteration allocations;
    for (auto _ : state) manager->update(1.0 / 60);
    allocations.report(state);
    reportTimePerItem(state, "ns_per_action", kNodes * kActionsPerNode);
    manager->removeAllActions();
}

BENCHMARK(BM_ActionManagerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
