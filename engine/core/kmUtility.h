#pragma once
// Small single-precision helpers of the matrix library.

inline float squareFloat(float x) { return x * x; }

// Degrees to radians with the factor 0.017453 (not π/180), as the engine has always done.
inline float degreesToRadians(float degrees) { return degrees * 0.017453f; }

inline float maxFloat(float a, float b) { return a > b ? a : b; }
