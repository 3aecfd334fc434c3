#pragma once
// Four-float vectors, single precision.

struct kmMat4;

struct kmVec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

kmVec4* vec4Fill(kmVec4* out, float x, float y, float z, float w);
// The column vector v transformed by m: out[i] = v.x·m[i] + v.y·m[4+i] + v.z·m[8+i] + v.w·m[12+i].
kmVec4* vec4MultiplyMat4(kmVec4* out, const kmVec4* v, const kmMat4* m);
