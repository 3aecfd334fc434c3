#pragma once
// The engine's two pseudo-random streams, each with its own state:
//
// - the `random` stream (ccRandom): particle variances, the "CC_Random01"
//   uniform and CCArray::randomObject draw from it; the engine never seeds it,
//   so every launch replays one sequence;
// - the `rand` stream (ccRand): the tiled grid effects and the shaky 3D effect
//   draw from it; the shuffle and turn-off effects seed it with ccSrand.
//
// Seeding one never disturbs the other. Both yield whole numbers from 0 to
// 2^31 - 1. Tests reseed a stream or replace its draws through the hooks below.

#include <cstdint>
#include <functional>

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) { this->seed(seed); }

    // The next draw, 0 .. 2^31 - 1.
    uint32_t next();
    void seed(uint64_t seed);
    // Test hook: draws come from source until it is cleared with an empty function.
    void setSource(std::function<uint32_t()> source) { source_ = std::move(source); }

private:
    uint64_t state_ = 0;
    std::function<uint32_t()> source_;
};

inline constexpr uint32_t CC_RAND_MAX = 0x7FFFFFFF;

RandomStream& engineRandomStream();
RandomStream& engineRandStream();

// One draw of the `random` stream.
inline long ccRandom() { return static_cast<long>(engineRandomStream().next()); }
// One draw of the `rand` stream, and its seeding.
inline int ccRand() { return static_cast<int>(engineRandStream().next()); }
inline void ccSrand(unsigned seed) { engineRandStream().seed(seed); }

// random() × 2^-31 in single precision: 0 <= r <= 1.
float CCRANDOM_0_1();
// random() × 2^-30 − 1 in single precision: −1 <= r <= 1.
float CCRANDOM_MINUS1_1();
