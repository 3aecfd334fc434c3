#pragma once
// Small arithmetic the property actions share.

#include <cmath>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"

inline CGPoint pointPlus(CGPoint a, CGPoint b) { return {a.x + b.x, a.y + b.y}; }
inline CGPoint pointMinus(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }

// An angle wrapped by the period (360 for rotations), keeping its sign.
inline float wrappedAngle(float degrees, float period) {
    return degrees > 0 ? std::fmod(degrees, period) : std::fmod(degrees, -period);
}

// The turn from start to end, corrected once toward at most half a turn.
inline float shortTurn(float end, float start) {
    float turn = end - start;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

// start + change × t, in double, narrowed to the float of the property.
inline float floatAt(float start, float change, ccTime t) { return static_cast<float>(start + change * t); }
