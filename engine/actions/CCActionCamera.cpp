/*
 * Camera actions that move the eye of a node's camera. startWithTarget records the camera's
 * centre, eye and up vectors at the start. On each update, CCOrbitCamera interpolates the radius
 * and both angles linearly in t and places the eye on a sphere round that recorded centre; the
 * camera's centre and up are left as they are. sphericalRadius works the other way, turning the
 * camera's current eye into a radius and angles in the units that update uses.
 */
#include "engine/actions/CCActionCamera.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/core/CCCamera.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;  // π/180 as a float
constexpr float kFloatPi = 3.1415927f;
constexpr float kSmallestNonZero = 1.1920928955078125e-07f;  // stands in for a length of 0

// Returns null when the target is not a CCNode or the node has no camera. Every camera method
// below then returns without doing anything.
CCCamera* cameraOf(Object* target) {
    CCNode* node = nodeOf(target);
    return node ? node->camera() : nullptr;
}

}  // namespace

void CCActionCamera::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    CCCamera* camera = cameraOf(target);
    // Without a camera, the recorded vectors keep their previous values, which are zero for a
    // fresh action.
    if (!camera) return;
    camera->centerX(&centerXOrig_, &centerYOrig_, &centerZOrig_);
    camera->eyeX(&eyeXOrig_, &eyeYOrig_, &eyeZOrig_);
    camera->upX(&upXOrig_, &upYOrig_, &upZOrig_);
}

CCActionInterval* CCActionCamera::reverse() const {
    // Reversing plays this very action backwards, as the grid actions do.
    return CCReverseTime::actionWithAction(const_cast<CCActionCamera*>(this));
}

CCOrbitCamera* CCOrbitCamera::actionWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ,
                                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return createAutoreleased<CCOrbitCamera>([&](CCOrbitCamera* action) {
        return action->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool CCOrbitCamera::initWithDuration(ccTime duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    // Only the deltas are converted here. The start angles are converted in startWithTarget, so
    // radZ_ and radX_ hold the right values only once the action has started.
    radDeltaZ_ = deltaAngleZ * kDegreesToRadians;
    radDeltaX_ = deltaAngleX * kDegreesToRadians;
    return true;
}

CCOrbitCamera* CCOrbitCamera::copy() const {
    Ref<CCOrbitCamera> made = newObject<CCOrbitCamera>([&](CCOrbitCamera* copy) {
        return copy->initWithDuration(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
    });
    return made.detach();
}

void CCOrbitCamera::startWithTarget(Object* target) {
    CCActionCamera::startWithTarget(target);
    radZ_ = angleZ_ * kDegreesToRadians;
    radX_ = angleX_ * kDegreesToRadians;
}

void CCOrbitCamera::update(ccTime t) {
    CCCamera* camera = cameraOf(target_);
    if (!camera) return;
    // Example: radius 1, deltaAngleZ 90 and all other values 0, at t 0.5. Then r is the default
    // eye distance, za is 45° in radians and xa is 0. The eye is set to the recorded centre plus
    // (0.707 r, 0, 0.707 r).
    const float r = static_cast<float>((radius_ + deltaRadius_ * t) * CCCamera::getZEye());
    const float za = static_cast<float>(radZ_ + radDeltaZ_ * t);
    const float xa = static_cast<float>(radX_ + radDeltaX_ * t);
    const float i = std::sin(za) * std::cos(xa) * r + centerXOrig_;
    const float j = std::sin(za) * std::sin(xa) * r + centerYOrig_;
    const float k = std::cos(za) * r + centerZOrig_;
    camera->setEyeX(i, j, k);
}

// When there is no camera, the three outputs are left untouched.
void CCOrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const {
    CCCamera* camera = cameraOf(target_);
    if (!camera) return;
    float ex, ey, ez, cx, cy, cz;
    camera->eyeX(&ex, &ey, &ez);
    camera->centerX(&cx, &cy, &cz);
    const float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // A length of exactly 0 is replaced so the divisions below stay finite. An eye straight above
    // the centre has s of 0 and so gets azimuth 0.
    if (s == 0) s = kSmallestNonZero;
    // asin alone covers only -90° to 90°, so an eye with negative x is mirrored to π minus that
    // angle. For eye minus centre of (-1, 0, 0) this gives zenith π/2 and azimuth π. Dividing by
    // the default eye distance undoes the scaling that update applies.
    if (r == 0) r = kSmallestNonZero;
    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? kFloatPi - std::asin(y / s) : std::asin(y / s);
    *radius = r / CCCamera::getZEye();
}
