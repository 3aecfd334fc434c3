#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/NodeMemory.h"
#include "platform/foundation/Ref.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool alignedTo(const void* memory, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(memory) % alignment == 0;
}

// Pooled sizes, the largest pooled block, and what goes to the ordinary heap
// (too large, or aligned beyond a cache line): each block is aligned as asked
// and wholly usable.
TEST(NodeMemory, BlocksAreAlignedAndWhollyUsable) {
    struct Case {
        std::size_t size, alignment;
    };
    const Case cases[] = {{1, 16}, {64, 16}, {65, 16}, {704, 64}, {kLargestNodeBlock, 64},
                          {kLargestNodeBlock + 1, 16}, {256, 128}};
    for (const Case& c : cases) {
        std::vector<void*> blocks;
        for (int i = 0; i < 3; ++i) {
            void* block = allocateNodeMemory(c.size, c.alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(alignedTo(block, c.alignment)) << c.size << " bytes at " << c.alignment;
            std::memset(block, 0xA5, c.size);
            blocks.push_back(block);
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
        for (void* block : blocks) releaseNodeMemory(block, c.size, c.alignment);
    }
    releaseNodeMemory(nullptr, 64, 16);
}

// A released block serves the next request of its size class, not another's.
TEST(NodeMemory, AReleasedBlockServesTheNextOfItsSize) {
    if (kSanitized) GTEST_SKIP() << "with AddressSanitizer nodes come from the ordinary heap";
    void* block = allocateNodeMemory(700, 64);
    releaseNodeMemory(block, 700, 64);
    void* larger = allocateNodeMemory(800, 64);
    EXPECT_NE(larger, block);
    void* again = allocateNodeMemory(704, 16);
    EXPECT_EQ(again, block);
    releaseNodeMemory(again, 704, 16);
    releaseNodeMemory(larger, 800, 64);
}

// A node class aligned to a cache line and larger than its base, as sprites are.
struct alignas(64) WideNode : CCNode {
    char payload[200] = {};
};

// Nodes of every class take their memory from the node heap, by their own
// size and alignment, and give it back when their last reference goes.
TEST(NodeMemory, NodesLiveInTheNodeHeap) {
    if (kSanitized) GTEST_SKIP() << "with AddressSanitizer nodes come from the ordinary heap";
    const void* first = nullptr;
    {
        const Ref<WideNode> node = newObject<WideNode>();
        first = node.get();
        EXPECT_TRUE(alignedTo(first, 64));
    }
    const Ref<CCNode> plain = newObject<CCNode>();
    EXPECT_NE(plain.get(), first);
    const Ref<WideNode> next = newObject<WideNode>();
    EXPECT_EQ(next.get(), first);
}

// Threads that take and give back blocks at once are never handed the same block.
TEST(NodeMemory, ThreadsNeverShareABlock) {
    constexpr int kThreads = 4, kBlocksEach = 2000;
    std::vector<std::vector<void*>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&kept, t] {
            for (int i = 0; i < kBlocksEach; ++i) {
                void* block = allocateNodeMemory(128, 16);
                std::memset(block, t, 128);
                if (i % 2 == 0) {
                    kept[t].push_back(block);
                } else {
                    releaseNodeMemory(block, 128, 16);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<void*> distinct;
    for (int t = 0; t < kThreads; ++t) {
        for (void* block : kept[t]) {
            EXPECT_EQ(*static_cast<unsigned char*>(block), t);
            distinct.insert(block);
        }
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kBlocksEach / 2));
    for (void* block : distinct) releaseNodeMemory(block, 128, 16);
}

}  // namespace
