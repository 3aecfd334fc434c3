#include "platform/foundation/MainQueue.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<std::thread::id> mainThread{};
std::mutex queueMutex;
std::vector<std::function<void()>> pending;

}  // namespace

void markCurrentThreadAsMainThread() { mainThread.store(std::this_thread::get_id()); }

bool isMainThread() { return mainThread.load() == std::this_thread::get_id(); }

void enqueueOnMainThread(std::function<void()> block) {
    std::lock_guard<std::mutex> lock(queueMutex);
    pending.push_back(std::move(block));
}

std::size_t drainMainQueue() {
    // An empty queue, as on most turns, costs no allocation.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        batch.swap(pending);
    }
    for (auto& block : batch) block();
    return batch.size();
}

void performOnMainThread(std::function<void()> block, bool waitUntilDone) {
    if (!waitUntilDone) {
        enqueueOnMainThread(std::move(block));
        return;
    }
    if (isMainThread()) {
        block();
        return;
    }
    // A block that throws destroys the promise unfulfilled: the waiter then
    // gets a broken-promise error instead of waiting for ever.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    enqueueOnMainThread([block = std::move(block), done] {
        block();
        done->set_value();
    });
    finished.get();
}
