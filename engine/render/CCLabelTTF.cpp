/*
 * Draws a font label by rendering its whole text into one texture and showing it as a sprite.
 * Every setting is stored in a field. Setters that find a changed value redraw through
 * updateTexture once a text has been set, while the shadow, stroke and fill setters redraw only
 * when asked, so several can be applied before one redraw. updateTexture picks one of three
 * textureWithString forms: a font definition when shadow or stroke is on, an unbounded draw when
 * either dimension is 0, or a boxed draw with alignment and line breaking, all with sizes
 * multiplied by the content scale.
 */
#include "engine/render/CCLabelTTF.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ResourcePath.h"
#include "engine/render/CCFontDefinition.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextTexture.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/text/FontRegistry.h"

namespace {

// Used with kDefaultFontSize by init, which makes a label with empty text.
constexpr const char* kDefaultFontName = "Helvetica";
constexpr double kDefaultFontSize = 12;
// The definition's shadow opacity is not carried over; labels take this one.
constexpr float kDefinitionShadowOpacity = 0.5f;

// A case-insensitive test of the last four characters: Title.TTF passes, and a name shorter than
// four characters never does.
bool endsWithTTF(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ttf";
}

// The resolution a label's texture reports for the running device.
CCResolutionType textResolutionType(float contentScale) {
    // A content scale of exactly 2 picks the retina type; any other scale, such as 1 or 3, picks
    // the plain one for the idiom.
    if (deviceIdiom() == kDeviceIdiomPad) {
        return contentScale == 2 ? kCCResolutioniPadRetinaDisplay : kCCResolutioniPad;
    }
    return contentScale == 2 ? kCCResolutioniPhoneRetinaDisplay : kCCResolutioniPhone;
}

// Scales both sides; a zero side stays zero, which keeps the unbounded case in updateTexture.
CGSize scaled(CGSize size, double factor) { return {size.width * factor, size.height * factor}; }

}  // namespace

// A null definition makes initWithString fail before the sprite is set up.
CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, CCFontDefinition* definition) {
    return createAutoreleased<CCLabelTTF>(
        [&](CCLabelTTF* label) { return label->initWithString(string, definition); });
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize) {
    return createAutoreleased<CCLabelTTF>(
        [&](CCLabelTTF* label) { return label->initWithString(string, fontName, fontSize); });
}

// The shorter overloads fill in top vertical alignment and word wrapping.
CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, TextAlignment hAlignment) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop,
                           kCCLineBreakModeWordWrap);
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, TextAlignment hAlignment,
                                        VerticalTextAlignment vAlignment) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, kCCLineBreakModeWordWrap);
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, TextAlignment hAlignment, LineBreakMode lineBreakMode) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop,
                           lineBreakMode);
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, TextAlignment hAlignment,
                                        VerticalTextAlignment vAlignment, LineBreakMode lineBreakMode) {
    return createAutoreleased<CCLabelTTF>([&](CCLabelTTF* label) {
        return label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, lineBreakMode);
    });
}

// snprintf cuts the fields text to the 64-byte buffer; a size of 12 reads FontSize = 12.0.
std::string CCLabelTTF::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "FontSize = %.1f", fontSize_);
    return describeObject(this, fields);
}

bool CCLabelTTF::init() { return initWithString("", kDefaultFontName, kDefaultFontSize); }

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, CGSize{}, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop,
                          kCCLineBreakModeWordWrap);
}

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, TextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop,
                          kCCLineBreakModeWordWrap);
}

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, kCCLineBreakModeWordWrap);
}

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, TextAlignment hAlignment, LineBreakMode lineBreakMode) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop,
                          lineBreakMode);
}

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment,
                                LineBreakMode lineBreakMode) {
    // Fields are set before setString because updateTexture reads all of them; setString draws the
    // first texture.
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // A .ttf file name is registered and replaced by the font's base name; other names are kept as
    // given.
    fontName_ = getFontName(fontName);
    fontSize_ = fontSize;
    lineBreakMode_ = lineBreakMode;
    setString(string);
    return true;
}

bool CCLabelTTF::initWithString(const std::string& string, CCFontDefinition* definition) {
    if (!definition || !CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    applyFontDefinition(*definition);
    setString(string);
    return true;
}

void CCLabelTTF::setString(const std::string& string) {
    // Equal text is ignored without a redraw. On a label that never had text this also leaves
    // hasString_ unset, so the setters that test it keep skipping redraws.
    if (string == string_) return;
    string_ = string;
    hasString_ = true;
    updateTexture();
}

// A name is used as a file only when it ends in .ttf, is a contained relative name and resolves
// through the file utilities to a regular file. In any other case it is returned unchanged and
// taken as a font's own name. A file is registered, and the base part of its last path component
// is returned.
std::string CCLabelTTF::getFontName(const std::string& fontName) {
    if (!endsWithTTF(fontName) || !isContainedRelativeName(fontName)) return fontName;
    std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fontName);
    if (path.empty() || !isRegularFile(path)) return fontName;
    registerFontFile(path);  // a file registered before stays registered
    return splitResourceFileName(lastPathComponent(path)).base;
}

// Setters call this, so changing settings before any text has been set draws nothing.
void CCLabelTTF::updateTextureIfHasString() {
    if (hasString_) updateTexture();
}

void CCLabelTTF::setFontName(const std::string& fontName) {
    std::string name = getFontName(fontName);
    if (name == fontName_) return;
    fontName_ = name;
    updateTextureIfHasString();
}

// The float is widened before comparing, so the stored double changes only when the float value
// differs.
void CCLabelTTF::setFontSize(float fontSize) {
    const double size = fontSize;
    if (size == fontSize_) return;
    fontSize_ = size;
    updateTextureIfHasString();
}

// Compared side by side; a new size with either side 0 switches updateTexture to the unbounded
// draw.
void CCLabelTTF::setDimensions(CGSize dimensions) {
    if (dimensions.width == dimensions_.width && dimensions.height == dimensions_.height) return;
    dimensions_ = dimensions;
    updateTextureIfHasString();
}

void CCLabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    updateTextureIfHasString();
}

void CCLabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    updateTextureIfHasString();
}

// changed is true when the shadow was off or any of offset, opacity and blur differs; only then,
// and only with updateImage, is the texture redrawn.
void CCLabelTTF::enableShadowWithOffset(CGSize offset, float opacity, float blur, bool updateImage) {
    bool changed = !shadowEnabled_;
    shadowEnabled_ = true;
    if (offset.width != shadowOffset_.width || offset.height != shadowOffset_.height) {
        shadowOffset_ = offset;
        changed = true;
    }
    if (opacity != shadowOpacity_) {
        shadowOpacity_ = opacity;
        changed = true;
    }
    if (blur != shadowBlur_) {
        shadowBlur_ = blur;
        changed = true;
    }
    if (changed && updateImage) updateTexture();
}

void CCLabelTTF::disableShadowAndUpdateImage(bool updateImage) {
    if (!shadowEnabled_) return;
    shadowEnabled_ = false;
    if (updateImage) updateTexture();
}

// ccColor3B is compared with ==, hence the negation.
void CCLabelTTF::enableStrokeWithColor(ccColor3B color, float size, bool updateImage) {
    bool changed = !strokeEnabled_;
    strokeEnabled_ = true;
    if (!(color == strokeColor_)) {
        strokeColor_ = color;
        changed = true;
    }
    if (size != strokeSize_) {
        strokeSize_ = size;
        changed = true;
    }
    if (changed && updateImage) updateTexture();
}

void CCLabelTTF::disableStrokeAndUpdateImage(bool updateImage) {
    if (!strokeEnabled_) return;
    strokeEnabled_ = false;
    if (updateImage) updateTexture();
}

void CCLabelTTF::setFontFillColor(ccColor3B color, bool updateImage) {
    if (color == textFillColor_) return;
    textFillColor_ = color;
    if (updateImage) updateTexture();
}

CCFontDefinition* CCLabelTTF::prepareFontDefinitionAndAdjustForResolution(bool adjustForResolution) const {
    CCFontDefinition* definition = createAutoreleased<CCFontDefinition>();
    if (!definition) return nullptr;
    const double factor = adjustForResolution ? globalContentScaleFactor() : 1.0;
    definition->setFontName(fontName_);
    definition->setFontSize(static_cast<int32_t>(fontSize_ * factor));
    definition->setLineBreakMode(lineBreakMode_);
    definition->setAlignment(hAlignment_);
    definition->setVertAlignment(vAlignment_);
    definition->setDimensions(scaled(dimensions_, factor));
    definition->setFontFillColor(textFillColor_);
    definition->enableStroke(strokeEnabled_);
    if (strokeEnabled_) {
        definition->setStrokeColor(strokeColor_);
        definition->setStrokeSize(strokeSize_ * factor);
    }
    definition->enableShadow(shadowEnabled_);
    if (shadowEnabled_) {
        definition->setShadowBlur(shadowBlur_);
        definition->setShadowOffset(scaled(shadowOffset_, factor));
    }
    return definition;
}

// Copies the definition without redrawing. The font name is taken as given, not through
// getFontName, and shadow, stroke and fill go through their setters with updateImage false, with
// kDefinitionShadowOpacity as the shadow opacity. Callers redraw afterwards.
void CCLabelTTF::applyFontDefinition(const CCFontDefinition& definition) {
    dimensions_ = definition.dimensions();
    hAlignment_ = definition.alignment();
    vAlignment_ = definition.vertAlignment();
    fontName_ = definition.fontName();
    fontSize_ = definition.fontSize();
    lineBreakMode_ = definition.lineBreakMode();
    if (definition.shadowEnabled()) {
        enableShadowWithOffset(definition.shadowOffset(), kDefinitionShadowOpacity,
                               static_cast<float>(definition.shadowBlur()), false);
    } else {
        disableShadowAndUpdateImage(false);
    }
    if (definition.strokeEnabled()) {
        enableStrokeWithColor(definition.strokeColor(), static_cast<float>(definition.strokeSize()), false);
    } else {
        disableStrokeAndUpdateImage(false);
    }
    setFontFillColor(definition.fontFillColor(), false);
}

// Redraws even when no text has been set, unlike the other setters.
void CCLabelTTF::setFontDefinition(CCFontDefinition* definition) {
    if (!definition) return;
    applyFontDefinition(*definition);
    updateTexture();
}

// Returns false and keeps the current texture when drawing yields nothing.
bool CCLabelTTF::updateTexture() {
    const float contentScale = globalContentScaleFactor();
    // The text is drawn into the texture shown now when nothing else holds it
    // and it has the new text's size: no new GL texture for a counter's next value.
    CCTexture2D* reusable = !batchNode() && texture() && texture()->retainCount() == 1 ? texture() : nullptr;
    Ref<CCTexture2D> drawn;
    // Shadow or stroke needs a font definition, made with sizes already multiplied by the content
    // scale.
    if (shadowEnabled_ || strokeEnabled_) {
        if (CCFontDefinition* definition = prepareFontDefinitionAndAdjustForResolution(true)) {
            drawn = textureWithString(string_, *definition, reusable);
        }
    } else if (dimensions_.width == 0 || dimensions_.height == 0) {
        // With either dimension 0, the texture is as large as the text needs.
        drawn = textureWithString(string_, fontName_, fontSize_ * contentScale, reusable);
    } else {
        // Draws into a box of scaled dimensions, with alignment and line breaking inside it.
        drawn = textureWithString(string_, fontName_, fontSize_ * contentScale, scaled(dimensions_, contentScale),
                                  hAlignment_, vAlignment_, lineBreakMode_, reusable);
    }
    if (!drawn) return false;
    // Tags the texture with the device class and scale from textResolutionType.
    drawn->setResolutionType(textResolutionType(contentScale));
    // The same texture object is already set, so only the blend function is refreshed.
    if (drawn.get() == reusable) {
        updateBlendFunc();  // as setting a new texture would
    } else {
        setTexture(drawn);
    }
    // The rectangle covers the whole drawn texture from its origin.
    setTextureRect({{0, 0}, drawn->contentSize()});
    return true;
}
