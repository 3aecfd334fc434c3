#pragma once
// The game's one source of uniform 32-bit random numbers: goods types and
// turns, reward turns and the terrain's decorations and rewards draw from it,
// in the order the game's rules give, so a level built from a fixed seed is
// the same level every time. It is apart from the engine's two streams, so
// particles never disturb a level's layout.
//
// Tests seed it, or script its draws through setSource.

#include <cstdint>
#include <functional>

class GameRandom {
public:
    explicit GameRandom(uint64_t seed) { this->seed(seed); }

    // The next draw, 0 .. 2^32 - 1.
    uint32_t next();
    void seed(uint64_t seed);
    // Draws come from source until it is cleared with an empty function.
    void setSource(std::function<uint32_t()> source) { source_ = std::move(source); }

private:
    uint64_t state_ = 0;
    std::function<uint32_t()> source_;
};

// The process-wide source the game draws from.
GameRandom& gameRandom();

// One uniform draw of the game's source.
inline uint32_t gameRandomNext() { return gameRandom().next(); }

// One draw of the game's source as whole degrees 0..359: the turn of goods and rewards.
inline float gameRandomDegrees() { return static_cast<float>(gameRandomNext() % 360); }
