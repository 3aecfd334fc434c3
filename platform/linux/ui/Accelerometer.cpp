/*
 * Holds the one shared accelerometer and forwards each sample straight to its delegate, if any.
 */
#include "platform/linux/ui/Accelerometer.h"

Accelerometer& Accelerometer::sharedAccelerometer() {
    static Accelerometer accelerometer;
    return accelerometer;
}

void Accelerometer::accelerate(const Acceleration& acceleration) {
    if (delegate_) delegate_->accelerometer(this, acceleration);
}
