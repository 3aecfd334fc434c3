#pragma once
// The decoded size one image may have: each side from 1 to the largest the
// textures take, and at most kMaxImagePixels pixels in all, 4096 x 4096 (64 MiB
// as RGBA), twice the sides of the bundle's largest image (2048 x 1536).
// Readers check it from the header, before any pixel memory is taken, so a
// small file cannot ask for gigabytes.

#include <cstdint>
#include <string>

inline constexpr uint64_t kMaxImagePixels = uint64_t{4096} * 4096;

// Why an image of this size is refused, or an empty text when it is not.
std::string imageSizeRefusal(uint64_t width, uint64_t height, uint64_t maxSide);
