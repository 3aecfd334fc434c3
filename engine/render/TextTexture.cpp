/*
 * Renders text into CCTexture2D objects through the platform's font and drawing layer. Each
 * textureWithString overload resolves a font and derives a box: either the given dimensions,
 * clamped to 1 through the largest texture side, or the text's own measured size. It then sizes
 * the texture, places the text rectangle in the box by vertical alignment, and draws. Plain text
 * becomes 8-bit coverage widened in place to AI88, while a font definition with stroke or shadow
 * is painted as padded RGBA8888. A texture passed as reusing is refilled when it accepts the data;
 * otherwise a new one is made.
 */
#include "engine/render/TextTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CGPointExtension.h"
#include "engine/render/CCFontDefinition.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/Log.h"
#include "platform/linux/image/ImageBudget.h"
#include "platform/linux/text/SystemFont.h"
#include "platform/linux/text/TextDrawing.h"

namespace {

// The platform's modes in the order of the engine's values; values outside
// the tables read as their first entry.
constexpr TextLineAlignment kAlignments[] = {TextLineAlignment::Left, TextLineAlignment::Center,
                                              TextLineAlignment::Right};
constexpr TextLineBreak kLineBreaks[] = {TextLineBreak::WordWrap,     TextLineBreak::CharacterWrap,
                                         TextLineBreak::Clip,         TextLineBreak::TruncateHead,
                                         TextLineBreak::TruncateTail, TextLineBreak::TruncateMiddle};

template <class Table>
auto entryOf(const Table& table, int32_t value) {
    // With six line-break modes, 5 reads TruncateMiddle and 6 reads WordWrap.
    return value >= 0 && value < static_cast<int32_t>(std::size(table)) ? table[value] : table[0];
}

constexpr double kUnlimited = std::numeric_limits<double>::max();

// A reported maximum below 1 is raised to 1, so the clamps below never get an upper bound under
// their lower bound.
double largestSide() { return std::max(1, CCConfiguration::sharedConfiguration()->maxTextureSize()); }

bool isFinite(CGSize size) { return std::isfinite(size.width) && std::isfinite(size.height); }

// Sides between 1 pixel and the largest texture.
CGSize boundedBox(CGSize size) {
    const double largest = largestSide();
    return {std::clamp(size.width, 1.0, largest), std::clamp(size.height, 1.0, largest)};
}

// The side is truncated before clamping: 300.7 gives 300 and 0.4 gives 1.
uint64_t boundedPixels(double side) {
    return static_cast<uint64_t>(std::clamp(std::trunc(side), 1.0, largestSide()));
}

// The text measured without limits; an empty side counts as one pixel. A
// font's metrics decide it, so it is held to the budget of one image: past
// that there is nothing but a log line.
std::optional<CGSize> ownSize(const SystemFont& font, const std::string& text) {
    const CGSize size = boundedBox(measureText(font, text, {kUnlimited, kUnlimited}, TextLineBreak::WordWrap));
    // The measured sides are truncated for the check, so a width of 300.7 is judged as 300 pixels.
    const std::string refusal = imageSizeRefusal(static_cast<uint64_t>(size.width),
                                                 static_cast<uint64_t>(size.height),
                                                 static_cast<uint64_t>(largestSide()));
    if (refusal.empty()) return size;
    systemLog("zandrel: text is not drawn: it measures %s", refusal.c_str());
    return std::nullopt;
}

// The rectangle the text is drawn in: the whole box for top alignment, else
// the text's measured height placed at the bottom or in the middle of the box.
CGRect placedInBox(const SystemFont& font, const std::string& text, CGSize box, VerticalTextAlignment alignment,
                   TextLineBreak mode, CGPoint origin) {
    if (alignment == kCCVerticalTextAlignmentTop) return {origin, box};
    const double height = measureText(font, text, box, mode).height;
    // room is what the box leaves below the text; in a 100-high box with 40-high text, bottom
    // alignment moves the origin down 60 and centre alignment down 30.
    const double room = box.height - height;
    origin.y += alignment == kCCVerticalTextAlignmentBottom ? room : room * 0.5;
    return {origin, {box.width, height}};
}

// Widens 8-bit coverage in place to (255, coverage) pairs, last pixel first.
void widenToAI88(std::vector<uint8_t>& pixels, size_t count) {
    // Pixel i writes bytes 2i and 2i+1, which for i ≥ 1 lie past i. Walking backwards reads each
    // coverage byte before anything overwrites it, where walking forwards would clobber bytes not
    // yet read.
    for (size_t i = count; i-- > 0;) {
        uint8_t coverage = pixels[i];
        pixels[i * 2] = 255;
        pixels[i * 2 + 1] = coverage;
    }
}

Ref<CCTexture2D> uploaded(const std::vector<uint8_t>& pixels, TexturePixelFormat format, uint64_t width,
                          uint64_t height, CGSize contentSize, CCTexture2D* reusing) {
    // A reused texture is returned only when replaceData accepts the new pixels; if it refuses, a
    // new texture is made instead.
    if (reusing && reusing->replaceData(pixels.data(), format, width, height, contentSize)) return Ref(reusing);
    return newObject<CCTexture2D>(
        [&](CCTexture2D* texture) { return texture->initWithData(pixels.data(), format, width, height, contentSize); });
}

// Plain text: white coverage in a buffer already sized for the widened pixels.
Ref<CCTexture2D> coverageTexture(const SystemFont& font, const std::string& text, CGRect rect,
                                 TextAlignment alignment, TextLineBreak mode, uint64_t width, uint64_t height,
                                 CGSize contentSize, CCTexture2D* reusing) {
    // The coverage pass is read from the first width × height bytes, and widening then fills the
    // whole buffer.
    std::vector<uint8_t> pixels(width * height * 2, 0);
    drawTextCoverage(font, text, rect, entryOf(kAlignments, alignment), mode,
                     {pixels.data(), static_cast<int>(width), static_cast<int>(height)});
    widenToAI88(pixels, width * height);
    return uploaded(pixels, kCCTexture2DPixelFormat_AI88, width, height, contentSize, reusing);
}

RGBColor colorOf(ccColor3B color) { return {color.r / 255.0, color.g / 255.0, color.b / 255.0}; }

}  // namespace

Ref<CCTexture2D> textureWithString(const std::string& text, CGSize dimensions, TextAlignment hAlignment,
                                   VerticalTextAlignment vAlignment, LineBreakMode lineBreakMode,
                                   const SystemFont& font, CCTexture2D* reusing) {
    // Non-finite dimensions are refused before they reach std::clamp or the integer casts.
    if (!isFinite(dimensions)) return nullptr;
    const CGSize box = boundedBox(dimensions);
    // The texture sides come from nextPowerOfTwo of the truncated box, while the box itself stays
    // the content size.
    const uint64_t width = nextPowerOfTwo(static_cast<uint64_t>(box.width));
    const uint64_t height = nextPowerOfTwo(static_cast<uint64_t>(box.height));
    const TextLineBreak mode = entryOf(kLineBreaks, lineBreakMode);
    // Plain text has no padding, so the box is placed at the texture's top-left corner.
    const CGRect rect = placedInBox(font, text, box, vAlignment, mode, {0, 0});
    return coverageTexture(font, text, rect, hAlignment, mode, width, height, box, reusing);
}

Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CCTexture2D* reusing) {
    std::shared_ptr<const SystemFont> font = SystemFont::shared(fontName, fontSize);
    if (!font) return nullptr;
    // With no dimensions given, the box is the text's measured size, with the text centred and
    // top-aligned in it.
    const std::optional<CGSize> size = ownSize(*font, text);
    if (!size) return nullptr;
    return textureWithString(text, *size, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop,
                             kCCLineBreakModeWordWrap, *font, reusing);
}

Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    // The 8-argument overload is called with 7 arguments, so reusing takes its default from the
    // declaration.
    return textureWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment,
                             kCCLineBreakModeWordWrap);
}

Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment,
                                   LineBreakMode lineBreakMode, CCTexture2D* reusing) {
    std::shared_ptr<const SystemFont> font = SystemFont::shared(fontName, fontSize);
    if (!font) return nullptr;
    return textureWithString(text, dimensions, hAlignment, vAlignment, lineBreakMode, *font, reusing);
}

Ref<CCTexture2D> textureWithString(const std::string& text, const CCFontDefinition& definition,
                                   CCTexture2D* reusing) {
    std::shared_ptr<const SystemFont> font = SystemFont::shared(definition.fontName(), definition.fontSize());
    if (!font) return nullptr;
    const CGSize dimensions = definition.dimensions();
    if (!isFinite(dimensions)) return nullptr;
    CGSize box;
    CGSize base;
    // Both sides must be non-zero for the given dimensions to count; a 0 on either side measures
    // the text instead.
    if (dimensions.width != 0 && dimensions.height != 0) {
        box = boundedBox(dimensions);
        base = {double(nextPowerOfTwo(static_cast<uint64_t>(box.width))),
                double(nextPowerOfTwo(static_cast<uint64_t>(box.height)))};
    } else {
        const std::optional<CGSize> size = ownSize(*font, text);
        if (!size) return nullptr;
        box = *size;
        // The measured box is only truncated here, not raised to a power of two.
        base = {std::trunc(box.width), std::trunc(box.height)};
    }

    const bool shadow = definition.shadowEnabled();
    const bool stroke = definition.strokeEnabled();
    const CGSize offset = definition.shadowOffset();
    // An enabled shadow with a non-finite offset would reach the padding and the painter, so the
    // texture is refused.
    if (shadow && !isFinite(offset)) return nullptr;
    // The stroke pads by its size rounded up, and the shadow pads each axis by its truncated,
    // unsigned offset; the larger pad wins. For example, stroke 2.3 with offset (-5, 1) gives padX
    // 5 and padY 3.
    const double strokePad = stroke ? std::ceil(definition.strokeSize()) : 0;
    double padX = strokePad;
    double padY = strokePad;
    if (shadow) {
        padX = std::max(strokePad, std::abs(std::trunc(offset.width)));
        padY = std::max(strokePad, std::abs(std::trunc(offset.height)));
    }
    // Padding is added to the base once per axis, and the result is truncated and clamped to 1
    // through the largest texture side.
    const uint64_t width = boundedPixels(base.width + padX);
    const uint64_t height = boundedPixels(base.height + padY);

    // Rows run from the top: the text starts padY down unless the shadow falls below it.
    const CGPoint origin{offset.width < 0 ? padX : 0, offset.height < 0 ? 0 : padY};
    const TextLineBreak mode = entryOf(kLineBreaks, definition.lineBreakMode());
    const CGRect rect = placedInBox(*font, text, box, definition.vertAlignment(), mode, origin);

    if (!shadow && !stroke) {
        // Without effects, the padded texture sizes are still used, but the content size is the
        // unpadded box.
        return coverageTexture(*font, text, rect, definition.alignment(), mode, width, height, box, reusing);
    }
    TextPaint paint;
    paint.fill = colorOf(definition.fontFillColor());
    paint.stroke = stroke;
    paint.strokeColor = colorOf(definition.strokeColor());
    paint.strokeWidth = definition.strokeSize();
    paint.shadow = shadow;
    paint.shadowOffset = offset;
    paint.shadowBlur = definition.shadowBlur();
    // Four bytes per pixel for RGBA8888, zeroed so that untouched pixels stay transparent.
    std::vector<uint8_t> pixels(width * height * 4, 0);
    paintText(*font, text, rect, entryOf(kAlignments, definition.alignment()), mode, paint,
              {pixels.data(), static_cast<int>(width), static_cast<int>(height)});
    // Here the content size is the whole texture, padding included, unlike the coverage path,
    // which keeps the box.
    return uploaded(pixels, kCCTexture2DPixelFormat_RGBA8888, width, height, {double(width), double(height)},
                    reusing);
}
