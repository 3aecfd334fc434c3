#include "game/world/PRRatcliffTriangulator.h"

namespace {

struct Pair {
    float x;
    float y;
};

using Contour = std::vector<Pair>;

// Half the sum of the cross products of the edges; > 0 counter-clockwise (y up).
float polygonSignedArea(const Contour& contour) {
    const size_t n = contour.size();
    float area = 0;
    for (size_t p = n - 1, q = 0; q < n; p = q++) {
        area += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    }
    return area * 0.5f;
}

// P inside or on the triangle ABC (counter-clockwise).
bool pointInTriangle(Pair a, Pair b, Pair c, Pair p) {
    const float crossA = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float crossB = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    const float crossC = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return crossA >= 0 && crossB >= 0 && crossC >= 0;
}

bool canClipEar(const Contour& contour, const std::vector<size_t>& order, size_t u, size_t v, size_t w) {
    const Pair a = contour[order[u]];
    const Pair b = contour[order[v]];
    const Pair c = contour[order[w]];
    // A reflex or flat corner is no ear.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 1e-10f) return false;
    for (size_t p = 0; p < order.size(); ++p) {
        if (p == u || p == v || p == w) continue;
        if (pointInTriangle(a, b, c, contour[order[p]])) return false;
    }
    return true;
}

// Appends the ears' corners to result; false when the contour has fewer than
// three points or stops yielding ears (it is not simple).
bool triangulateEarClipping(const Contour& contour, Contour& result) {
    const size_t n = contour.size();
    if (n < 3) return false;
    std::vector<size_t> order(n);
    const bool counterClockwise = polygonSignedArea(contour) > 0;
    for (size_t i = 0; i < n; ++i) order[i] = counterClockwise ? i : n - 1 - i;

    size_t attempts = 2 * n;
    size_t v = n - 1;
    while (order.size() > 2) {
        if (attempts == 0) return false;
        --attempts;
        const size_t count = order.size();
        size_t u = v;
        if (u >= count) u = 0;
        v = u + 1;
        if (v >= count) v = 0;
        size_t w = v + 1;
        if (w >= count) w = 0;
        if (canClipEar(contour, order, u, v, w)) {
            result.push_back(contour[order[u]]);
            result.push_back(contour[order[v]]);
            result.push_back(contour[order[w]]);
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(v));
            attempts = 2 * order.size();
        }
    }
    return true;
}

}  // namespace

std::vector<CGPoint> PRRatcliffTriangulator::triangulateVertices(const std::vector<CGPoint>& vertices) {
    // A point repeated next to itself adds nothing to the outline but would
    // stand inside every ear at its place: it is taken once.
    Contour contour;
    contour.reserve(vertices.size());
    for (const CGPoint& point : vertices) {
        const Pair corner{static_cast<float>(point.x), static_cast<float>(point.y)};
        if (contour.empty() || corner.x != contour.back().x || corner.y != contour.back().y) contour.push_back(corner);
    }
    while (contour.size() > 1 && contour.back().x == contour.front().x && contour.back().y == contour.front().y)
        contour.pop_back();
    Contour triangles;
    // Whatever was found before a failure is kept: a non-simple outline is
    // filled as far as it goes.
    triangulateEarClipping(contour, triangles);
    std::vector<CGPoint> corners;
    corners.reserve(triangles.size());
    for (const Pair& corner : triangles) corners.push_back({corner.x, corner.y});
    return corners;
}
