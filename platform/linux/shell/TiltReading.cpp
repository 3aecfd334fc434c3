/*
 * Converts raw accelerometer readings and key or stick input into Acceleration samples in g,
 * dropping any sample with a component that is not finite or lies beyond 16 g.
 */
#include "platform/linux/shell/TiltReading.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStandardGravity = 9.80665;

bool isTilt(double g) { return std::isfinite(g) && std::abs(g) <= kMaxTiltG; }

}  // namespace

bool tiltFromSensor(const float metresPerSecondSquared[3], Acceleration& tilt) {
    double g[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Negated so that a flat device reading +9.80665 on z gives -1 g, matching the sample's
        // convention.
        g[axis] = -metresPerSecondSquared[axis] / kStandardGravity;
        if (!isTilt(g[axis])) return false;
    }
    tilt = {g[0], g[1], g[2], 0};
    return true;
}

// Dividing by 32767 makes -32768 come out as about -1.00003, which the clamp brings back to -1.
double stickDeflection(int axis) { return std::clamp(axis / 32767.0, -1.0, 1.0); }

bool tiltFromControls(double forwards, double sideways, Acceleration& tilt) {
    if (!isTilt(forwards) || !isTilt(sideways)) return false;
    // z takes up what is left of a 1 g vector, pointing down: forwards 0.5 and sideways 0.5 give
    // -sqrt(0.5), about -0.707. The max keeps the root from going negative when both values exceed
    // that length, for example 1 and 0.5.
    tilt = {forwards, sideways, -std::sqrt(std::max(0.0, 1 - forwards * forwards - sideways * sideways)), 0};
    return true;
}
