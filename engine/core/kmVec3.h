#pragma once
// Three-float vectors, single precision.

struct kmMat4;

struct kmVec3 {
    float x = 0, y = 0, z = 0;
};

kmVec3* vec3Fill(kmVec3* out, float x, float y, float z);
kmVec3* vec3Assign(kmVec3* out, const kmVec3* in);
kmVec3* vec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmVec3* vec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
float vec3Length(const kmVec3* v);
// in × (1 / length); a zero vector gives non-numbers, as the callers never pass one.
kmVec3* vec3Normalize(kmVec3* out, const kmVec3* in);
// (x, y, z, 1) transformed by m, then divided by the resulting w.
kmVec3* vec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);
