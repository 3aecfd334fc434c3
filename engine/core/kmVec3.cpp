/*
 * Fills, copies, subtracts, crosses, measures and normalizes three-float vectors, each writing
 * through out and returning it. vec3TransformCoord lifts a point to w = 1, multiplies it through
 * vec4MultiplyMat4 and divides by the resulting w.
 */
#include "engine/core/kmVec3.h"

#include <cmath>

#include "engine/core/kmMat4.h"
#include "engine/core/kmVec4.h"

kmVec3* vec3Fill(kmVec3* out, float x, float y, float z) {
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmVec3* vec3Assign(kmVec3* out, const kmVec3* in) {
    // out and in may be the same vector.
    if (out != in) *out = *in;
    return out;
}

kmVec3* vec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    return vec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* vec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    // All three components are computed before vec3Fill writes, so out may alias a or b.
    return vec3Fill(out, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
}

float vec3Length(const kmVec3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

kmVec3* vec3Normalize(kmVec3* out, const kmVec3* in) {
    // One division and three multiplications; e.g. (3, 4, 0) has length 5 and becomes (0.6, 0.8,
    // 0).
    float scale = 1.0f / vec3Length(in);
    return vec3Fill(out, in->x * scale, in->y * scale, in->z * scale);
}

kmVec3* vec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m) {
    kmVec4 in{v->x, v->y, v->z, 1.0f};
    kmVec4 transformed;
    vec4MultiplyMat4(&transformed, &in, m);
    return vec3Fill(out, transformed.x / transformed.w, transformed.y / transformed.w, transformed.z / transformed.w);
}
