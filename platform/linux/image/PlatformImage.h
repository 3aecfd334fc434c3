#pragma once
// A decoded bitmap image, the platform's stand-in for a CGImage: 8-bit pixels
// in rows from the top down. Colour images hold bytes R, G, B, A per pixel;
// a mask (no colour space) holds one alpha byte per pixel. The alpha info says
// how to read the A byte; it keeps the platform's numbering, whose "First"
// values (alpha before colour) this byte order never produces.

#include <cstddef>
#include <cstdint>
#include <vector>

enum CGImageAlphaInfo : uint32_t {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,  // colour already multiplied by alpha
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,  // straight alpha
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,  // opaque: the A byte is 255 and means nothing
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,  // a mask
};

struct PlatformImage {
    uint32_t width = 0;
    uint32_t height = 0;
    CGImageAlphaInfo alphaInfo = kCGImageAlphaNoneSkipLast;
    bool hasColorSpace = true;
    std::vector<uint8_t> pixels;

    uint32_t bytesPerPixel() const { return hasColorSpace ? 4 : 1; }
};

// c × a / 255, rounded: the premultiplication every image path uses.
inline uint8_t premultiplyComponent(uint8_t component, uint8_t alpha) {
    return static_cast<uint8_t>((component * alpha + 127) / 255);
}

// Writes pixel `index` of a colour image as premultiplied R, G, B, A (opaque
// images read alpha 255); for a mask, black with the mask's alpha.
void premultipliedPixel(const PlatformImage& image, size_t index, uint8_t out[4]);

// Turns a colour image's pixels into premultiplied ones in place.
void premultiplyAlpha(PlatformImage& image);

// The image's RGBA bytes with straight alpha, as encoders want them.
std::vector<uint8_t> straightRGBA(const PlatformImage& image);
