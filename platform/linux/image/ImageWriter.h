#pragma once
// Saves a decoded image (premultiplied or not) as a PNG or JPEG file.

#include <string>

#include "platform/linux/image/PlatformImage.h"

enum class ImageFileFormat { JPEG, PNG };

// JPEG takes the quality (0 to 1); PNG ignores it. False, with a log line,
// when the file cannot be written.
bool writeImageFile(const std::string& path, const PlatformImage& image, ImageFileFormat format, float quality);
