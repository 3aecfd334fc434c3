/*
 * Pure arithmetic on page and level numbers that the level list uses for layout and touch
 * handling; no function keeps state between calls.
 */
#include "game/screens/LevelPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/save/GameState.h"
#include "game/services/GameManager.h"

PagePositions pagePositions(double windowWidth) {
    PagePositions pages{};
    // A width of 480 gives 0, -480, -960, and so on down to -2400.
    for (int p = 0; p < kPageCount; ++p) pages[static_cast<std::size_t>(p)] = static_cast<float>(-(windowWidth * p));
    return pages;
}

CGPoint levelButtonPoint(int level, CGSize window) {
    const int page = (level - 1) / kLevelsPerPage;
    const int column = (level - 1) % 5;
    const int row = ((level - 1) % kLevelsPerPage) / 5;
    // Level 23 is on page 2, column 2 and row 0, so x = W/6 × 3 + 2W and y = 0.7H.
    return {window.width / 6 * (column + 1) + window.width * page, 0.7 * window.height - 0.25 * window.height * row};
}

int nearestPage(double layerX, const PagePositions& pages, double windowWidth) {
    int best = 0;
    double bestDistance = 100 * windowWidth;
    for (int p = 0; p < kPageCount; ++p) {
        // Truncation compares whole points, for example x -719.6 with W 480 is 239 from page 1 and
        // 240 from page 2, so page 1 wins.
        const double distance = std::trunc(std::fabs(layerX - pages[static_cast<std::size_t>(p)]));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

int draggedDotPage(double d, double dotWidth, double rowWidth, int current) {
    if (d < 0) return 0;
    if (d > rowWidth) return kPageCount - 1;
    int focus = current;
    for (int k = kPageCount - 1; k >= 0; --k) {
        // Dot k's left edge lies (1.5k + 0.5)w from the rect's edge, and the highest dot whose
        // left edge d has passed wins; the gaps count for the dot to the left. With w 20, d 100
        // reaches k 3.
        if (d >= (1.5 * k + 0.5) * dotWidth) {
            focus = k;
            break;
        }
    }
    return std::clamp(focus, 0, kPageCount - 1);
}

double pageMoveSeconds(int from, int to) { return std::min(0.5 * std::abs(from - to), 2.0); }

int latestOpenLevel(const GameState& state, const GameManager& manager) {
    for (int level = GameState::kLevelCount; level >= 1; --level)
        if (state.getScore(level) >= 1 && !manager.chapterLocked(level)) return level;
    return 1;
}

int chapterStars(const GameState& state, int page) {
    int total = 0;
    for (int level = page * kLevelsPerPage + 1; level <= (page + 1) * kLevelsPerPage; ++level) {
        const int stars = GameManager::GetStarsCount(state.getScore(level));
        // A star count above 3 adds nothing to the total.
        total += stars > 3 ? 0 : stars;
    }
    return total;
}
