/*
 * Checks the math helpers used for drawing against worked numbers. The tests cover 4 x 4 matrix
 * multiply, ortho, perspective, look-at and inverse, then vector and scalar helpers and point
 * helpers with their single-precision rounding. The rest covers line intersection parameters,
 * affine conversion and the building of triangle strips from polylines. Matrices are column-major.
 * A matrix filled with 7 serves as a sentinel: it proves that an output was fully written, or left
 * alone when a call answers null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/CGAffineTransform.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/kmMat4.h"
#include "engine/core/kmUtility.h"
#include "engine/core/kmVec3.h"
#include "engine/core/kmVec4.h"

namespace {

// mat4Identity returns the matrix it filled, and that matrix is copied out.
kmMat4 identity() {
    kmMat4 m;
    return *mat4Identity(&m);
}

// Every element is set to value; with 7, it marks an output as not yet written.
kmMat4 filledWith(float value) {
    kmMat4 m;
    for (float& element : m.mat) element = value;
    return m;
}

// Column-major: the diagonal is at 0, 5 and 10 and the translation at 12, 13 and 14.
kmMat4 scaleTranslate(float sx, float sy, float sz, float tx, float ty, float tz) {
    kmMat4 m = identity();
    m.mat[0] = sx;
    m.mat[5] = sy;
    m.mat[10] = sz;
    m.mat[12] = tx;
    m.mat[13] = ty;
    m.mat[14] = tz;
    return m;
}

// vec3TransformCoord divides by the resulting w, as the halving case further down shows.
kmVec3 transform(const kmMat4& m, float x, float y, float z) {
    kmVec3 in{x, y, z}, out;
    return *vec3TransformCoord(&out, &in, &m);
}

void expectNearMatrix(const kmMat4& actual, const kmMat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.mat[i], expected.mat[i], tolerance) << "element " << i;
}

void expectSameMatrix(const kmMat4& actual, const kmMat4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.mat[i], expected.mat[i]) << "element " << i;
}

// Worked numbers: a holds 1 to 16 and b holds 17 to 32, so out[0] = 1 × 17 + 5 × 18 + 9 × 19 + 13
// × 20 = 538, row 0 of a against column 0 of b.
TEST(MatrixTest, MultiplyIsColumnMajorAndSafeInPlace) {
    kmMat4 a, b, out;
    for (int i = 0; i < 16; ++i) {
        a.mat[i] = static_cast<float>(i + 1);
        b.mat[i] = static_cast<float>(i + 17);
    }
    mat4Multiply(&out, &a, &b);
    EXPECT_EQ(out.mat[0], 538.0f);
    EXPECT_EQ(out.mat[1], 612.0f);
    EXPECT_EQ(out.mat[4], 650.0f);
    EXPECT_EQ(out.mat[15], 1240.0f);

    // The output may alias either input and the result is the same.
    kmMat4 inPlaceA = a, inPlaceB = b;
    mat4Multiply(&inPlaceA, &inPlaceA, &b);
    mat4Multiply(&inPlaceB, &a, &inPlaceB);
    expectSameMatrix(inPlaceA, out);
    expectSameMatrix(inPlaceB, out);

    // a × b applies b first.
    kmMat4 move, scale, moveThenScale, scaleThenMove;
    mat4Translation(&move, 1, 2, 3);
    scale = scaleTranslate(2, 3, 4, 0, 0, 0);
    mat4Multiply(&scaleThenMove, &move, &scale);
    mat4Multiply(&moveThenScale, &scale, &move);
    // (1, 1, 1) scaled to (2, 3, 4) and then moved by (1, 2, 3) gives (3, 5, 7); in the other
    // order, (2, 3, 4) is scaled again, giving (4, 9, 16).
    kmVec3 p = transform(scaleThenMove, 1, 1, 1);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 7.0f);
    p = transform(moveThenScale, 1, 1, 1);
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 9.0f);
    EXPECT_EQ(p.z, 16.0f);
}

// The sentinel shows that every element is written, the off-diagonal zeros included. Near -1024
// and far 1024 give element 10 as -2 / 2048 and no z translation.
TEST(MatrixTest, OrthoOfTheTwoDimensionalSetUp) {
    kmMat4 m = filledWith(7);
    mat4Ortho(&m, 0, 480, 0, 320, -1024, 1024);
    kmMat4 expected;
    expected.mat[0] = 2.0f / 480.0f;
    expected.mat[5] = 2.0f / 320.0f;
    expected.mat[10] = -2.0f / 2048.0f;
    expected.mat[12] = -1;
    expected.mat[13] = -1;
    expected.mat[14] = 0;
    expected.mat[15] = 1;
    expectSameMatrix(m, expected);
    // The top right of the 480 x 320 window maps to (1, 1) in clip space.
    kmVec3 corner = transform(m, 480, 320, 0);
    EXPECT_EQ(corner.x, 1.0f);
    EXPECT_EQ(corner.y, 1.0f);
}

// Half of 60 degrees is 30, converted with the factor 0.017453.
TEST(MatrixTest, PerspectiveUsesTheEnginesDegreeFactor) {
    kmMat4 m = filledWith(7);
    ASSERT_EQ(mat4Perspective(&m, 60, 1.5f, 0.1f, 1500), &m);
    // cot(30 × 0.017453), which differs from cot(π/6) in the fifth digit.
    const double cotangent = 1.0 / std::tan(30 * 0.017453);
    EXPECT_NEAR(m.mat[5], cotangent, 2e-6);
    EXPECT_GT(std::fabs(m.mat[5] - 1.0 / std::tan(M_PI / 6)), 1e-5);
    EXPECT_NEAR(m.mat[0], cotangent / 1.5, 2e-6);
    // Elements 10 and 14 follow from near 0.1 and far 1500 as -(far + near) / (far - near) and -2
    // × near × far / (far - near).
    EXPECT_FLOAT_EQ(m.mat[10], -1500.1f / 1499.9f);
    EXPECT_EQ(m.mat[11], -1.0f);
    EXPECT_FLOAT_EQ(m.mat[14], -2 * 0.1f * 1500 / 1499.9f);
    EXPECT_EQ(m.mat[15], 0.0f);
    EXPECT_EQ(m.mat[1], 0.0f);

    struct Case {
        float fieldOfView, aspect, zNear, zFar;
    };
    // Zero aspect, equal near and far, and zero field of view each return null and leave the
    // output's sevens in place.
    const Case degenerate[] = {{60, 0, 0.1f, 1500}, {60, 1.5f, 10, 10}, {0, 1.5f, 0.1f, 1500}};
    for (const Case& c : degenerate) {
        kmMat4 untouched = filledWith(7);
        EXPECT_EQ(mat4Perspective(&untouched, c.fieldOfView, c.aspect, c.zNear, c.zFar), nullptr);
        expectSameMatrix(untouched, filledWith(7));
    }
}

// An eye at z 10 looking at the origin needs only a translation of -10 along z.
TEST(MatrixTest, LookAtTurnsTheViewOntoMinusZ) {
    kmVec3 eye{0, 0, 10}, centre{0, 0, 0}, up{0, 1, 0};
    kmMat4 m;
    mat4LookAt(&m, &eye, &centre, &up);
    kmMat4 expected = identity();
    expected.mat[14] = -10;
    expectSameMatrix(m, expected);

    // Looking along +x, the point ahead goes to -z, +z goes to the right (+x) and up stays +y. An
    // up vector of length 2 does not scale the result.
    eye = {0, 0, 0};
    centre = {1, 0, 0};
    up = {0, 2, 0};
    mat4LookAt(&m, &eye, &centre, &up);
    kmVec3 ahead = transform(m, 5, 0, 0);
    EXPECT_EQ(ahead.x, 0.0f);
    EXPECT_EQ(ahead.y, 0.0f);
    EXPECT_EQ(ahead.z, -5.0f);
    kmVec3 right = transform(m, 0, 0, 2);
    EXPECT_EQ(right.x, 2.0f);
    kmVec3 above = transform(m, 0, 3, 0);
    EXPECT_EQ(above.y, 3.0f);
}

TEST(MatrixTest, InverseUndoesAMatrixOrAnswersNull) {
    // Inverting scale s and translation t gives 1 / s and -t / s: -16 / 2, -32 / 4 and -64 / 8 are
    // all -8.
    kmMat4 out, scaled = scaleTranslate(2, 4, 8, 16, 32, 64);
    mat4Inverse(&out, &scaled);
    expectSameMatrix(out, scaleTranslate(0.5f, 0.25f, 0.125f, -8, -8, -8));

    // Zero diagonal: only full pivoting finds the pivots.
    kmMat4 swapXY = identity();
    swapXY.mat[0] = swapXY.mat[5] = 0;
    swapXY.mat[1] = swapXY.mat[4] = 1;
    mat4Inverse(&out, &swapXY);
    // Swapping x and y is its own inverse.
    expectSameMatrix(out, swapXY);

    kmMat4 general;
    const float values[16] = {2, 1, 0, 0, -1, 3, 1, 0, 0.5f, 0, 4, 0, 7, -2, 5, 1};
    for (int i = 0; i < 16; ++i) general.mat[i] = values[i];
    kmMat4 product;
    ASSERT_EQ(mat4Inverse(&out, &general), &out);
    // In the general case, the product with the inverse must be the identity within 1e-6 per
    // element.
    expectNearMatrix(*mat4Multiply(&product, &general, &out), identity(), 1e-6f);

    // The director's point conversion: projection × model-view of the 2D set-up.
    kmMat4 projection, modelView = identity(), mvp;
    mat4Ortho(&projection, 0, 480, 0, 320, -1024, 1024);
    mat4Multiply(&mvp, &projection, &modelView);
    ASSERT_NE(mat4Inverse(&out, &mvp), nullptr);
    // In the 480 x 320 set-up, clip x 0.5 is (0.5 + 1) × 240 = 360 and clip y -0.25 is (-0.25 + 1)
    // × 160 = 120.
    kmVec3 point = transform(out, 0.5f, -0.25f, 0);
    EXPECT_FLOAT_EQ(point.x, 360);
    EXPECT_FLOAT_EQ(point.y, 120);

    // A zero third column makes the matrix singular, so the call returns null and writes nothing.
    kmMat4 singular = identity();
    singular.mat[8] = singular.mat[9] = singular.mat[10] = singular.mat[11] = 0;
    kmMat4 untouched = filledWith(7);
    EXPECT_EQ(mat4Inverse(&untouched, &singular), nullptr);
    expectSameMatrix(untouched, filledWith(7));
}

TEST(VectorTest, VectorsTransformAndNormalise) {
    kmVec3 a{2, 3, 6}, b{1, 1, 1}, out;
    // 2² + 3² + 6² = 49, so the length is exactly 7.
    EXPECT_EQ(vec3Length(&a), 7.0f);
    vec3Normalize(&out, &a);
    EXPECT_FLOAT_EQ(out.x, 2.0f / 7);
    vec3Subtract(&out, &a, &b);
    EXPECT_EQ(out.z, 5.0f);
    kmVec3 zero{0, 0, 0};
    vec3Normalize(&out, &zero);  // not guarded: the components are not numbers
    EXPECT_TRUE(std::isnan(out.x));

    // With w set to 2, every coordinate comes out halved.
    kmMat4 halve = identity();
    halve.mat[15] = 2;
    kmVec3 divided = transform(halve, 2, 4, 6);
    EXPECT_EQ(divided.x, 1.0f);
    EXPECT_EQ(divided.z, 3.0f);

    kmMat4 move;
    mat4Translation(&move, 10, 20, 30);
    kmVec4 v{1, 2, 3, 1}, moved;
    // The vector is treated as a column with w 1, so the translation column is added in full.
    vec4MultiplyMat4(&moved, &v, &move);
    EXPECT_EQ(moved.x, 11.0f);
    EXPECT_EQ(moved.y, 22.0f);
    EXPECT_EQ(moved.z, 33.0f);
    EXPECT_EQ(moved.w, 1.0f);
}

TEST(VectorTest, ScalarHelpers) {
    // The factor 0.017453 makes 180 degrees 3.14154, short of pi.
    EXPECT_EQ(degreesToRadians(180), 180 * 0.017453f);
    EXPECT_NEAR(degreesToRadians(180), 3.14154, 1e-5);
    EXPECT_EQ(squareFloat(3), 9.0f);
    EXPECT_EQ(maxFloat(2, 5), 5.0f);
    EXPECT_EQ(maxFloat(5, 2), 5.0f);
}

TEST(PointTest, NextPowerOfTwo) {
    // Exact powers map to themselves, 0 stays 0, and values past 32 bits are handled.
    const std::pair<uint64_t, uint64_t> cases[] = {
        {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {0, 0}, {1ull << 32, 1ull << 32}, {(1ull << 32) + 1, 1ull << 33}};
    for (auto [in, expected] : cases) EXPECT_EQ(nextPowerOfTwo(in), expected) << in;
}

TEST(PointTest, LengthTakesTheRootInSinglePrecision) {
    EXPECT_EQ(pointLength({3, 4}), 5.0);
    // The root is taken in float, so (1, 1) gives sqrt(2.0f) widened, not the double root.
    EXPECT_EQ(pointLength({1, 1}), static_cast<double>(std::sqrt(2.0f)));
    EXPECT_NE(pointLength({1, 1}), std::sqrt(2.0));

    CGPoint unit = pointNormalize({3, 4});
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    EXPECT_DOUBLE_EQ(unit.y, 0.8);
    EXPECT_TRUE(std::isnan(pointNormalize({0, 0}).x));

    // A quarter of the way from (0, 0) to (10, 20) is (2.5, 5).
    CGPoint between = pointLerp({0, 0}, {10, 20}, 0.25f);
    EXPECT_EQ(between, CGPointMake(2.5, 5));
}

TEST(PointTest, ClampOrdersItsBounds) {
    struct Case {
        float value, bound1, bound2, expected;
    };
    // The bounds may come in either order: 10 and 0 clamp -1 to 0 and 12 to 10.
    const Case cases[] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {12, 10, 0, 10}, {10, 0, 10, 10}, {0, 0, 10, 0}};
    for (const Case& c : cases) EXPECT_EQ(clampFloat(c.value, c.bound1, c.bound2), c.expected) << c.value;

    // Each axis is clamped on its own: x lies between 10 and 0 and comes back as 0.1f widened,
    // while y clamps 50 to 10.
    CGPoint clamped = pointClamp({0.1, 50}, {10, 0}, {0, 10});
    EXPECT_EQ(clamped.x, static_cast<double>(0.1f));
    EXPECT_EQ(clamped.y, 10.0);
}

TEST(PointTest, RotationRoundsTheXOffsetToSinglePrecision) {
    // A zero angle still rounds x through float, while y stays exactly 0.1.
    CGPoint still = pointRotateByAngle({0.1, 0.1}, {0, 0}, 0);
    EXPECT_EQ(still.x, static_cast<double>(0.1f));
    EXPECT_EQ(still.y, 0.1);

    // Around (1, 1), the offset (0, -1) turned 90 degrees is (1, 0), giving (2, 1).
    CGPoint turned = pointRotateByAngle({1, 0}, {1, 1}, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(turned.x, 2, 1e-7);
    EXPECT_NEAR(turned.y, 1, 1e-7);
}

// s runs along AB and t along CD, each from 0 at the first point to 1 at the second.
TEST(PointTest, LineIntersectParams) {
    struct Case {
        CGPoint a, b, c, d;
        bool meets;
        float s, t;
    };
    // In the second case, AB along x from 0 to 4 and CD up the line x = 1 meet at (1, 0), a
    // quarter of the way along AB and halfway along CD.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        {{0, 0}, {4, 0}, {1, -1}, {1, 1}, true, 0.25f, 0.5f},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},    // collinear: s and t left undivided
        {{0, 0}, {1, 1}, {2, 2}, {4, 4}, true, 0, 0},    // collinear on a slope
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0},   // parallel
        {{1, 1}, {1, 1}, {0, 0}, {2, 2}, false, 0, 0},   // A = B
        {{0, 0}, {2, 2}, {3, 3}, {3, 3}, false, 0, 0},   // C = D
    };
    for (const Case& c : cases) {
        float s = -99, t = -99;
        EXPECT_EQ(lineIntersectParams(c.a, c.b, c.c, c.d, &s, &t), c.meets) << c.b.x << "," << c.c.y;
        if (c.meets) {
            EXPECT_EQ(s, c.s);
            EXPECT_EQ(t, c.t);
        }
    }
    // The lines y = 0 and y = 1 are parallel; false is returned after s has been written.
    float s = 0, t = 0;
    EXPECT_FALSE(lineIntersectParams({0, 0}, {1, 0}, {0, 1}, {2, 1}, &s, &t));
    EXPECT_EQ(s, -2.0f);  // the parallel case leaves its undivided numerators
}

// The factor is along AB and is not limited to 0..1: the crossing at x 15 on an AB from 0 to 10
// gives 1.5.
TEST(PointTest, LineIntersectionFactorAlongAB) {
    float factor = -1;
    EXPECT_TRUE(lineIntersectionFactor(&factor, {0, 0}, {10, 0}, {5, -1}, {5, 1}));
    EXPECT_EQ(factor, 0.5f);
    EXPECT_TRUE(lineIntersectionFactor(&factor, {0, 0}, {10, 0}, {15, -1}, {15, 3}));
    EXPECT_EQ(factor, 1.5f);
    EXPECT_TRUE(lineIntersectionFactor(&factor, {0, 0}, {0, 4}, {-1, 1}, {1, 1}));
    EXPECT_FLOAT_EQ(factor, 0.25f);
    // Parallel lines and a zero-length AB or CD return false.
    EXPECT_FALSE(lineIntersectionFactor(&factor, {0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_FALSE(lineIntersectionFactor(&factor, {3, 3}, {3, 3}, {0, 1}, {10, 1}));
    EXPECT_FALSE(lineIntersectionFactor(&factor, {0, 0}, {10, 0}, {2, 2}, {2, 2}));
}

TEST(PointTest, AffineToMat4) {
    kmMat4 m = filledWith(7);
    // a, b, c, d, tx and ty go to elements 0, 1, 4, 5, 12 and 13. z and w get 1 and all else gets
    // 0, which replaces every sentinel; 0.1 is stored as a float.
    affineToMat4(CGAffineTransformMake(0.1, 2, 3, 4, 5, 6), &m);
    kmMat4 expected;
    expected.mat[0] = 0.1f;
    expected.mat[1] = 2;
    expected.mat[4] = 3;
    expected.mat[5] = 4;
    expected.mat[12] = 5;
    expected.mat[13] = 6;
    expected.mat[10] = expected.mat[15] = 1;
    expectSameMatrix(m, expected);
}

struct StripVertex {
    float x, y;
};

// Only as many vertices as expected lists are checked; the default tolerance of 0 asks for exact
// values.
void expectStrip(const ccVertex2F* vertices, std::initializer_list<StripVertex> expected, float tolerance = 0) {
    int i = 0;
    for (StripVertex v : expected) {
        EXPECT_NEAR(vertices[i].x, v.x, tolerance) << "vertex " << i;
        EXPECT_NEAR(vertices[i].y, v.y, tolerance) << "vertex " << i;
        ++i;
    }
}

// Width 2 puts each vertex 1 to either side of its point, the pair for each point in turn, so two
// points give four vertices.
TEST(TriangleStripTest, TwoPointsMakeOneQuad) {
    const CGPoint points[] = {{0, 0}, {10, 0}};
    ccVertex2F vertices[4];
    lineToTriangleStrip(points, 2, vertices, 0, 2);
    expectStrip(vertices, {{0, -1}, {0, 1}, {10, -1}, {10, 1}});

    // With a count of 1, nothing is written and the sevens stay.
    ccVertex2F untouched[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    lineToTriangleStrip(points, 2, untouched, 0, 1);
    expectStrip(untouched, {{7, 7}, {7, 7}, {7, 7}, {7, 7}});
}

TEST(TriangleStripTest, StraightMiddlePointIsUntwisted) {
    // The straight corner (180°) gives its side vector the other way round;
    // the untwisting puts the pair back.
    const CGPoint points[] = {{0, 0}, {10, 0}, {20, 0}};
    ccVertex2F vertices[6];
    lineToTriangleStrip(points, 2, vertices, 0, 3);
    expectStrip(vertices, {{0, -1}, {0, 1}, {10, -1}, {10, 1}, {20, -1}, {20, 1}});
}

// At the right angle the middle pair lies on the bisector at half-width 1, at (10 ± √½, ∓√½). The
// last point follows the final +y segment, giving x 11 and 9.
TEST(TriangleStripTest, CornersFollowTheBisector) {
    const float half = std::sqrt(0.5f);
    const CGPoint rightAngle[] = {{0, 0}, {10, 0}, {10, 10}};
    ccVertex2F vertices[6];
    lineToTriangleStrip(rightAngle, 2, vertices, 0, 3);
    expectStrip(vertices, {{0, -1}, {0, 1}, {10 + half, -half}, {10 - half, half}, {11, 10}, {9, 10}}, 1e-5f);

    // A sharp corner (below 70°) lays the pair across the bisector.
    const CGPoint sharp[] = {{0, 0}, {10, 0}, {0, 2}};
    lineToTriangleStrip(sharp, 2, vertices, 0, 3);
    // The sharp pair is mirrored across the x axis and about x = 10, with |y| close to 1.
    EXPECT_NEAR(vertices[2].y, -vertices[3].y, 1e-5f);
    EXPECT_NEAR(std::fabs(vertices[2].y), 0.995f, 1e-3f);
    EXPECT_NEAR(vertices[2].x + vertices[3].x, 20, 1e-5f);
}

// Starting at offset 1 fills only the second pair, from points[1]; the first pair keeps the values
// given here.
TEST(TriangleStripTest, OffsetComputesOnlyTheLaterPoints) {
    const CGPoint points[] = {{0, 0}, {10, 0}};
    ccVertex2F vertices[4] = {{0, -1}, {0, 1}, {7, 7}, {7, 7}};
    lineToTriangleStrip(points, 2, vertices, 1, 1);
    expectStrip(vertices, {{0, -1}, {0, 1}, {10, -1}, {10, 1}});
}

}  // namespace
