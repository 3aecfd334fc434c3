/*
 * Turns a tilt reading or the rotate buttons into a chassis spin, and applies that spin as an
 * angular impulse scaled by the chassis's inertia and by the device. It also decides when a nearly
 * still truck may be kicked along x.
 */
#include "game/rules/ChassisSteering.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <numbers>

namespace {

// The largest sideways tilt, in g, an accelerometer measures.
constexpr double kMostTilt = 16;

float spinFactor(bool tablet) { return tablet ? 1.0f : 2.5f; }
double kickSpeedLimit(bool tablet) { return tablet ? 3 : 1; }

}  // namespace

float tiltSpin(double tiltY, bool landscapeLeft) {
    // The negated test also catches NaN, since any comparison with NaN is false; a tilt of 0.5 g
    // gives a spin of about 1.571.
    if (!(std::fabs(tiltY) <= kMostTilt)) return 0;
    const auto spin = static_cast<float>(tiltY * std::numbers::pi);
    return landscapeLeft ? -spin : spin;
}

float buttonSpin(int turn) {
    return static_cast<float>(static_cast<double>(static_cast<float>(turn) * 0.14f) * std::numbers::pi);
}

void spinChassis(b2Body& chassis, float spin, bool tablet) {
    const float impulse = spin * chassis.GetInertia() * spinFactor(tablet);
    if (!std::isfinite(impulse)) return;
    chassis.SetAngularVelocity(0);
    chassis.ApplyAngularImpulse(impulse, true);
}

bool slowEnoughToKick(const b2Body& chassis, bool tablet) {
    // Speed is truncated first, so on a phone 0.9 m/s counts as 0 and allows a kick, while 1.2
    // counts as 1 and does not.
    return std::fabs(std::trunc(chassis.GetLinearVelocity().x)) < kickSpeedLimit(tablet);
}

void kickChassis(b2Body& chassis, float impulse) {
    chassis.ApplyLinearImpulse(b2Vec2(impulse, 0), chassis.GetWorldCenter(), true);
}
