#pragma once
// The wheel motor law of the level, once a frame: the held pedals move the
// commanded speed by a step (brake and reverse up, accelerator down: a
// negative speed drives forward), the speed decays by 2 %, and it stays
// within the device's limit.

struct WheelMotorTuning {
    float step;   // radians per second per frame while a pedal is held
    float limit;  // radians per second, either way

    static constexpr WheelMotorTuning phone() { return {0.225f, 8.7964592f}; }    // 2.8 pi
    static constexpr WheelMotorTuning tablet() { return {0.8f, 18.849556f}; }     // 6 pi
    // The tuning of the device the game runs on.
    static WheelMotorTuning current();
};

float nextMotorSpeed(float speed, bool brakeHeld, bool acceleratorHeld, const WheelMotorTuning& tuning);
