/*
 * Answers from the scripted source while one is set; otherwise it advances the 64-bit state that
 * seed last set and returns the top half of the mixed value.
 */
#include "game/world/GameRandom.h"

uint32_t GameRandom::next() {
    if (source_) return source_();
    // splitmix64, top 32 bits.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

void GameRandom::seed(uint64_t seed) { state_ = seed; }

GameRandom& gameRandom() {
    static GameRandom source(1);
    return source;
}
