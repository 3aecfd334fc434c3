#include "platform/foundation/AutoreleasePool.h"

#include <vector>

#include "platform/foundation/Object.h"

namespace {

struct PoolStack {
    // pools[0] is the thread's base pool; nested AutoreleasePool objects push more.
    std::vector<std::vector<Object*>> pools{1};

    ~PoolStack() {
        while (!pools.empty()) {
            drainTop();
            pools.pop_back();
        }
    }

    void drainTop() {
        // Releasing can autorelease more objects into the same pool: keep going
        // until it stays empty. Swap out first so the vector is never walked
        // while it grows.
        while (!pools.back().empty()) {
            std::vector<Object*> pending;
            pending.swap(pools.back());
            for (Object* object : pending) object->release();
        }
    }
};

PoolStack& stack() {
    thread_local PoolStack threadStack;
    return threadStack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() { stack().pools.emplace_back(); }

AutoreleasePool::~AutoreleasePool() {
    PoolStack& s = stack();
    s.drainTop();
    s.pools.pop_back();
}

void AutoreleasePool::add(Object* object) {
    PoolStack& s = stack();
    if (s.pools.empty()) {
        // The thread is ending and its pools are gone: nothing would drain it.
        object->release();
        return;
    }
    s.pools.back().push_back(object);
}

void AutoreleasePool::drainCurrent() { stack().drainTop(); }

std::size_t AutoreleasePool::pendingCount() {
    PoolStack& s = stack();
    return s.pools.empty() ? 0 : s.pools.back().size();
}
