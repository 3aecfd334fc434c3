#pragma once
// The level list's arithmetic: six chapter pages of ten levels side by side,
// each one window wide, the page a released swipe settles on, the page a drag
// along the dot row points at, and the chapters' star totals.

#include <array>

#include "platform/foundation/Geometry.h"

class GameManager;
class GameState;

inline constexpr int kPageCount = 6;
inline constexpr int kLevelsPerPage = 10;
inline constexpr int kStarsToOpenChapter = 20;

using PagePositions = std::array<float, kPageCount>;

// The layer's x that shows each page: -p x W.
PagePositions pagePositions(double windowWidth);
// Where level n (1..60) stands on the layer: two rows of five on its page.
CGPoint levelButtonPoint(int level, CGSize window);
// The page whose x is nearest the layer's x, by whole points; the lower page on a tie.
int nearestPage(double layerX, const PagePositions& pages, double windowWidth);
// The page a dot-row drag at d points right of the row's left edge points at,
// with dots w wide and the row `rowWidth` wide; `current` while the drag is
// left of the first dot.
int draggedDotPage(double d, double dotWidth, double rowWidth, int current);
// Seconds to move from one page to another: 0.5 a page, at most 2.
double pageMoveSeconds(int from, int to);
// The highest level with a stored score that no chapter gate holds back; 1 when none.
int latestOpenLevel(const GameState& state, const GameManager& manager);
// The stars of the ten levels of a page.
int chapterStars(const GameState& state, int page);
