#pragma once
// Memory for nodes. A frame that moves and draws tens of thousands of nodes
// touches one or two lines of each; on ordinary 4 KB pages nearly every node
// is then an address-translation miss. Nodes are therefore carved from 2 MB
// regions that the kernel is asked to back with huge pages, in blocks of a
// few sizes (multiples of 64 bytes, so every block starts a cache line);
// a released block is kept for the next node of its size. Blocks larger than
// kLargestNodeBlock, or aligned beyond a cache line, come from the ordinary
// heap, and so does everything in builds with AddressSanitizer, which checks
// the ordinary heap only.
//
// Safe from any thread. Regions stay with the process until it exits.

#include <cstddef>

inline constexpr std::size_t kLargestNodeBlock = 4096;

// Memory for an object of `size` bytes aligned to `alignment` (a power of
// two); raises std::bad_alloc when there is none.
void* allocateNodeMemory(std::size_t size, std::size_t alignment);
// Gives back memory from allocateNodeMemory with the same size and alignment.
void releaseNodeMemory(void* memory, std::size_t size, std::size_t alignment);
