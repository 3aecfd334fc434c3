#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "engine/core/CCDirector.h"

namespace {

// Once the engine has started (its director exists), heap freed at the top
// stays with the process for the next frame instead of going back to the
// kernel (glibc trims past 128 KiB by default).
TEST(HeapTrimThreshold, TheEnginesStartUpKeepsFreedHeapForTheNextFrame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not trim";
#endif
    ASSERT_NE(CCDirector::sharedDirector(), nullptr);
    // Blocks above the per-thread cache's sizes, so that freeing them in
    // reverse merges them into the top of the heap.
    constexpr std::size_t kBlocks = 4096, kBlockSize = 2048;
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(std::malloc(kBlockSize));
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
    EXPECT_GE(mallinfo2().keepcost, kBlocks * kBlockSize / 2);
}

}  // namespace
