/*
 * Tests the main-thread queue and the serial queue. The main-queue tests mark the test thread as
 * main, queue blocks with enqueueOnMainThread or performOnMainThread, and count what
 * drainMainQueue runs. They expect a drain to run only the blocks queued before it started, so a
 * block queued during a drain waits for the next one. A waiting perform runs inline on the main
 * thread, but from another thread it returns only after the main thread drains. The serial-queue
 * test checks the order of blocks, that they run off the calling thread, and that destruction runs
 * what is still queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SerialQueue.h"

namespace {

TEST(MainQueue, DrainRunsBlocksQueuedBeforeItInOrder) {
    markCurrentThreadAsMainThread();
    std::vector<int> ran;
    enqueueOnMainThread([&] { ran.push_back(1); });
    enqueueOnMainThread([&] {
        ran.push_back(2);
        enqueueOnMainThread([&] { ran.push_back(3); });
    });
    performOnMainThread([&] { ran.push_back(4); }, false);
    // Blocks 1, 2 and 4 were queued before the drain began, so it runs 3 blocks. Block 3 was
    // queued by block 2 during the drain, so it is left for the next one.
    EXPECT_EQ(drainMainQueue(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
    // The second drain picks up only block 3.
    EXPECT_EQ(drainMainQueue(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3}));
}

TEST(MainQueue, WaitingPerformRunsInlineOnMainAndWaitsForTheDrainElsewhere) {
    markCurrentThreadAsMainThread();
    bool inline_ = false;
    performOnMainThread([&] { inline_ = true; }, true);
    EXPECT_TRUE(inline_);
    // The inline run queued nothing, so the drain finds 0 blocks.
    EXPECT_EQ(drainMainQueue(), 0u);

    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        EXPECT_FALSE(isMainThread());
        performOnMainThread([&] { ranOn = std::this_thread::get_id(); }, true);
        returned = true;
    });
    // The main thread keeps draining until the worker's waiting perform returns. Without this loop
    // the worker would wait forever and the join would hang.
    while (!returned) {
        drainMainQueue();
        std::this_thread::yield();
    }
    worker.join();
    // The block ran on the draining thread, not on the worker that asked for it.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SerialQueue, RunsBlocksInOrderOffTheCallingThreadAndFinishesOnDestruction) {
    std::vector<int> ran;
    std::thread::id worker;
    {
        SerialQueue queue;
        for (int i = 0; i < 50; ++i) queue.async([&ran, i] { ran.push_back(i); });
        // The sync call waits behind the 50 blocks queued before it, so all of them plus -1 have
        // run when it returns, which gives the 51 entries.
        queue.sync([&] {
            worker = std::this_thread::get_id();
            // A sync call from the queue itself runs inline instead of waiting on itself.
            queue.sync([&] { ran.push_back(-1); });
        });
        EXPECT_EQ(ran.size(), 51u);
        // This block is only queued, not waited for. Only the queue's destruction at the closing
        // brace makes sure it ran, as the size of 52 afterwards shows.
        queue.async([&] { ran.push_back(99); });
    }
    EXPECT_NE(worker, std::this_thread::get_id());
    ASSERT_EQ(ran.size(), 52u);
    EXPECT_EQ(ran[0], 0);
    EXPECT_EQ(ran[49], 49);
    EXPECT_EQ(ran[50], -1);
    EXPECT_EQ(ran[51], 99);
}

}  // namespace
