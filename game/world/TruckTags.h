#pragma once
// Sprite tags of the truck's parts, which the level's rules read off the
// bodies they meet.

#include <cstdint>

inline constexpr int64_t kTruckTag = 1;
inline constexpr int64_t kLeftWheelTag = 2;
inline constexpr int64_t kRightWheelTag = 3;
