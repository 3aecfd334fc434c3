#pragma once
// Numbers read from tile-map attributes the way the map format is written:
// leading whitespace, then the longest number at the front of the text.
// Locale-free; text without a number reads 0.

#include <cstdint>
#include <string_view>

// The leading integer, clamped to the 32-bit range.
int32_t tmxIntValue(std::string_view text);

// The leading floating-point value; 0 when it is missing or not finite.
double tmxFloatValue(std::string_view text);
