#pragma once
// Software GL frees most of its per-frame memory at the end of a frame and
// takes it again the next. With glibc's default trim threshold the freed top
// of the heap goes back to the kernel each time, and every frame faults it in
// anew. The engine raises the threshold once, when it starts (the director's
// initialisation), for every program built on it.

#include <cstddef>

inline constexpr std::size_t kHeapTrimThreshold = std::size_t{256} * 1024 * 1024;

// Keeps up to kHeapTrimThreshold bytes of freed heap top for reuse; the first
// call sets it, later calls do nothing.
void raiseHeapTrimThreshold();
