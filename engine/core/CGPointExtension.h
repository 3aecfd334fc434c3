#pragma once
// Two-dimensional point helpers. Points are doubles; each helper says where it
// drops to single precision.

#include <cmath>
#include <cstdint>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"

struct CGAffineTransform;
struct kmMat4;

// The smallest power of two >= x (0 gives 0).
uint64_t nextPowerOfTwo(uint64_t x);

// √(x² + y²): the sum in double, the root in single precision.
inline double pointLength(CGPoint v) { return std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y)); }
// v × (1 / pointLength(v)) in double; a zero vector gives non-numbers.
inline CGPoint pointNormalize(CGPoint v) {
    const double scale = 1.0 / pointLength(v);
    return {v.x * scale, v.y * scale};
}
CGPoint pointLerp(CGPoint a, CGPoint b, float alpha);
// value clamped between the two bounds, which may come in either order.
float clampFloat(float value, float bound1, float bound2);
CGPoint pointClamp(CGPoint p, CGPoint bound1, CGPoint bound2);
// v rotated about pivot by angle radians.
CGPoint pointRotateByAngle(CGPoint v, CGPoint pivot, float angle);

// Where the lines AB and CD meet: A + s·(B − A) = C + t·(D − C). False for a
// degenerate line or parallel lines; collinear lines answer true with s and t
// left undivided.
bool lineIntersectParams(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t);
// The parameter along AB where it crosses line CD; false when they do not cross.
bool lineIntersectionFactor(float* factor, ccVertex2F A, ccVertex2F B, ccVertex2F C, ccVertex2F D);

void affineToMat4(const CGAffineTransform& transform, kmMat4* out);

// Widens a polyline into a triangle strip: two vertices per point, for points
// offset .. offset + count − 1, with every quad untwisted.
void lineToTriangleStrip(const CGPoint* points, float width, ccVertex2F* vertices, uint64_t offset, uint64_t count);
