/*
 * Each stream is a static created on first use and seeded with 1. Draws come from the test source,
 * masked to 31 bits, when one is set, and otherwise from a splitmix64 step that keeps the top 31
 * bits.
 */
#include "engine/core/ccRandom.h"

uint32_t RandomStream::next() {
    if (source_) return source_() & CC_RAND_MAX;
    // splitmix64, top 31 bits.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 33);
}

void RandomStream::seed(uint64_t seed) { state_ = seed; }

RandomStream& engineRandomStream() {
    static RandomStream stream(1);
    return stream;
}

RandomStream& engineRandStream() {
    static RandomStream stream(1);
    return stream;
}

// A draw of 2^30 gives 0.5.
float CCRANDOM_0_1() { return static_cast<float>(ccRandom()) * 0x1p-31f; }

float CCRANDOM_MINUS1_1() { return static_cast<float>(ccRandom()) * 0x1p-30f - 1.0f; }
