/*
 * Turns a decoded image into texture upload bytes in two steps: planTextureForImage picks format
 * and size, then drawImageForTexture or takeImageForTexture makes bytes for that plan. Drawing
 * writes premultiplied RGBA, or alpha alone for A8, into a zero-filled bitmap and packs it down
 * with convertInPlace. Taking does the same packing on the image's own buffer when size and kind
 * allow.
 */
#include "engine/render/TextureImageConversion.h"

#include <cstring>

#include "engine/core/CGPointExtension.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/image/PlatformImage.h"

namespace {

constexpr uint32_t kOSVersion5 = 0x05000000;

bool imageHasAlpha(CGImageAlphaInfo info, uint32_t osVersion) {
    // Version 4 of the system also counted opaque images with a skipped alpha
    // byte as having alpha.
    if ((osVersion >> 24) == 4) return info >= kCGImageAlphaPremultipliedLast && info <= kCGImageAlphaNoneSkipLast;
    // Other versions stop at kCGImageAlphaFirst, so images with a skipped alpha byte count as
    // opaque.
    return info >= kCGImageAlphaPremultipliedLast && info <= kCGImageAlphaFirst;
}

// Formats drawn as four-byte RGBA and then packed; A8 is drawn apart and any other format is
// refused.
bool drawsInRGBA(TexturePixelFormat format) {
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888:
        case kCCTexture2DPixelFormat_RGB888:
        case kCCTexture2DPixelFormat_RGB565:
        case kCCTexture2DPixelFormat_RGBA4444:
        case kCCTexture2DPixelFormat_RGB5A1:
            return true;
        default:
            return false;
    }
}

void store16(uint8_t* out, uint16_t value) { std::memcpy(out, &value, 2); }

// Converts premultiplied RGBA in place, front to back: every output pixel is
// no larger than its input, so nothing is overwritten before it is read.
void convertInPlace(std::vector<uint8_t>& pixels, TexturePixelFormat format) {
    size_t count = pixels.size() / 4;
    uint8_t* data = pixels.data();
    size_t outBytes = 4;
    for (size_t i = 0; i < count; ++i) {
        uint8_t r = data[i * 4], g = data[i * 4 + 1], b = data[i * 4 + 2], a = data[i * 4 + 3];
        switch (format) {
            case kCCTexture2DPixelFormat_RGB888:
                outBytes = 3;
                data[i * 3] = r;
                data[i * 3 + 1] = g;
                data[i * 3 + 2] = b;
                break;
            case kCCTexture2DPixelFormat_RGB565:
                outBytes = 2;
                // Keeps the top 5, 6 and 5 bits: white packs to 31<<11 | 63<<5 | 31 = 0xFFFF.
                store16(data + i * 2, static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)));
                break;
            case kCCTexture2DPixelFormat_RGBA4444:
                outBytes = 2;
                store16(data + i * 2, static_cast<uint16_t>((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4)));
                break;
            case kCCTexture2DPixelFormat_RGB5A1:
                outBytes = 2;
                // Alpha below 128 zeroes the whole texel; otherwise the low bit is the single
                // alpha bit.
                store16(data + i * 2, a < 128 ? 0 : static_cast<uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | 1));
                break;
            default:
                return;
        }
    }
    pixels.resize(count * outBytes);
}

}  // namespace

TextureImagePlan planTextureForImage(const PlatformImage& image, TexturePixelFormat defaultAlphaFormat,
                                     uint32_t osVersion, bool supportsNPOT) {
    TextureImagePlan plan{};
    // Without a colour space only alpha is kept, as A8.
    if (!image.hasColorSpace) {
        plan.format = kCCTexture2DPixelFormat_A8;
    } else if (imageHasAlpha(image.alphaInfo, osVersion)) {
        plan.format = defaultAlphaFormat;
        plan.premultiplied = true;
    } else {
        plan.format = defaultAlphaFormat == kCCTexture2DPixelFormat_RGBA8888 ? kCCTexture2DPixelFormat_RGBA8888
                                                                             : kCCTexture2DPixelFormat_RGB565;
    }
    plan.width = supportsNPOT ? image.width : nextPowerOfTwo(image.width);
    plan.height = supportsNPOT ? image.height : nextPowerOfTwo(image.height);
    // From version 5 each row is padded to a multiple of 4 bytes by widening: RGB565 at width 3 is
    // 6 bytes, remainder 2, so width grows by 2 / 2 = 1 to 4; formats under 8 bits a pixel are
    // left alone.
    if (osVersion >= kOSVersion5) {
        uint64_t bits = CCTexture2D::bitsPerPixelForFormat(plan.format);
        uint32_t remainder = static_cast<uint32_t>(bits * plan.width) / 8 % 4;
        if (remainder != 0 && bits >= 8) plan.width += (4 - remainder) / (bits / 8);
    }
    return plan;
}

std::vector<uint8_t> drawImageForTexture(const PlatformImage& image, const TextureImagePlan& plan) {
    bool alphaOnly = plan.format == kCCTexture2DPixelFormat_A8;
    if (!alphaOnly && !drawsInRGBA(plan.format)) {
        throw EngineException("NSInternalInconsistencyException", "Invalid pixel format");
    }
    size_t bytesPerPixel = alphaOnly ? 1 : 4;
    // Zero-filled so padding right of and below the image is transparent black; rows are
    // plan.width pixels apart.
    std::vector<uint8_t> bitmap(plan.width * plan.height * bytesPerPixel, 0);
    uint8_t pixel[4];
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            premultipliedPixel(image, size_t{y} * image.width + x, pixel);
            uint8_t* out = bitmap.data() + (y * plan.width + x) * bytesPerPixel;
            if (alphaOnly) {
                out[0] = pixel[3];
            } else {
                std::memcpy(out, pixel, 4);
            }
        }
    }
    if (!alphaOnly) convertInPlace(bitmap, plan.format);
    return bitmap;
}

std::vector<uint8_t> takeImageForTexture(PlatformImage&& image, const TextureImagePlan& plan) {
    bool sameSize = plan.width == image.width && plan.height == image.height;
    bool alphaOnly = plan.format == kCCTexture2DPixelFormat_A8;
    // Falls back to drawing when the size changes, when the plan's A8 does not match the image
    // lacking a colour space, or when the format cannot be drawn, so the same error is raised.
    if (!sameSize || alphaOnly != !image.hasColorSpace || (!alphaOnly && !drawsInRGBA(plan.format))) {
        return drawImageForTexture(image, plan);
    }
    if (!alphaOnly) {
        // What drawing does pixel by pixel: premultiplied colour, opaque alpha 255.
        premultiplyAlpha(image);
        convertInPlace(image.pixels, plan.format);
    }
    // For A8 the image's pixels are passed on unchanged.
    return std::move(image.pixels);
}
