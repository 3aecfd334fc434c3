#pragma once
// CCCamera: a node's 3D look-at camera (eye, centre, up). locate() multiplies
// the current GL matrix by the look-at matrix, rebuilt only after a change.

#include <string>

#include "engine/core/kmMat4.h"
#include "platform/foundation/Object.h"

class CCCamera : public Object {
public:
    // The eye distance of the default camera: the single-precision epsilon.
    static float getZEye();

    bool init() override;
    const char* className() const override { return "CCCamera"; }
    // "<CCCamera = 0x... | center = (x,y,z)>"
    std::string description() const override;

    // Eye (0, 0, getZEye()), centre (0, 0, 0), up (0, 1, 0), identity matrix.
    virtual void restore();
    virtual void locate();

    virtual void setEyeX(float x, float y, float z);
    virtual void setCenterX(float x, float y, float z);
    virtual void setUpX(float x, float y, float z);
    virtual void eyeX(float* x, float* y, float* z) const;
    virtual void centerX(float* x, float* y, float* z) const;
    virtual void upX(float* x, float* y, float* z) const;

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

private:
    float eyeX_ = 0, eyeY_ = 0, eyeZ_ = 0;
    float centerX_ = 0, centerY_ = 0, centerZ_ = 0;
    float upX_ = 0, upY_ = 0, upZ_ = 0;
    bool dirty_ = false;
    kmMat4 lookupMatrix_;
};
