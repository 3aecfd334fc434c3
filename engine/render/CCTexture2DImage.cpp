// CCTexture2D's Image group: a decoded image to a texture.

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextureImageConversion.h"
#include "platform/foundation/Log.h"
#include "platform/linux/image/PlatformImage.h"

bool CCTexture2D::initWithCGImage(const PlatformImage* image, CCResolutionType resolutionType) {
    if (!image) return false;
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    TextureImagePlan plan = planTextureForImage(*image, defaultAlphaPixelFormat(), configuration->OSVersion(),
                                                configuration->supportsNPOT());
    auto maxSize = static_cast<uint64_t>(configuration->maxTextureSize());
    if (plan.width > maxSize || plan.height > maxSize) {
        systemLog("zandrel: WARNING: Image (%lu x %lu) is bigger than the supported %lu x %lu",
                  static_cast<unsigned long>(plan.width), static_cast<unsigned long>(plan.height),
                  static_cast<unsigned long>(maxSize), static_cast<unsigned long>(maxSize));
        return false;
    }
    std::vector<uint8_t> pixels = drawImageForTexture(*image, plan);
    initWithData(pixels.data(), plan.format, plan.width, plan.height, CGSize{double(image->width), double(image->height)});
    hasPremultipliedAlpha_ = plan.premultiplied;
    resolutionType_ = resolutionType;
    return true;
}
