/*
 * Converts the image to straight-alpha RGBA bytes and hands them to the JPEG or PNG writer that
 * `format` selects.
 */
#include "platform/linux/image/ImageWriter.h"

#include "platform/linux/image/JPEGWriter.h"
#include "platform/linux/image/PNGWriter.h"

bool writeImageFile(const std::string& path, const PlatformImage& image, ImageFileFormat format, float quality) {
    std::vector<uint8_t> rgba = straightRGBA(image);
    int width = static_cast<int>(image.width);
    int height = static_cast<int>(image.height);
    // An empty buffer becomes null, so the writers log that there is no image and return false.
    const uint8_t* pixels = rgba.empty() ? nullptr : rgba.data();
    if (format == ImageFileFormat::JPEG) return writeJPEGFile(path, width, height, pixels, quality);
    // Any format other than JPEG is written as PNG, and the quality is not passed on.
    return writePNGFile(path, width, height, pixels);
}
