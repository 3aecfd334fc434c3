#pragma once
// Writes RGBA pixels (rows from the top down; alpha is dropped) as a JPEG file.

#include <cstdint>
#include <string>
#include <vector>

// Quality runs from 0 to 1. False, with a log line, when the file cannot be written.
bool writeJPEGFile(const std::string& path, int width, int height, const std::uint8_t* rgba, float quality);

// The same pixels encoded as JPEG bytes, in place of what `bytes` held; false
// for no image or when the library fails.
bool encodeJPEG(int width, int height, const std::uint8_t* rgba, float quality, std::vector<std::uint8_t>& bytes);
