/*
 * Builds four-float vectors and multiplies them by column-major matrices, the step
 * vec3TransformCoord uses.
 */
#include "engine/core/kmVec4.h"

#include "engine/core/kmMat4.h"

kmVec4* vec4Fill(kmVec4* out, float x, float y, float z, float w) {
    *out = {x, y, z, w};
    return out;
}

kmVec4* vec4MultiplyMat4(kmVec4* out, const kmVec4* v, const kmMat4* m) {
    const float* a = m->mat;
    float r[4];
    // Results collect in r before the write, so out may be v.
    for (int i = 0; i < 4; ++i) r[i] = v->x * a[i] + v->y * a[4 + i] + v->z * a[8 + i] + v->w * a[12 + i];
    return vec4Fill(out, r[0], r[1], r[2], r[3]);
}
