/*
 * Builds and combines 4×4 column-major matrices: identity, translation, orthographic and
 * perspective projections, a look-at view, products and inverses. Each function writes through out
 * and returns it, so calls can be chained. mat4LookAt builds a rotation and then multiplies it by
 * a translation through mat4Multiply. mat4Inverse runs mat4GaussJordan on a copy, with an identity
 * matrix receiving the same row operations. mat4Perspective and mat4Inverse return null before out
 * is written when they cannot produce a result.
 */
#include "engine/core/kmMat4.h"

#include <cmath>
#include <utility>

#include "engine/core/kmUtility.h"
#include "engine/core/kmVec3.h"

kmMat4* mat4Identity(kmMat4* out) {
    *out = kmMat4{};
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* mat4Copy(kmMat4* out, const kmMat4* in) {
    *out = *in;
    return out;
}

kmMat4* mat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b) {
    // Into a temporary first, so out may be a or b.
    kmMat4 product;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Element (r, c) is row r of a dotted with column c of b: a's row r lies at r, r+4,
            // r+8, r+12 and b's column c at 4c to 4c+3.
            product.mat[r + 4 * c] = a->mat[r] * b->mat[4 * c] + a->mat[r + 4] * b->mat[1 + 4 * c] +
                                     a->mat[r + 8] * b->mat[2 + 4 * c] + a->mat[r + 12] * b->mat[3 + 4 * c];
        }
    }
    *out = product;
    return out;
}

kmMat4* mat4Translation(kmMat4* out, float x, float y, float z) {
    mat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* mat4Ortho(kmMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal) {
    *out = kmMat4{};
    // Maps left..right to −1..1, and likewise for y; e.g. left 0 and right 480 give a scale of
    // 2/480 and an offset of −1, so x = 480 lands on 1.
    out->mat[0] = 2 / (right - left);
    out->mat[5] = 2 / (top - bottom);
    out->mat[10] = -2 / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    out->mat[15] = 1;
    return out;
}

kmMat4* mat4Perspective(kmMat4* out, float fieldOfViewY, float aspect, float zNear, float zFar) {
    // Half the vertical angle, in radians; its cotangent scales y, and x is also divided by
    // aspect.
    float r = degreesToRadians(fieldOfViewY * 0.5f);
    float deltaZ = zFar - zNear;
    float s = std::sin(r);
    if (deltaZ == 0 || s == 0 || aspect == 0) return nullptr;
    float cotangent = std::cos(r) / s;
    *out = kmMat4{};
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    // The −1 copies the eye-space −z into w, ready for the perspective divide.
    out->mat[11] = -1;
    out->mat[14] = -2 * zNear * zFar / deltaZ;
    return out;
}

kmMat4* mat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up) {
    kmVec3 f, upNormal, s, u;
    // f points from the eye to the centre, s = f × up is the right axis and u = s × f the
    // corrected up, giving three orthogonal unit axes.
    vec3Subtract(&f, centre, eye);
    vec3Normalize(&f, &f);
    vec3Assign(&upNormal, up);
    vec3Normalize(&upNormal, &upNormal);
    vec3Cross(&s, &f, &upNormal);
    vec3Normalize(&s, &s);
    vec3Cross(&u, &s, &f);

    *out = kmMat4{};
    // The axes go in as rows (s, u, −f), so a world direction maps into eye space, where the view
    // looks down −z.
    out->mat[0] = s.x;
    out->mat[4] = s.y;
    out->mat[8] = s.z;
    out->mat[1] = u.x;
    out->mat[5] = u.y;
    out->mat[9] = u.z;
    out->mat[2] = -f.x;
    out->mat[6] = -f.y;
    out->mat[10] = -f.z;
    out->mat[15] = 1;

    kmMat4 translation;
    mat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // Rotation × translation moves the eye to the origin first and rotates second; mat4Multiply's
    // temporary lets out be both the target and an operand.
    return mat4Multiply(out, out, &translation);
}

namespace {

// Row and column access into column-major storage.
float& at(kmMat4* m, int row, int column) { return m->mat[4 * column + row]; }

}  // namespace

int mat4GaussJordan(kmMat4* a, kmMat4* b) {
    int pivotRows[4] = {};
    int pivotColumns[4] = {};
    bool columnUsed[4] = {};
    int row = 0, column = 0;
    for (int pass = 0; pass < 4; ++pass) {
        // Largest magnitude among unused rows and columns; the last found wins ties.
        float largest = 0;
        for (int j = 0; j < 4; ++j) {
            if (columnUsed[j]) continue;
            for (int k = 0; k < 4; ++k) {
                if (columnUsed[k]) continue;
                // Because the test is >= and largest starts at 0, a remaining block of zeros still
                // picks a cell, and the pivot test below then returns 0.
                if (std::fabs(at(a, j, k)) >= largest) {
                    largest = std::fabs(at(a, j, k));
                    row = j;
                    column = k;
                }
            }
        }
        columnUsed[column] = true;
        // The row swap puts the pivot on the diagonal at (column, column); b gets the same swap.
        if (row != column) {
            for (int l = 0; l < 4; ++l) {
                std::swap(at(a, row, l), at(a, column, l));
                std::swap(at(b, row, l), at(b, column, l));
            }
        }
        pivotRows[pass] = row;
        pivotColumns[pass] = column;

        float pivot = at(a, column, column);
        if (pivot == 0) return 0;
        float inverse = 1.0f / pivot;
        // Set to 1 before the scaling loop, so this cell ends up holding 1/pivot, the entry the
        // in-place inverse needs.
        at(a, column, column) = 1.0f;
        for (int l = 0; l < 4; ++l) {
            at(a, column, l) *= inverse;
            at(b, column, l) *= inverse;
        }

        for (int other = 0; other < 4; ++other) {
            if (other == column) continue;
            float factor = at(a, other, column);
            // Zeroed first, so after the loop this cell holds −factor/pivot, again the in-place
            // inverse's entry.
            at(a, other, column) = 0;
            for (int l = 0; l < 4; ++l) {
                at(a, other, l) -= at(a, column, l) * factor;
                at(b, other, l) -= at(b, column, l) * factor;
            }
        }
    }
    // Row swaps made during elimination become column swaps of the inverse, undone in reverse
    // order of the passes.
    for (int pass = 3; pass >= 0; --pass) {
        if (pivotRows[pass] == pivotColumns[pass]) continue;
        for (int k = 0; k < 4; ++k) std::swap(at(a, k, pivotRows[pass]), at(a, k, pivotColumns[pass]));
    }
    return 1;
}

kmMat4* mat4Inverse(kmMat4* out, const kmMat4* in) {
    // Works on copies, so a singular input leaves out untouched.
    kmMat4 inverse = *in;
    kmMat4 identity;
    mat4Identity(&identity);
    if (mat4GaussJordan(&inverse, &identity) == 0) return nullptr;
    *out = inverse;
    return out;
}
