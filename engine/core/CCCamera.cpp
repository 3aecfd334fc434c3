/*
 * Keeps a look-at camera's eye, centre and up vectors and caches the matrix built from them. The
 * setters store a triple and mark the camera dirty; locate() rebuilds the matrix only when dirty,
 * then multiplies it onto the current matrix stack. init() and restore() put back the default
 * pose.
 */
#include "engine/core/CCCamera.h"

#include <cfloat>
#include <cstdio>

#include "engine/core/MatrixStack.h"
#include "engine/core/kmVec3.h"

float CCCamera::getZEye() { return FLT_EPSILON; }

bool CCCamera::init() {
    if (!Object::init()) return false;
    restore();
    return true;
}

std::string CCCamera::description() const {
    char fields[96];
    std::snprintf(fields, sizeof fields, "center = (%.2f,%.2f,%.2f)", centerX_, centerY_, centerZ_);
    return describeObject(this, fields);
}

void CCCamera::restore() {
    eyeX_ = eyeY_ = 0;
    eyeZ_ = getZEye();
    centerX_ = centerY_ = centerZ_ = 0;
    upX_ = 0;
    upY_ = 1;
    upZ_ = 0;
    // The default pose keeps an identity matrix and a clear dirty flag, so locating a camera that
    // was never moved leaves the current matrix unchanged.
    mat4Identity(&lookupMatrix_);
    dirty_ = false;
}

void CCCamera::locate() {
    if (dirty_) {
        kmVec3 eye, center, up;
        vec3Fill(&eye, eyeX_, eyeY_, eyeZ_);
        vec3Fill(&center, centerX_, centerY_, centerZ_);
        vec3Fill(&up, upX_, upY_, upZ_);
        // Built here rather than in the setters, so any number of setter calls before a locate
        // cost one look-at computation.
        mat4LookAt(&lookupMatrix_, &eye, &center, &up);
        dirty_ = false;
    }
    // Applied on every call, changed or not: each locate multiplies the current top of the matrix
    // stack again.
    matrixStackMultiply(&lookupMatrix_);
}

void CCCamera::setEyeX(float x, float y, float z) {
    eyeX_ = x;
    eyeY_ = y;
    eyeZ_ = z;
    dirty_ = true;
}

void CCCamera::setCenterX(float x, float y, float z) {
    centerX_ = x;
    centerY_ = y;
    centerZ_ = z;
    dirty_ = true;
}

void CCCamera::setUpX(float x, float y, float z) {
    upX_ = x;
    upY_ = y;
    upZ_ = z;
    dirty_ = true;
}

void CCCamera::eyeX(float* x, float* y, float* z) const {
    *x = eyeX_;
    *y = eyeY_;
    *z = eyeZ_;
}

void CCCamera::centerX(float* x, float* y, float* z) const {
    *x = centerX_;
    *y = centerY_;
    *z = centerZ_;
}

void CCCamera::upX(float* x, float* y, float* z) const {
    *x = upX_;
    *y = upY_;
    *z = upZ_;
}
