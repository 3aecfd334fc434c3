#pragma once
// 4×4 single-precision matrices in column-major order: the element of row r and
// column c is mat[4c + r]; a translation sits in mat[12], mat[13], mat[14].

struct kmVec3;

struct kmMat4 {
    float mat[16] = {};
};

kmMat4* mat4Identity(kmMat4* out);
kmMat4* mat4Copy(kmMat4* out, const kmMat4* in);
// out = a × b; out may be a or b.
kmMat4* mat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);
kmMat4* mat4Translation(kmMat4* out, float x, float y, float z);
kmMat4* mat4Ortho(kmMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal);
// Null, leaving out unchanged, when aspect, far − near or the sine of half the angle is 0.
kmMat4* mat4Perspective(kmMat4* out, float fieldOfViewY, float aspect, float zNear, float zFar);
kmMat4* mat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up);
// Gauss-Jordan elimination with full pivoting: a becomes its inverse, b receives
// the same row operations. 0 when a pivot is 0 (a singular matrix), else 1.
int mat4GaussJordan(kmMat4* a, kmMat4* b);
// Null, leaving out unchanged, when the matrix has no inverse.
kmMat4* mat4Inverse(kmMat4* out, const kmMat4* in);
