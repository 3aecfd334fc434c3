/*
 * Builds the level HUD's board texts and the coin pop-up for a coin change, each formatted through
 * a 64-byte buffer.
 */
#include "game/screens/level/HudTexts.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr ccColor3B kCoinGold{255, 226, 4};
constexpr ccColor3B kFiveCoinOrange{252, 143, 5};

template <class... Args>
std::string format(const char* pattern, Args... args) {
    // snprintf cuts anything past 63 characters; these patterns with 32-bit numbers stay well
    // under that.
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

}  // namespace

std::string levelBoardText(int32_t level) { return format("Level %d", level); }

std::string cargoBoardText(int32_t onBoard, int32_t needed) { return format("      %d / %d", onBoard, needed); }

std::string counterBoardText(int32_t value) { return format("      %d", value); }

// Tried in order, so 5 is caught before the general case: 3 gives "+3 COINS" in gold, and 0 gives
// "-0 COINS" in the menu colour.
CoinPopup coinPopupFor(int32_t change, ccColor3B menuColor) {
    if (change == 1) return {format("+%d COIN", change), kCoinGold};
    if (change == 5) return {format("+%d COINS", change), kFiveCoinOrange};
    if (change > 1) return {format("+%d COINS", change), kCoinGold};
    // The magnitude in 64 bits: the most negative change has no 32-bit one.
    return {format("-%lld COINS", std::llabs(static_cast<long long>(change))), menuColor};
}
