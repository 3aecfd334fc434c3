#pragma once
// Per-thread stacks of autorelease pools.
//
// Object::autorelease() adds the object to the innermost pool of the calling
// thread; draining a pool releases each object once per time it was added, in
// the order they were added. Every thread has a base pool that exists from its
// first autorelease until the thread ends; the app shell drains it once per
// run-loop turn, tests drain it explicitly. AutoreleasePool objects push a
// nested pool for their lifetime and drain it when they end.

#include <cstddef>

class Object;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Adds one pending release to the innermost pool of this thread.
    static void add(Object* object);
    // Releases everything pending in the innermost pool of this thread. Objects
    // autoreleased while draining are drained too.
    static void drainCurrent();
    // Number of pending releases in the innermost pool of this thread.
    static std::size_t pendingCount();
};
