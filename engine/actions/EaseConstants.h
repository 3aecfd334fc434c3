#pragma once
// The constants the easing curves share, as the float values they are held in.

inline constexpr double kEaseHalfPi = 1.5707963705062866;  // π/2 as a float
inline constexpr double kEasePi = 3.1415927410125732;      // π as a float
