/*
 * Moves a window of key-point indices along the track as the camera scrolls, then builds the
 * drawing inputs from it. moveTerrainWindow steps both ends back, advances them to the limits, and
 * records the window so that it reports a rebuild only on a change. terrainFillOutline,
 * terrainCoverLine and buildHillBorderStrip then read that same window.
 */
#include "game/world/TerrainWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/world/TexturedStrip.h"

namespace {

// How far each end moves back first, so the window can follow the camera left.
constexpr int kStepBack = 32;

}  // namespace

bool moveTerrainWindow(TerrainWindow& window, const BoundedTable<CGPoint>& keyPoints, double offsetX,
                       double windowWidth, double scale) {
    const int last = keyPoints.count() - 1;
    // Both ends step back 32 indices, clamped at 0, because the loops below only advance; without
    // this the window could not follow the camera left.
    window.from = std::max(window.from - kStepBack, 0);
    window.to = std::max(window.to - kStepBack, 0);
    const double left = offsetX - windowWidth / (8 * scale);
    while (window.from < last && keyPoints[window.from + 1].x < left) ++window.from;
    const double right = offsetX + 2 * windowWidth / scale;
    while (window.to < last && keyPoints[window.to + 1].x < right) ++window.to;
    // End at the first key point at or beyond the right limit.
    if (window.to < last) ++window.to;

    // A window of one key point draws nothing and an unchanged window needs no rebuild; neither
    // case updates the remembered window.
    if (window.from == window.to) return false;
    if (window.from == window.previousFrom && window.to == window.previousTo) return false;
    window.previousFrom = window.from;
    window.previousTo = window.to;
    return true;
}

std::vector<CGPoint> terrainFillOutline(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window) {
    std::vector<CGPoint> outline;
    const CGPoint first = keyPoints[window.from];
    const CGPoint last = keyPoints[window.to];
    // Key points (0, 40) to (100, 50) give the outline (0, 0), (0, 40), …, (100, 50), (100, 0); an
    // end already at y 0 gets no extra point.
    if (first.y != 0) outline.push_back({first.x, 0});
    for (int i = window.from; i <= window.to; ++i) outline.push_back(keyPoints[i]);
    if (window.from < window.to && last.y != 0) outline.push_back({last.x, 0});
    return outline;
}

double terrainCoverLine(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window, CGPoint layerPosition,
                        double scale, double screenWidth) {
    if (window.from >= window.to || window.to >= keyPoints.count() || !(scale > 0)) return 0;
    const double left = -layerPosition.x / scale;
    const double right = (screenWidth - layerPosition.x) / scale;
    // Returns 0 when the window's ends do not reach past both screen edges, or when a layer y
    // above 0 shows screen area below the fill's bottom.
    if (keyPoints[window.from].x > left || keyPoints[window.to].x < right || layerPosition.y > 0) return 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (int i = window.from; i < window.to; ++i) {
        const CGPoint a = keyPoints[i];
        const CGPoint b = keyPoints[i + 1];
        // Only segments that overlap the screen's x range count. Segment heights 20 and 30 at
        // scale 2 with layer y -10 give 20 × 2 - 10 = 30.
        if (b.x <= left || a.x >= right) continue;
        lowest = std::min({lowest, a.y, b.y});
    }
    return std::isfinite(lowest) ? std::max(0.0, lowest * scale + layerPosition.y) : 0;
}

void buildHillBorderStrip(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window, float borderWidth,
                          float stripeWidth, BoundedTable<TexturedVertex>& strip) {
    StripStyle border;
    border.width = borderWidth;
    border.textureWidth = stripeWidth;
    border.aboveGroundOnly = true;
    // The span starts at from and holds to - from + 1 points, so the border runs over the same key
    // points as the fill.
    buildTexturedStrip(keyPoints.entries().subspan(window.from, window.to - window.from + 1), border, strip);
}
