#pragma once
// Two-dimensional affine transforms in double precision.
//
// A transform (a, b, c, d, tx, ty) maps the point (x, y) to
// (a·x + c·y + tx, b·x + d·y + ty). Concatenation follows the row-vector
// convention: CGAffineTransformConcat(t1, t2) applies t1 first, then t2.

#include "platform/foundation/Geometry.h"

struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};

constexpr CGAffineTransform CGAffineTransformIdentity{1, 0, 0, 1, 0, 0};

constexpr CGAffineTransform CGAffineTransformMake(double a, double b, double c, double d, double tx, double ty) {
    return {a, b, c, d, tx, ty};
}

// t1 followed by t2.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2);

// The translation by (x, y) followed by t: the translation applies first.
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, double x, double y);

// The inverse of t; a singular transform (determinant 0) is answered unchanged.
CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t);

CGPoint CGPointApplyAffineTransform(const CGPoint& point, const CGAffineTransform& t);

// The smallest axis-aligned rectangle enclosing the transformed corners of rect.
CGRect CGRectApplyAffineTransform(const CGRect& rect, const CGAffineTransform& t);
