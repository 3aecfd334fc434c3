#pragma once
// The texts of the level's HUD: the boards' texts (the three counters after
// six blanks, flush with the board's icon) and the coin pop-ups with their
// colours.

#include <cstdint>
#include <string>

#include "engine/core/ccTypes.h"

// "Level 7".
std::string levelBoardText(int32_t level);
// Goods on board over goods needed: "      3 / 2".
std::string cargoBoardText(int32_t onBoard, int32_t needed);
// A plain number after the six blanks: the seconds left, the coin balance.
std::string counterBoardText(int32_t value);

struct CoinPopup {
    std::string text;
    ccColor3B color;
};
// "+1 COIN", "+5 COINS" (orange), "+n COINS", or "-n COINS" in the menu
// colour for a change of 0 or below.
CoinPopup coinPopupFor(int32_t change, ccColor3B menuColor);
