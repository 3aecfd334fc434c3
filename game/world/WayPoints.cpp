#include "game/world/WayPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Keeps a miniature point only this far (truncated city-block) from the last.
constexpr int kMinimumSpacing = 11;

// A key point's coordinate in the miniature; 0 on an axis whose range is empty.
float scaled(double value, float low, float scale) {
    return scale == 0 ? 0 : (static_cast<float>(value) - low) / scale;
}

}  // namespace

void generateWayPoints(const BoundedTable<CGPoint>& keyPoints, CGSize miniature, CGSize windowSize,
                       BoundedTable<CGPoint>& wayPoints) {
    wayPoints.clear();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const CGPoint& point : keyPoints) {
        minX = std::min(minX, static_cast<float>(point.x));
        maxX = std::max(maxX, static_cast<float>(point.x));
        minY = std::min(minY, static_cast<float>(point.y));
        maxY = std::max(maxY, static_cast<float>(point.y));
    }
    const float scaleX = (maxX - minX) / static_cast<float>(miniature.width);
    const float scaleY = (maxY - minY) / static_cast<float>(miniature.height);

    // Centred near the bottom of the window.
    const CGPoint shift{(windowSize.width - miniature.width) / 2, 0.04 * windowSize.height};
    CGPoint last{};
    for (const CGPoint& point : keyPoints) {
        const float x = scaled(point.x, minX, scaleX);
        const float y = scaled(point.y, minY, scaleY);
        const int distance = std::abs(static_cast<int>(x - last.x)) + std::abs(static_cast<int>(y - last.y));
        if (!wayPoints.empty() && distance < kMinimumSpacing) continue;
        if (!wayPoints.append({x + shift.x, y + shift.y})) break;
        last = {x, y};
    }
}
