#pragma once
// How a decoded image becomes texture pixels: the pixel format and texture
// size chosen for it, and the conversion of its premultiplied RGBA into that
// format. Kept apart from GL so that each rule can be checked on its own.

#include <cstdint>
#include <vector>

#include "engine/render/CCTexture2D.h"

struct PlatformImage;

struct TextureImagePlan {
    TexturePixelFormat format;
    bool premultiplied;  // drawn premultiplied-last (images with alpha)
    uint64_t width;      // the texture's size: the image's, raised to powers
    uint64_t height;     // of two without NPOT support and padded per row
};

// Picks format and size. osVersion is the packed system version; images
// with alpha take the default alpha format as it is (checked when drawing).
TextureImagePlan planTextureForImage(const PlatformImage& image, TexturePixelFormat defaultAlphaFormat,
                                     uint32_t osVersion, bool supportsNPOT);

// The image drawn into the top-left corner of a plan-sized bitmap (zero
// padding right and below), converted to the plan's format. A format that
// cannot be drawn raises NSInternalInconsistencyException "Invalid pixel format".
std::vector<uint8_t> drawImageForTexture(const PlatformImage& image, const TextureImagePlan& plan);

// The same bytes, made from the image's own pixels in place when the plan
// keeps the image's size (no rounding up or row padding), so that no second
// copy of the pixels is made on the way to GL; the image is used up.
std::vector<uint8_t> takeImageForTexture(PlatformImage&& image, const TextureImagePlan& plan);
