/*
 * Builds the director's three statistics labels from the built-in digits image and refreshes their
 * text each frame. create decodes the image, uploads it as the statistics texture under its cache
 * key, and makes one label per figure on that shared texture, stacked 17 points apart. update
 * formats the figures into the labels, and visit draws them. installDirectorStatsDisplay gives
 * create to the director as its factory, so the labels are built only when the director asks for
 * them.
 */
#include "engine/render/CCDirectorStatsDisplay.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/render/CCLabelAtlas.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/StatsDigitsImage.h"
#include "platform/foundation/Log.h"
#include "platform/linux/image/ImageDecoder.h"

namespace {

// The digits' cells in points, and the code of the first cell (".").
constexpr uint64_t kCellWidth = 12;
constexpr uint64_t kCellHeight = 32;
// Cell 0 is '.', so digit d sits in cell d + 2: '0' (48) minus '.' (46) is 2.
constexpr uint64_t kFirstCharacter = '.';
// Both digit images are far smaller than this.
constexpr uint32_t kLargestImageSide = 1024;

// The digits' texture, decoded afresh and stored under its key; drawn in
// RGBA4444, which is plenty for white digits.
CCTexture2D* loadDigitsTexture() {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (cache->textureForKey(kCCStatsTextureKey)) {
        // Labels were made before, maybe at another content scale.
        cache->removeTextureForKey(kCCStatsTextureKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    const std::span<const uint8_t> png = getFPSImageData();
    const std::optional<PlatformImage> image =
        decodeImage(png.data(), png.size(), kLargestImageSide, "the statistics digits");
    if (!image) return nullptr;
    const TexturePixelFormat saved = CCTexture2D::defaultAlphaPixelFormat();
    // The default format is changed only around this upload and restored right after it, so
    // textures made later keep the caller's format.
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCTexture2D* texture = cache->addCGImage(&*image, std::string(kCCStatsTextureKey));
    CCTexture2D::setDefaultAlphaPixelFormat(saved);
    return texture;
}

// Returns a null Ref when the label's initialisation fails; only a made label is placed, at x 0.
Ref<CCLabelAtlas> newLabel(const char* text, CCTexture2D* texture, double y) {
    Ref<CCLabelAtlas> label = newObject<CCLabelAtlas>([&](CCLabelAtlas* made) {
        return made->initWithString(text, texture, kCellWidth, kCellHeight, kFirstCharacter);
    });
    if (label) label->setPosition(CGPointMake(0, y));
    return label;
}

void show(CCLabelAtlas* label, const char* format, auto value) {
    // snprintf cuts off any result longer than 31 characters instead of overrunning the buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

std::span<const uint8_t> getFPSImageData(CCDeviceKind kind) {
    // Only the three high-resolution kinds get the larger image; every other value falls to the
    // standard one.
    switch (kind) {
        case kCCDeviceiPadRetinaDisplay:
        case kCCDeviceiPhoneRetinaDisplay:
        case kCCDeviceiPhone5RetinaDisplay: return statsDigitsImageHighResolution();
        default: return statsDigitsImage();
    }
}

std::unique_ptr<CCDirectorStatsLabels> CCDirectorStatsDisplay::create() {
    CCTexture2D* texture = loadDigitsTexture();
    if (!texture) {
        systemLog("CCDirectorStatsDisplay: the statistics digits could not be loaded; no statistics are shown");
        return nullptr;
    }
    Ref<CCLabelAtlas> frameRate = newLabel("00.0", texture, 0);
    Ref<CCLabelAtlas> secondsPerFrame = newLabel("0.000", texture, 17);
    Ref<CCLabelAtlas> drawCalls = newLabel("000", texture, 34);
    // If any label failed, the Refs release the labels that were made, and no display is built.
    if (!frameRate || !secondsPerFrame || !drawCalls) return nullptr;
    return std::make_unique<CCDirectorStatsDisplay>(frameRate.get(), secondsPerFrame.get(), drawCalls.get());
}

CCDirectorStatsDisplay::CCDirectorStatsDisplay(CCLabelAtlas* frameRate, CCLabelAtlas* secondsPerFrame,
                                               CCLabelAtlas* drawCalls)
    : frameRate_(frameRate), secondsPerFrame_(secondsPerFrame), drawCalls_(drawCalls) {}

CCDirectorStatsDisplay::~CCDirectorStatsDisplay() = default;

void CCDirectorStatsDisplay::update(double secondsPerFrame, double frameRate, uint64_t drawCalls) {
    // "%4lu" pads to four columns, so 7 draw calls show as three spaces and a 7. "%.1f" rounds
    // 59.96 to 60.0.
    show(secondsPerFrame_.get(), "%.3f", secondsPerFrame);
    show(frameRate_.get(), "%.1f", frameRate);
    show(drawCalls_.get(), "%4lu", static_cast<unsigned long>(drawCalls));
}

void CCDirectorStatsDisplay::visit() {
    drawCalls_->visit();
    frameRate_->visit();
    secondsPerFrame_->visit();
}

// Only registers the factory. Nothing is loaded until the director calls create.
void installDirectorStatsDisplay() { CCDirector::setStatsLabelsFactory(&CCDirectorStatsDisplay::create); }
