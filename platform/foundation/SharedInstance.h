#pragma once
// The one shared instance of a runtime class (the shared director, the shared
// texture cache, the game state...): made on first use, kept until purged.
//
//   namespace { SharedInstance<CCTextureCache> sharedCache; }
//   CCTextureCache* CCTextureCache::sharedTextureCache() { return sharedCache.get(); }
//   void CCTextureCache::purgeSharedTextureCache() { sharedCache.purge(); }
//
// The holder owns one reference. Purging lets it go (the object lives on while
// others still hold it) and the next get() makes a new one. Getting and purging
// are safe from any thread; the maker runs under the holder's lock, so it must
// not ask the same holder for the instance. The holder itself is never torn
// down, so an instance still held at exit outlives everything it uses.

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/foundation/Object.h"

template <class T>
class SharedInstance {
public:
    constexpr SharedInstance() = default;
    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;

    // The instance, made with newObject<T>() when there is none.
    T* get() {
        return get([] { return newObject<T>(); });
    }

    // The instance, made by `make` when there is none; `make` answers a Ref to
    // a T or a subclass (a failed make leaves none, and the next get tries again).
    template <class Make>
    T* get(Make&& make) {
        if (T* instance = instance_.load(std::memory_order_acquire)) return instance;
        std::lock_guard<std::mutex> lock(mutex_);
        T* instance = instance_.load(std::memory_order_relaxed);
        if (!instance) {
            Ref<T> made = make();
            instance = made.detach();
            instance_.store(instance, std::memory_order_release);
        }
        return instance;
    }

    // The instance, or nothing when none has been made since the last purge.
    T* existing() const { return instance_.load(std::memory_order_acquire); }

    // Lets the instance go; the next get() makes a new one.
    void purge() {
        T* old = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            old = instance_.exchange(nullptr, std::memory_order_acq_rel);
        }
        // Outside the lock: the instance's teardown may ask for a new one.
        if (old) old->release();
    }

private:
    std::atomic<T*> instance_{nullptr};
    std::mutex mutex_;
};
