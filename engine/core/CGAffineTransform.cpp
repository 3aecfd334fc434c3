/*
 * Implements the affine helpers by writing out each matrix product in full. Inversion divides by
 * the 2×2 determinant, and a rectangle is transformed through its four corners.
 */
#include "engine/core/CGAffineTransform.h"

#include <algorithm>

// The row-vector product t1·t2. For example, a translation by (5, 0) followed by a scale by 2
// gives tx = 5·2 + 0 = 10, so the offset is scaled too.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// This gives the same result as concatenating the translation (1, 0, 0, 1, x, y) before t; only
// the offset changes.
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, double x, double y) {
    return {t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y};
}

CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) {
    const double determinant = t.a * t.d - t.b * t.c;
    // A singular matrix has no inverse, so t comes back unchanged; only an exactly zero
    // determinant is caught.
    if (determinant == 0) return t;
    return {t.d / determinant,
            -t.b / determinant,
            -t.c / determinant,
            t.a / determinant,
            (t.c * t.ty - t.d * t.tx) / determinant,
            (t.b * t.tx - t.a * t.ty) / determinant};
}

CGPoint CGPointApplyAffineTransform(const CGPoint& point, const CGAffineTransform& t) {
    return {t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty};
}

CGRect CGRectApplyAffineTransform(const CGRect& rect, const CGAffineTransform& t) {
    const double left = rect.origin.x, bottom = rect.origin.y;
    const double right = left + rect.size.width, top = bottom + rect.size.height;
    const CGPoint corners[4] = {CGPointApplyAffineTransform({left, bottom}, t),
                                CGPointApplyAffineTransform({right, bottom}, t),
                                CGPointApplyAffineTransform({left, top}, t),
                                CGPointApplyAffineTransform({right, top}, t)};
    // All four corners are needed because a rotation or flip can move any of them to an extreme. A
    // 90° turn maps the 4×2 rect at the origin to the box at (−2, 0) of size 2×4.
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CGPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
