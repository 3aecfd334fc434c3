/*
 * Replaces the global operator new and delete family so that each allocation made on the calling
 * thread adds one to a thread-local count, which allocationCount reads. Every form of new goes
 * through allocate, which counts, then takes memory from malloc or aligned_alloc; the nothrow
 * forms turn its bad_alloc into null. Every form of delete hands the memory to free, which
 * releases both kinds. Under AddressSanitizer none of the operators are defined, so
 * allocationsCounted answers false and the count stays 0.
 */
#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Per thread, so allocations on other threads never disturb a test's before-and-after difference.
thread_local uint64_t allocations = 0;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

bool allocationsCounted() { return false; }

#else

bool allocationsCounted() { return true; }

namespace {

// The count rises before the memory is taken, so an attempt that fails is counted too.
void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    ++allocations;
    // Zero-byte new must still give a distinct pointer, and malloc(0) may answer null, which would
    // be thrown as bad_alloc.
    if (size == 0) size = 1;
    // aligned_alloc needs a size that is a multiple of the alignment: 100 bytes at alignment 64
    // become (100 + 63) / 64 * 64 = 128.
    void* memory = alignment <= alignof(std::max_align_t) ? std::malloc(size)
                                                           : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// For the nothrow forms: a failure answers null instead of throwing.
void* allocateOrNull(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) noexcept {
    try {
        return allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, std::size_t(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, std::size_t(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, std::size_t(alignment));
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

#endif

// Only the calling thread's count; always 0 under AddressSanitizer.
uint64_t allocationCount() { return allocations; }
