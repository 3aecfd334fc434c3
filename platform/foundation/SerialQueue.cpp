/*
 * Runs queued blocks one at a time on a single worker thread. async appends a block under the
 * mutex and wakes the worker; sync waits on a promise, or runs the block inline when called from
 * the worker. run drains the deque until the destructor sets stopping_ and the deque is empty.
 */
#include "platform/foundation/SerialQueue.h"

#include <future>

#include "platform/foundation/AutoreleasePool.h"

// worker_ is declared last, so the mutex, condition and deque exist before the thread starts.
SerialQueue::SerialQueue() : worker_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SerialQueue::async(std::function<void()> block) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        blocks_.push_back(std::move(block));
    }
    wake_.notify_one();
}

void SerialQueue::sync(std::function<void()> block) {
    if (isCurrentQueue()) {
        block();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The promise is held by shared_ptr because std::function needs a copyable callable and a
    // promise is move-only.
    async([block = std::move(block), done] {
        block();
        done->set_value();
    });
    finished.get();
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !blocks_.empty(); });
            // The worker returns only when the deque is empty, so blocks queued before destruction
            // still run.
            if (blocks_.empty()) return;
            block = std::move(blocks_.front());
            blocks_.pop_front();
        }
        // Objects a block autoreleases are released when it ends.
        AutoreleasePool pool;
        // The block runs outside the lock, so it can call async on this queue without deadlocking.
        block();
    }
}
