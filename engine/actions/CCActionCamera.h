#pragma once
// Camera actions move the eye of the target node's camera. CCOrbitCamera
// moves it on a sphere round the camera's centre: radius in units of the
// default eye distance, angles in degrees (Z the zenith, X the azimuth).

#include "engine/core/CCAction.h"

class CCActionCamera : public CCActionInterval {
public:
    const char* className() const override { return "CCActionCamera"; }
    // Remembers the camera's centre, eye and up vectors.
    void startWithTarget(Object* target) override;
    // This action played backwards.
    CCActionInterval* reverse() const override;

protected:
    float centerXOrig_ = 0, centerYOrig_ = 0, centerZOrig_ = 0;
    float eyeXOrig_ = 0, eyeYOrig_ = 0, eyeZOrig_ = 0;
    float upXOrig_ = 0, upYOrig_ = 0, upZOrig_ = 0;
};

class CCOrbitCamera : public CCActionCamera {
public:
    static CCOrbitCamera* actionWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ,
                                             float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    const char* className() const override { return "CCOrbitCamera"; }
    CCOrbitCamera* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;
    // The target camera's eye in spherical form round its centre.
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

private:
    float radius_ = 0, deltaRadius_ = 0;
    float angleZ_ = 0, deltaAngleZ_ = 0;
    float angleX_ = 0, deltaAngleX_ = 0;
    float radZ_ = 0, radDeltaZ_ = 0;
    float radX_ = 0, radDeltaX_ = 0;
};
