#include "engine/core/NodeMemory.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kRegionSize = std::size_t{2} * 1024 * 1024;
constexpr std::size_t kBlockUnit = 64;
constexpr std::size_t kBlockSizes = kLargestNodeBlock / kBlockUnit;

bool pooled(std::size_t size, std::size_t alignment) {
    return kPooled && size <= kLargestNodeBlock && alignment <= kBlockUnit;
}

// Which free list serves a size: blocks of (index + 1) * kBlockUnit bytes.
std::size_t blockSizeIndex(std::size_t size) { return size == 0 ? 0 : (size - 1) / kBlockUnit; }

struct FreeBlock {
    FreeBlock* next;
};

class NodeHeap {
public:
    void* take(std::size_t size) {
        const std::size_t index = blockSizeIndex(size);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (FreeBlock* block = free_[index]) {
            free_[index] = block->next;
            return block;
        }
        const std::size_t blockSize = (index + 1) * kBlockUnit;
        if (static_cast<std::size_t>(regionEnd_ - regionNext_) < blockSize) newRegion();
        void* block = regionNext_;
        regionNext_ += blockSize;
        return block;
    }

    void give(void* memory, std::size_t size) {
        const std::size_t index = blockSizeIndex(size);
        const std::lock_guard<std::mutex> lock(mutex_);
        free_[index] = new (memory) FreeBlock{free_[index]};
    }

private:
    // A region aligned to its size, so that the kernel can back it with one
    // huge page; the rest of the current region (less than one block) is left.
    void newRegion() {
        void* mapped = mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kRegionSize - 1) & ~(kRegionSize - 1);
        if (aligned > start) munmap(mapped, aligned - start);
        const std::uintptr_t end = start + 2 * kRegionSize;
        if (end > aligned + kRegionSize) munmap(reinterpret_cast<void*>(aligned + kRegionSize), end - aligned - kRegionSize);
        regionNext_ = reinterpret_cast<char*>(aligned);
        regionEnd_ = regionNext_ + kRegionSize;
        // Only advice: without huge pages the region works as it is.
        madvise(regionNext_, kRegionSize, MADV_HUGEPAGE);
    }

    std::mutex mutex_;
    std::array<FreeBlock*, kBlockSizes> free_{};
    char* regionNext_ = nullptr;
    char* regionEnd_ = nullptr;
};

// Never destroyed: nodes may still be released while the process exits.
NodeHeap& nodeHeap() {
    static NodeHeap* const heap = new NodeHeap();
    return *heap;
}

}  // namespace

void* allocateNodeMemory(std::size_t size, std::size_t alignment) {
    if (!pooled(size, alignment)) return ::operator new(size, std::align_val_t{alignment});
    return nodeHeap().take(size);
}

void releaseNodeMemory(void* memory, std::size_t size, std::size_t alignment) {
    if (!memory) return;
    if (!pooled(size, alignment)) {
        ::operator delete(memory, std::align_val_t{alignment});
        return;
    }
    nodeHeap().give(memory, size);
}
