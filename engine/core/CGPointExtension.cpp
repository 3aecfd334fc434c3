/*
 * Provides point arithmetic, line intersection and the widening of a polyline into a triangle
 * strip. lineToTriangleStrip first places two vertices per point along a side direction that
 * stripSide chooses from the corner angle. It then walks consecutive vertex pairs and uses
 * lineIntersectionFactor to swap any pair whose quad would twist. Much of the arithmetic is done
 * in float.
 */
#include "engine/core/CGPointExtension.h"

#include <cmath>

#include "engine/core/CGAffineTransform.h"
#include "engine/core/kmMat4.h"

namespace {

CGPoint sub(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }
CGPoint perp(CGPoint v) { return {-v.y, v.x}; }

}  // namespace

// Subtracting one first keeps an exact power unchanged: 8 gives 7, which smears to 7 and plus one
// is 8, while 9 gives 8, which smears to 15 and plus one is 16. Zero wraps to all ones and then
// back to 0.
uint64_t nextPowerOfTwo(uint64_t x) {
    // Smears all 64 bits, so values above 2^32 round up too.
    uint64_t v = x - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    v |= v >> 32;
    return v + 1;
}

CGPoint pointLerp(CGPoint a, CGPoint b, float alpha) {
    float inverse = 1.0f - alpha;
    return {a.x * inverse + b.x * alpha, a.y * inverse + b.y * alpha};
}

// The bounds are ordered first, so clampFloat(5, 10, 0) gives 5 and clampFloat(12, 10, 0) gives
// 10.
float clampFloat(float value, float bound1, float bound2) {
    float lower = bound1 < bound2 ? bound1 : bound2;
    float upper = bound1 < bound2 ? bound2 : bound1;
    if (value < lower) return lower;
    if (value < upper) return value;
    return upper;
}

CGPoint pointClamp(CGPoint p, CGPoint bound1, CGPoint bound2) {
    return {clampFloat(static_cast<float>(p.x), static_cast<float>(bound1.x), static_cast<float>(bound2.x)),
            clampFloat(static_cast<float>(p.y), static_cast<float>(bound1.y), static_cast<float>(bound2.y))};
}

CGPoint pointRotateByAngle(CGPoint v, CGPoint pivot, float angle) {
    CGPoint r = sub(v, pivot);
    float cosine = std::cos(angle);
    float sine = std::sin(angle);
    float rx = static_cast<float>(r.x);
    // Applies the standard rotation to the offset from pivot; rotating (1, 0) about the origin by
    // π/2 gives about (0, 1).
    return {(rx * cosine - r.y * sine) + pivot.x, (rx * sine + r.y * cosine) + pivot.y};
}

bool lineIntersectParams(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t) {
    if (A == B || C == D) return false;
    const float baX = static_cast<float>(B.x - A.x);
    const float baY = static_cast<float>(B.y - A.y);
    const float dcX = static_cast<float>(D.x - C.x);
    const float dcY = static_cast<float>(D.y - C.y);
    const float acX = static_cast<float>(A.x - C.x);
    const float acY = static_cast<float>(A.y - C.y);
    // The cross product of the two directions, which is zero for parallel lines. For A (0,0), B
    // (2,0), C (1,−1) and D (1,1) it is 4, and s and t both come out 2 / 4 = 0.5, which is the
    // point (1, 0).
    const float denominator = dcY * baX - dcX * baY;
    *s = dcX * acY - dcY * acX;
    *t = baX * acY - baY * acX;
    // Parallel lines meet only when they are the same line.
    if (denominator == 0) return *s == 0 || *t == 0;
    *s = *s / denominator;
    *t = *t / denominator;
    return true;
}

bool lineIntersectionFactor(float* factor, ccVertex2F A, ccVertex2F B, ccVertex2F C, ccVertex2F D) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    // Move A to the origin, then turn AB onto the x axis.
    float bx = B.x - A.x, by = B.y - A.y;
    float cx = C.x - A.x, cy = C.y - A.y;
    float dx = D.x - A.x, dy = D.y - A.y;
    float lengthAB = std::sqrt(bx * bx + by * by);
    // lengthAB cannot be zero because a coincident A and B was rejected above.
    float cosine = bx / lengthAB;
    float sine = by / lengthAB;
    float turned = cx * cosine + cy * sine;
    cy = cy * cosine - cx * sine;
    cx = turned;
    turned = dx * cosine + dy * sine;
    dy = dy * cosine - dx * sine;
    dx = turned;
    // After the turn, a CD parallel to AB has the same y at both ends and never crosses the axis.
    // Otherwise, for A (0,0), B (2,0), C (1,−1) and D (1,1), the factor is (1 + 1·0 / 2) / 2 =
    // 0.5, the middle of AB.
    if (cy == dy) return false;
    *factor = (dx + dy * (cx - dx) / (dy - cy)) / lengthAB;
    return true;
}

// The 2D entries go to indexes 0, 1, 4, 5, 12 and 13, the rest are cleared first, and 10 and 15
// are set to 1 so that z and w pass through unchanged.
void affineToMat4(const CGAffineTransform& transform, kmMat4* out) {
    *out = kmMat4{};
    out->mat[0] = static_cast<float>(transform.a);
    out->mat[1] = static_cast<float>(transform.b);
    out->mat[4] = static_cast<float>(transform.c);
    out->mat[5] = static_cast<float>(transform.d);
    out->mat[12] = static_cast<float>(transform.tx);
    out->mat[13] = static_cast<float>(transform.ty);
    out->mat[10] = 1;
    out->mat[15] = 1;
}

namespace {

constexpr float kSharpCorner = 1.2217305f;  // 70 degrees
constexpr float kFlatCorner = 2.9670596f;   // 170 degrees

// The direction in which a point's two strip vertices lie apart.
CGPoint stripSide(const CGPoint* points, uint64_t i, uint64_t n) {
    const CGPoint p = points[i];
    // An end point has one neighbour, so its side is just the perpendicular of its single segment.
    if (i == 0) return perp(pointNormalize(sub(p, points[1])));
    if (i == n - 1) return perp(pointNormalize(sub(points[n - 2], p)));
    CGPoint next = pointNormalize(sub(points[i + 1], p));
    CGPoint previous = pointNormalize(sub(points[i - 1], p));
    // The angle between the two segment directions at the point: π on a straight run and near 0 at
    // a hairpin.
    float angle = std::acos(static_cast<float>(next.x * previous.x + next.y * previous.y));
    CGPoint middle{(next.x + previous.x) / 2, (next.y + previous.y) / 2};
    // Sharp corners use the perpendicular of the bisector, and wider ones use the bisector itself,
    // which already points across the corner. Nearly straight runs use the perpendicular of the
    // chord from the previous to the next point, because the bisector there is close to zero
    // length.
    if (angle < kSharpCorner) return perp(pointNormalize(middle));
    if (angle < kFlatCorner) return pointNormalize(middle);
    return perp(pointNormalize(sub(points[i + 1], points[i - 1])));
}

}  // namespace

void lineToTriangleStrip(const CGPoint* points, float width, ccVertex2F* vertices, uint64_t offset, uint64_t count) {
    // n counts from the start of points: points before offset are read as neighbours but not
    // written, and the vertices are indexed from the same start.
    const uint64_t n = offset + count;
    if (n < 2) return;
    const float half = width / 2;
    for (uint64_t i = offset; i < n; ++i) {
        const CGPoint p = points[i];
        CGPoint side = stripSide(points, i, n);
        side = {side.x * half, side.y * half};
        vertices[2 * i] = {static_cast<float>(p.x + side.x), static_cast<float>(p.y + side.y)};
        vertices[2 * i + 1] = {static_cast<float>(p.x - side.x), static_cast<float>(p.y - side.y)};
    }
    // A quad whose diagonals p1→p4 and p2→p3 do not cross inside is twisted:
    // exchange its far pair of vertices.
    for (uint64_t j = offset > 1 ? offset : 1; j < n; ++j) {
        // Starting at max(offset, 1) also checks the quad that joins the last pair before offset
        // to the first new pair, and it never reads before index 0.
        const ccVertex2F p1 = vertices[2 * (j - 1)];
        const ccVertex2F p2 = vertices[2 * (j - 1) + 1];
        const ccVertex2F p3 = vertices[2 * j];
        const ccVertex2F p4 = vertices[2 * j + 1];
        float factor = 0;
        // p1→p4 and p2→p3 are the quad's diagonals; no crossing, or a crossing outside 0..1 along
        // p1→p4, marks a twist.
        if (!lineIntersectionFactor(&factor, p1, p4, p2, p3) || factor < 0.0f || factor > 1.0f) {
            vertices[2 * j] = p4;
            vertices[2 * j + 1] = p3;
        }
    }
}
