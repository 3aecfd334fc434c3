/*
 * Implements SavedGamePort by forwarding each call unchanged to the shared GameState, and returns
 * decCoins' result as given.
 */
#include "game/screens/level/GameStateSavedGame.h"

#include "game/save/GameState.h"

void GameStateSavedGame::incCoins(int32_t coins) { GameState::sharedInstance()->incCoins(coins); }

int32_t GameStateSavedGame::decCoins(int32_t coins) { return GameState::sharedInstance()->decCoins(coins); }

void GameStateSavedGame::recordLevelPassed(int32_t level, int32_t score) {
    GameState::sharedInstance()->recordLevelPassed(level, score);
}
