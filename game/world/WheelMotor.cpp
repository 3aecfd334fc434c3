/*
 * Computes the level's wheel motor speed once a frame from the pedals, using the phone or tablet
 * tuning.
 */
#include "game/world/WheelMotor.h"

#include "game/save/GameDevice.h"

WheelMotorTuning WheelMotorTuning::current() { return isTabletDevice() ? tablet() : phone(); }

float nextMotorSpeed(float speed, bool brakeHeld, bool acceleratorHeld, const WheelMotorTuning& tuning) {
    if (brakeHeld) speed += tuning.step;
    if (acceleratorHeld) speed -= tuning.step;
    // The decay comes before the clamp: on a phone, speed 0 with the accelerator held gives
    // -0.225, then -0.2205.
    speed = static_cast<float>(static_cast<double>(speed) * 0.98);
    if (speed > tuning.limit) speed = tuning.limit;
    if (speed < -tuning.limit) speed = -tuning.limit;
    return speed;
}
