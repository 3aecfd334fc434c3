#pragma once
// The keys that work the two pedals, polled by the level once a frame: X is
// the accelerator and Z the brake (the arrow keys tilt the device), as the
// window's keyboard holds them.

#include "game/rules/HeldPedals.h"

inline constexpr char kAcceleratorKey = 'x';
inline constexpr char kBrakeKey = 'z';

PedalKeys readPedalKeys();
