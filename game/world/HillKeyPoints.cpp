/*
 * Builds the hill key point table. appendHillSegment turns each level vertex into layer points
 * shifted by the running groundMaxX and passes them to appendKeyPoint, which clamps y and fills
 * wide gaps with evenly spaced points. stretchHillKeyPoints and insertSideHillPoints then work on
 * the finished table.
 */
#include "game/world/HillKeyPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Once the table holds this many points, no more vertices are taken.
constexpr int kLastVertexSlot = 999;

void appendKeyPoint(HillKeyPoints& hills, CGPoint target, double windowWidth) {
    BoundedTable<CGPoint>& points = hills.points;
    // A count below 2 means only the placeholder in slot 0 is there, so the first real point is
    // stored without clamping.
    if (points.count() < 2) {
        // The level's first point stands as given.
        points.append(target);
        return;
    }
    const double y = std::max(target.y, 0.0);
    const CGPoint previous = points.back();
    const double dx = target.x - previous.x;
    const float roundedDx = static_cast<float>(dx);
    // The gap is compared in single precision. For example, with windowWidth 480 and dx 200 (more
    // than 60), n = trunc(200 / 30) + 1 = 7 points about 28.6 apart, and the last one lands on the
    // target x.
    if (roundedDx > windowWidth / 8) {
        const int n = static_cast<int>(std::trunc(dx / (windowWidth / 16))) + 1;
        const double stepX = static_cast<float>(dx / n);
        const double stepY = static_cast<float>((y - previous.y) / n);
        for (int k = 1; k <= n; ++k) {
            // A full table ends the fill, and the rest of the gap's points are dropped.
            if (!points.append({previous.x + k * stepX, previous.y + k * stepY})) return;
        }
    } else if (roundedDx == 0) {
        points.append({target.x + 1, y});
    } else {
        points.append({target.x, y});
    }
}

}  // namespace

void appendHillSegment(HillKeyPoints& hills, std::span<const LevelVertex> vertices, CGSize box, double windowWidth) {
    for (const LevelVertex& vertex : vertices) {
        if (hills.points.count() > kLastVertexSlot) break;
        const CGPoint target{box.width / 2 + (kPointsPerMetre * vertex.x) + hills.groundMaxX,
                             box.height / 2 + (kPointsPerMetre * vertex.y)};
        appendKeyPoint(hills, target, windowWidth);
    }
    // groundMaxX moves on even when vertices were skipped by the cap, so each later box still
    // starts 2 points past this one.
    hills.groundMaxX = hills.groundMaxX + static_cast<float>(box.width) + 2.0f;
}

void stretchHillKeyPoints(HillKeyPoints& hills, float xRatio, float yRatio) {
    BoundedTable<CGPoint>& points = hills.points;
    for (int i = 0; i < points.count(); ++i) points[i] = {points[i].x * xRatio, points[i].y * yRatio};
    hills.groundMaxX *= xRatio;
}

void insertSideHillPoints(HillKeyPoints& hills) {
    BoundedTable<CGPoint>& points = hills.points;
    // Without a segment there is no key point 1: its slot reads as zero.
    const double firstY = points.count() > 1 ? points[1].y : 0;
    // Overwrites the placeholder the constructor put in slot 0.
    points[0] = {0, firstY};
    points.append({hills.groundMaxX, points.back().y});
}
