// The autorelease pool keeps its buffers from drain to drain: once a frame's
// worth of autoreleases has been seen, the same frame again allocates nothing.

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Object.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Item : Object {
    const char* className() const override { return "Item"; }
};

}  // namespace

TEST(AutoreleasePool, ASteadyFrameOfAutoreleasesAllocatesNothing) {
    if (!allocationsCounted()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    std::vector<Item*> items;
    for (int i = 0; i < 1000; ++i) {
        items.push_back(createAutoreleased<Item>());
        items.back()->retain();
    }
    AutoreleasePool::drainCurrent();

    // A frame: every item autoreleased once, some twice inside a nested pool.
    auto frame = [&] {
        for (Item* item : items) item->retain()->autorelease();
        {
            AutoreleasePool nested;
            for (int i = 0; i < 100; ++i) items[i]->retain()->autorelease();
        }
        AutoreleasePool::drainCurrent();
    };
    frame();
    const uint64_t before = allocationCount();
    frame();
    frame();
    EXPECT_EQ(allocationCount() - before, 0u);
    for (Item* item : items) EXPECT_EQ(item->retainCount(), 1u);
    for (Item* item : items) item->release();
}
