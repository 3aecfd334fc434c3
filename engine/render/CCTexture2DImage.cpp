// CCTexture2D's Image group: a decoded image to a texture.

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextureImageConversion.h"
#include "platform/foundation/Log.h"
#include "platform/linux/image/PlatformImage.h"

namespace {

// The texture's format and size for the image; nothing, with a log line, when
// the texture would be larger than GL takes.
std::optional<TextureImagePlan> planForImage(const PlatformImage& image) {
    // The plan's size, not the image's, is what GL must accept. It can exceed the image when the
    // texture is padded, as initWithImagePixels checks.
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    TextureImagePlan plan = planTextureForImage(image, CCTexture2D::defaultAlphaPixelFormat(),
                                                configuration->OSVersion(), configuration->supportsNPOT());
    auto maxSize = static_cast<uint64_t>(configuration->maxTextureSize());
    // Each side is checked separately: with a maximum of 4096, a 4096 x 8192 plan is refused.
    if (plan.width > maxSize || plan.height > maxSize) {
        systemLog("zandrel: WARNING: Image (%lu x %lu) is bigger than the supported %lu x %lu",
                  static_cast<unsigned long>(plan.width), static_cast<unsigned long>(plan.height),
                  static_cast<unsigned long>(maxSize), static_cast<unsigned long>(maxSize));
        return std::nullopt;
    }
    return plan;
}

CGSize sizeOf(const PlatformImage& image) { return CGSize{double(image.width), double(image.height)}; }

}  // namespace

bool CCTexture2D::initWithCGImage(const PlatformImage* image, CCResolutionType resolutionType) {
    // A null image is refused before the configuration is read.
    if (!image) return false;
    std::optional<TextureImagePlan> plan = planForImage(*image);
    if (!plan) return false;
    // The const image is drawn into a new pixel array in the plan's format; the caller's image is
    // not touched.
    std::vector<uint8_t> pixels = drawImageForTexture(*image, *plan);
    return initWithImagePixels(pixels.data(), *plan, sizeOf(*image), resolutionType);
}

bool CCTexture2D::initWithCGImage(PlatformImage&& image, CCResolutionType resolutionType) {
    std::optional<TextureImagePlan> plan = planForImage(image);
    if (!plan) return false;
    // The size is read here because the image is handed over on the next line.
    const CGSize contentSize = sizeOf(image);
    std::vector<uint8_t> pixels = takeImageForTexture(std::move(image), *plan);
    return initWithImagePixels(pixels.data(), *plan, contentSize, resolutionType);
}

bool CCTexture2D::initWithImagePixels(const uint8_t* pixels, const TextureImagePlan& plan, CGSize contentSize,
                                      CCResolutionType resolutionType) {
    initWithData(pixels, plan.format, plan.width, plan.height, contentSize);
    hasPremultipliedAlpha_ = plan.premultiplied;
    // Any difference from the image size is padding: a 100 x 60 image in a 128 x 64 plan is
    // padded.
    const bool padded = static_cast<double>(plan.width) != contentSize.width ||
                        static_cast<double>(plan.height) != contentSize.height;
    // Opacity already recorded stays. Otherwise only an image drawn without premultiplied alpha,
    // not an A8 mask and not padded, is opaque, since transparent padding would be filtered in at
    // its edges.
    opaque_ = opaque_ || (!plan.premultiplied && plan.format != kCCTexture2DPixelFormat_A8 && !padded);
    // Only premultiplied RGBA8888 pixels are scanned for visible bounds; other textures keep their
    // earlier bounds.
    if (plan.premultiplied && plan.format == kCCTexture2DPixelFormat_RGBA8888) {
        visibleTexels_ = visibleTexelBounds(pixels, static_cast<uint32_t>(plan.width), static_cast<uint32_t>(plan.height));
    }
    resolutionType_ = resolutionType;
    return true;
}
