#pragma once
// Test helper: the game's random source answers a fixed script of draws, in
// order, while it lives (then the last draw repeats), and counts the draws.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/world/GameRandom.h"

class ScriptedGameRandom {
public:
    explicit ScriptedGameRandom(std::vector<uint32_t> draws) : draws_(std::move(draws)) {
        gameRandom().setSource([this] {
            uint32_t value = draws_.empty() ? 0 : draws_[std::min(count_, draws_.size() - 1)];
            ++count_;
            return value;
        });
    }
    ~ScriptedGameRandom() { gameRandom().setSource({}); }
    ScriptedGameRandom(const ScriptedGameRandom&) = delete;
    ScriptedGameRandom& operator=(const ScriptedGameRandom&) = delete;

    size_t drawCount() const { return count_; }

private:
    std::vector<uint32_t> draws_;
    size_t count_ = 0;
};
