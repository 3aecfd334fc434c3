#pragma once
// Writes RGBA pixels (rows from the top down) as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

// False, with a log line, when the file cannot be written.
bool writePNGFile(const std::string& path, int width, int height, const std::uint8_t* rgba);

// The same pixels encoded as PNG bytes, in place of what `bytes` held; false
// for no image or when the library fails.
bool encodePNG(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& bytes);
