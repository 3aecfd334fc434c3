/*
 * Converts between the pixel forms a PlatformImage can hold. premultipliedPixel reads any one
 * pixel as premultiplied RGBA, whatever its alpha info. premultiplyAlpha applies that in place
 * over a whole image. straightRGBA builds a straight-alpha copy for encoders by premultiplying
 * each pixel and dividing back.
 */
#include "platform/linux/image/PlatformImage.h"

namespace {

bool isPremultiplied(CGImageAlphaInfo info) {
    return info == kCGImageAlphaPremultipliedLast || info == kCGImageAlphaPremultipliedFirst;
}

bool isOpaque(CGImageAlphaInfo info) {
    return info == kCGImageAlphaNone || info == kCGImageAlphaNoneSkipLast || info == kCGImageAlphaNoneSkipFirst;
}

}  // namespace

void premultipliedPixel(const PlatformImage& image, size_t index, uint8_t out[4]) {
    if (!image.hasColorSpace) {
        out[0] = out[1] = out[2] = 0;
        out[3] = image.pixels[index];
        return;
    }
    const uint8_t* in = image.pixels.data() + index * 4;
    // An opaque image's A byte carries no meaning, so it reads as 255.
    uint8_t alpha = isOpaque(image.alphaInfo) ? 255 : in[3];
    bool multiply = !isPremultiplied(image.alphaInfo) && alpha != 255;
    for (size_t c = 0; c < 3; ++c) out[c] = multiply ? premultiplyComponent(in[c], alpha) : in[c];
    out[3] = alpha;
}

void premultiplyAlpha(PlatformImage& image) {
    if (!image.hasColorSpace || isPremultiplied(image.alphaInfo)) return;
    size_t count = image.pixels.size() / 4;
    // `in` and `out` are the same four bytes here; each byte is read before it is overwritten.
    for (size_t i = 0; i < count; ++i) premultipliedPixel(image, i, image.pixels.data() + i * 4);
    // Opaque images keep their alpha info, since their colours are unchanged and their A bytes are
    // now 255.
    if (!isOpaque(image.alphaInfo)) image.alphaInfo = kCGImageAlphaPremultipliedLast;
}

std::vector<uint8_t> straightRGBA(const PlatformImage& image) {
    // Only a straight-alpha colour image is returned as its own bytes.
    if (image.hasColorSpace && image.alphaInfo == kCGImageAlphaLast) return image.pixels;
    std::vector<uint8_t> rgba(size_t{image.width} * image.height * 4);
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        uint8_t* out = rgba.data() + i * 4;
        premultipliedPixel(image, i, out);
        uint8_t alpha = out[3];
        // Alpha 0 leaves the colour as read, since there is nothing to divide by, and alpha 255 is
        // already straight.
        if (alpha == 0 || alpha == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // Rounded division by alpha: a component of 100 at alpha 128 gives (25500 + 64) / 128
            // = 199. A component of 200 at alpha 100 would give 510, which is clamped to 255.
            unsigned straight = (out[c] * 255u + alpha / 2) / alpha;
            out[c] = static_cast<uint8_t>(straight > 255 ? 255 : straight);
        }
    }
    return rgba;
}
