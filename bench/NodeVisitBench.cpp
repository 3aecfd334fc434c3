// A visit of a 10,000-node tree (a root, 100 branches of 99 leaves each), with
// the operator new calls of a visit.

#include <benchmark/benchmark.h>

#include "bench/BenchStage.h"
#include "engine/core/CCNode.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

// Builds a root with 100 branches of 99 leaves, drains the autorelease pool, visits the tree once
// untimed, then times whole-tree visits and reports operator new calls per visit and time per
// node.
constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 99;
// 1 + 100 × (1 + 99) = 10,001 nodes, the divisor for ns_per_node.
constexpr int kNodes = 1 + kBranches * (1 + kLeavesPerBranch);

void BM_NodeTreeVisit(benchmark::State& state) {
    if (!prepareBenchStage()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Ref<CCNode> root(CCNode::node());
    for (int b = 0; b < kBranches; ++b) {
        CCNode* branch = CCNode::node();
        // Branch b sits on a 10 by 10 grid, e.g. b = 23 at (144, 64).
        branch->setPosition({static_cast<double>(b % 10) * 48, static_cast<double>(b / 10) * 32});
        branch->setRotation(static_cast<float>(b));
        root->addChild(branch, b % 3);
        for (int l = 0; l < kLeavesPerBranch; ++l) {
            CCNode* leaf = CCNode::node();
            leaf->setPosition({static_cast<double>(l % 10), static_cast<double>(l / 10)});
            leaf->setScale(1 + static_cast<float>(l % 4) / 4);
            branch->addChild(leaf, l % 5);
        }
    }
    AutoreleasePool::drainCurrent();
    // The first visit stays out of the timed loop, so its one-time work is not counted.
    root->visit();

    const AllocationsPerIteration allocations;
    for (auto _ : state) root->visit();
    allocations.report(state);
    reportTimePerItem(state, "ns_per_node", kNodes);
}

BENCHMARK(BM_NodeTreeVisit)->Unit(benchmark::kMicrosecond);

}  // namespace
