#pragma once
// Turns what the window's input devices report into tilt samples, keeping
// out values no device tilt can give: a reading that is not a finite number
// or lies beyond what a phone's accelerometer measures is dropped, and a
// stick's axis never gives more than a full deflection.

#include "platform/linux/ui/Accelerometer.h"

// Phone accelerometers saturate at 16 g; a larger reading is a fault.
constexpr double kMaxTiltG = 16;

// A motion sensor's reading (m/s^2 on SDL's axes, +g up when lying flat) as
// a tilt sample in g (-1 on z when lying flat); false when it is dropped.
bool tiltFromSensor(const float metresPerSecondSquared[3], Acceleration& tilt);

// A stick axis (-32768..32767) as a deflection from -1 to 1.
double stickDeflection(int axis);

// The tilt that held keys and a stick stand in for: `forwards` and `sideways`
// in g (towards or away from the player on x, left or right on y); false when
// a value is not finite.
bool tiltFromControls(double forwards, double sideways, Acceleration& tilt);
