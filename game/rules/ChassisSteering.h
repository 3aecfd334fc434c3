#pragma once
// The truck's steering as its bodies feel it, apart from buttons, keys and the
// device that read it: the chassis's spin from a sideways tilt or the rotate
// buttons, and the kick a pressed pedal gives a truck that is nearly still.

class b2Body;

// The spin from a sideways tilt of `tiltY` g, reversed on a device held
// landscape-left; 0 for a reading no accelerometer gives (past 16 g, or not a
// number).
float tiltSpin(double tiltY, bool landscapeLeft);
// The spin of a frame from the rotate buttons: +1 left, -1 right, 0 neither.
float buttonSpin(int turn);
// Sets the chassis turning by the spin, scaled for the device; an impulse that
// is not a number is never applied: it would make the whole world NaN within a step.
void spinChassis(b2Body& chassis, float spin, bool tablet);
// The chassis moves slowly enough (in whole metres a second) for a pressed
// pedal to kick it.
bool slowEnoughToKick(const b2Body& chassis, bool tablet);
// Pushes the chassis along x at its centre.
void kickChassis(b2Body& chassis, float impulse);
