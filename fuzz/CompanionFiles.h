#pragma once
// The files that fuzzed inputs name, made by the project's own writers: a
// small opaque image for the textures of tile maps, fonts, particles and
// sprite sheets, and a sprite sheet whose frames animations use.

#include <cstdint>
#include <vector>

std::vector<uint8_t> smallPNG(int width, int height);

// A format-2 sheet of frames "wheel.png", "truck.png" and "crash.png" (alias
// "alias") on "sheet.png", 64 x 32.
std::vector<uint8_t> sheetPlist();
