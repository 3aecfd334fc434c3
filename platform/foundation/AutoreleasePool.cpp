#include "platform/foundation/AutoreleasePool.h"

#include <vector>

#include "platform/foundation/Object.h"

namespace {

// One pool's pending releases, and a spare buffer that collects what the
// releases of a drain autorelease while the pending ones are walked. Both
// keep their capacity from drain to drain, so a steady frame allocates
// nothing here.
struct Pool {
    std::vector<Object*> pending;
    std::vector<Object*> spare;
};

struct PoolStack {
    // pools[0] is the thread's base pool; nested AutoreleasePool objects use
    // the ones above it. Pools above the depth are kept for their buffers.
    std::vector<Pool> pools{1};
    std::size_t depth = 1;

    ~PoolStack() {
        while (depth > 0) {
            drainTop();
            --depth;
        }
    }

    void drainTop() {
        // Releasing can autorelease more objects into the same pool: keep going
        // until it stays empty. A release may push a nested pool and move the
        // pools, so the pool is found again by its index after each batch.
        const std::size_t top = depth - 1;
        while (!pools[top].pending.empty()) {
            std::vector<Object*> batch = std::move(pools[top].spare);
            batch.swap(pools[top].pending);
            for (Object* object : batch) object->release();
            batch.clear();
            // The buffer just walked collects again, unless the releases autoreleased into the other.
            if (pools[top].pending.empty()) batch.swap(pools[top].pending);
            pools[top].spare = std::move(batch);
        }
    }
};

PoolStack& stack() {
    thread_local PoolStack threadStack;
    return threadStack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() {
    PoolStack& s = stack();
    if (s.depth == s.pools.size()) s.pools.emplace_back();
    ++s.depth;
}

AutoreleasePool::~AutoreleasePool() {
    PoolStack& s = stack();
    s.drainTop();
    --s.depth;
}

void AutoreleasePool::add(Object* object) {
    PoolStack& s = stack();
    if (s.depth == 0) {
        // The thread is ending and its pools are gone: nothing would drain it.
        object->release();
        return;
    }
    s.pools[s.depth - 1].pending.push_back(object);
}

void AutoreleasePool::drainCurrent() { stack().drainTop(); }

std::size_t AutoreleasePool::pendingCount() {
    PoolStack& s = stack();
    return s.depth == 0 ? 0 : s.pools[s.depth - 1].pending.size();
}
