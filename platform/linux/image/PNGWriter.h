#pragma once
// Writes RGBA pixels (rows from the top down) as a PNG file.

#include <cstdint>
#include <string>

// False, with a log line, when the file cannot be written.
bool writePNGFile(const std::string& path, int width, int height, const std::uint8_t* rgba);
