/*
 * Makes character-map labels, in which each byte of the text becomes one quad cut from a grid of
 * equal cells. The initialisers funnel down. The property-list form resolves its image and cell
 * sizes, the file form loads the image through the texture cache, and the texture form sets up the
 * atlas node and the first code. setString stores the text, sizes the atlas for it and rewrites
 * the quads through updateAtlasValues. It then sets the content size and the number of quads to
 * draw.
 */
#include "engine/render/CCLabelAtlas.h"

#include <optional>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/ResourcePath.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/PlistNumbers.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace {

// The largest cell side in pixels a description may give: no texture is wider.
constexpr double kMaxCellPixels = 16384;

// A whole number from 0 to `maximum` under the key; nothing when it is
// missing or malformed.
std::optional<uint64_t> wholeNumberFor(const PlistDictionary& description, const char* key, double maximum) {
    const PlistValue* value = description.find(key);
    const std::optional<double> number = value ? plistNumber(*value) : std::nullopt;
    // A negative, oversized or absent value gives nothing. A fraction is cut off, so 12.7 becomes
    // 12.
    if (!number || *number < 0 || *number > maximum) return std::nullopt;
    return static_cast<uint64_t>(*number);
}

// A cell side given in pixels, in whole points at the current content scale.
std::optional<uint64_t> cellPointsFor(const PlistDictionary& description, const char* key) {
    const std::optional<uint64_t> pixels = wholeNumberFor(description, key, kMaxCellPixels);
    if (!pixels) return std::nullopt;
    // Divided before truncating: 25 pixels at scale 2 give 12 points, and 1 pixel at scale 2 gives
    // 0, which is refused.
    const auto points = static_cast<uint64_t>(static_cast<float>(*pixels) / globalContentScaleFactor());
    if (points == 0) return std::nullopt;
    return points;
}

}  // namespace

CCLabelAtlas* CCLabelAtlas::labelWithString(const std::string& string, const std::string& charMapFile,
                                            uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap) {
    return createAutoreleased<CCLabelAtlas>([&](CCLabelAtlas* label) {
        return label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

CCLabelAtlas* CCLabelAtlas::labelWithString(const std::string& string, const std::string& fntFile) {
    return createAutoreleased<CCLabelAtlas>(
        [&](CCLabelAtlas* label) { return label->initWithString(string, fntFile); });
}

bool CCLabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    std::optional<PlistValue> read;
    // An empty path skips the read and gets the same refusal as an unreadable file.
    if (!path.empty()) read = readPropertyListFile(path);
    if (!read || !read->isDictionary()) {
        systemLog("CCLabelAtlas: the character map %s could not be read", fntFile.c_str());
        return false;
    }
    const PlistDictionary& description = *read->dictValue();
    const std::string textureFilename = description.stringFor("textureFilename");
    if (!isContainedRelativeName(textureFilename)) {
        systemLog("CCLabelAtlas: the character map %s names the image \"%s\", which is not a file beside it",
                  fntFile.c_str(), textureFilename.c_str());
        return false;
    }
    const std::optional<uint64_t> width = cellPointsFor(description, "itemWidth");
    const std::optional<uint64_t> height = cellPointsFor(description, "itemHeight");
    // Any 32-bit value is accepted, but only its low byte matters once the quads subtract it from
    // each byte.
    const std::optional<uint64_t> firstChar = wholeNumberFor(description, "firstChar", 0xFFFFFFFF);
    if (!width || !height || !firstChar) {
        systemLog("CCLabelAtlas: the character map %s has a missing or malformed %s", fntFile.c_str(),
                  !width ? "itemWidth" : !height ? "itemHeight" : "firstChar");
        return false;
    }
    // Joined to the folder of the name as the caller gave it, not the folder of the resolved path.
    const std::string texturePath = appendingPathComponent(deletingLastPathComponent(fntFile), textureFilename);
    return initWithString(string, texturePath, *width, *height, *firstChar);
}

bool CCLabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                  uint64_t itemHeight, uint64_t startCharMap) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile);
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const std::string& string, CCTexture2D* texture, uint64_t itemWidth,
                                  uint64_t itemHeight, uint64_t startCharMap) {
    if (!initWithTexture(texture, itemWidth, itemHeight, string.size())) return false;
    // Set before setString, because the quads that setString writes subtract this code.
    mapStartChar_ = startCharMap;
    setString(string);
    return true;
}

void CCLabelAtlas::updateAtlasValues() {
    const CCTexture2D* texture = textureAtlas_->texture();
    // With no texture, or a texture with no pixels, the quads are left as they were, which also
    // keeps the divisions below from dividing by zero.
    if (!texture || texture->pixelsWide() == 0 || texture->pixelsHigh() == 0) return;
    const float scale = globalContentScaleFactor();
    // Cell sizes are held in points, so they are scaled to pixels to match the texture's pixel
    // size.
    const float cellPixelWidth = static_cast<float>(itemWidth_) * scale;
    const float cellPixelHeight = static_cast<float>(itemHeight_) * scale;
    const auto textureWide = static_cast<float>(texture->pixelsWide());
    const auto textureHigh = static_cast<float>(texture->pixelsHigh());
    const auto w = static_cast<float>(itemWidth_);
    const auto h = static_cast<float>(itemHeight_);
    // Vertex colours take the displayed colour and opacity at the moment the quads are written.
    const ccColor4B color{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};

    for (uint64_t i = 0; i < string_.size(); ++i) {
        // Byte arithmetic: a character below the first code wraps to a high cell.
        const auto cell = static_cast<uint8_t>(static_cast<uint8_t>(string_[i]) - mapStartChar_);
        // With no cells per row, every cell lands in row 0 and its column is the cell itself.
        const uint64_t row = itemsPerRow_ ? cell / itemsPerRow_ : 0;
        const uint64_t column = cell - row * itemsPerRow_;
        // With 12-point cells at scale 2 on a 240-pixel texture with 10 cells per row, cell 13 is
        // row 1, column 3, so left is 3 * 24 / 240 = 0.3 and right is 0.4.
        const float left = static_cast<float>(column) * cellPixelWidth / textureWide;
        const float right = left + cellPixelWidth / textureWide;
        const float top = static_cast<float>(row) * cellPixelHeight / textureHigh;
        const float bottom = top + cellPixelHeight / textureHigh;
        // Glyphs sit side by side in points, each one cell wide, spanning y from 0 to the cell
        // height.
        const auto x = static_cast<float>(i) * w;

        ccV3F_C4B_T2F_Quad quad;
        // The top vertices take the smaller v, so row 0 is read from the top of the image.
        quad.tl = {{x, h, 0}, color, {left, top}};
        quad.bl = {{x, 0, 0}, color, {left, bottom}};
        quad.tr = {{x + w, h, 0}, color, {right, top}};
        quad.br = {{x + w, 0, 0}, color, {right, bottom}};
        // Quad i always shows byte i, so the atlas needs room for the text's full length.
        textureAtlas_->updateQuad(&quad, i);
    }
}

void CCLabelAtlas::setString(const std::string& string) {
    // An unchanged text returns before any work, so a repeated call costs only a comparison.
    if (string == string_) return;
    const uint64_t length = string.size();
    if (length > kCCTextureAtlasMaxCapacity) {
        systemLog("CCLabelAtlas: a text of %llu bytes is longer than the %llu a label shows; the text stays",
                  static_cast<unsigned long long>(length), static_cast<unsigned long long>(kCCTextureAtlasMaxCapacity));
        return;
    }
    if (length > textureAtlas_->capacity() && !textureAtlas_->resizeCapacity(length)) {
        // The failed resize left the atlas empty: nothing can be drawn until a text fits again.
        systemLog("CCLabelAtlas: no room for a text of %llu bytes; the text stays",
                  static_cast<unsigned long long>(length));
        quadsToDraw_ = 0;
        return;
    }
    string_ = string;
    updateAtlasValues();
    // Width is one cell per byte: 4 bytes of 12-point cells give 48 points by the cell height.
    setContentSize(CGSizeMake(static_cast<double>(itemWidth_ * length), static_cast<double>(itemHeight_)));
    // A label without texture has nothing to show.
    quadsToDraw_ = textureAtlas_->texture() ? length : 0;
}
