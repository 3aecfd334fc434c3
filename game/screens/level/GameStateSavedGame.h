#pragma once
// The level's rules pay and are paid through the game's saved state.

#include "game/rules/LevelPorts.h"

class GameStateSavedGame : public SavedGamePort {
public:
    void incCoins(int32_t coins) override;
    int32_t decCoins(int32_t coins) override;
    void recordLevelPassed(int32_t level, int32_t score) override;
};
