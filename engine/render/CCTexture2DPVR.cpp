// CCTexture2D's PVRSupport group: a texture that takes over a PVR reader's GL name.

#include "engine/core/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTexturePVR.h"
#include "platform/foundation/Ref.h"

namespace {

// This one setting is read by each later initWithPVRFile rather than stored per texture, so
// changing it does not affect textures already made.
bool pvrHavePremultipliedAlpha = false;

}  // namespace

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

bool CCTexture2D::initWithPVRFile(const std::string& file) {
    if (!Object::init()) return false;
    CCResolutionType resolution = kCCResolutionUnknown;
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(file, &resolution);
    auto pvr = newObject<CCTexturePVR>([&](CCTexturePVR* reader) { return reader->initWithContentsOfFile(fullPath); });
    if (!pvr) return false;
    // The reader keeps its GL name alive, so the texture can take over name_ after the reader is
    // released.
    pvr->setRetainName(true);
    name_ = pvr->name();
    // The content fills the whole texture, so coordinates reach 1 and size_ equals the pixel size.
    maxS_ = 1.0f;
    maxT_ = 1.0f;
    width_ = pvr->width();
    height_ = pvr->height();
    size_ = CGSize{double(width_), double(height_)};
    // A reader that forces its own premultiplied flag wins; otherwise the shared setting applies.
    hasPremultipliedAlpha_ = pvr->forcePremultipliedAlpha() ? pvr->hasPremultipliedAlpha() : pvrHavePremultipliedAlpha;
    format_ = pvr->format();
    // Only more than one level counts as mipmaps.
    hasMipmaps_ = pvr->numberOfMipmaps() > 1;
    resolutionType_ = resolution;
    return true;
}
