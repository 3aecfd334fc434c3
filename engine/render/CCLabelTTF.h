#pragma once
// CCLabelTTF: a sprite showing its string drawn with a system font (or a font
// file registered on first use). Plain text is white and takes its colour from
// the sprite colour; with a shadow or a stroke it is drawn in its fill colour.
// The texture is drawn again only when a setting really changes.

#include <string>

#include "engine/core/ccTypes.h"
#include "engine/render/CCLabelProtocol.h"
#include "engine/render/CCSprite.h"

class CCFontDefinition;

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    static CCLabelTTF* labelWithString(const std::string& string, CCFontDefinition* definition);
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize);
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, TextAlignment hAlignment);
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment);
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, TextAlignment hAlignment, LineBreakMode lineBreakMode);
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment,
                                       LineBreakMode lineBreakMode);

    const char* className() const override { return "CCLabelTTF"; }
    // "<CCLabelTTF = 0x.. | FontSize = 12.0>"
    std::string description() const override;

    // An empty label in "Helvetica" at 12 points.
    bool init() override;
    // Sized to the text, left and top aligned, word wrap. A font the platform
    // does not know leaves the label without texture; the initialiser still succeeds.
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        TextAlignment hAlignment);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        TextAlignment hAlignment, VerticalTextAlignment vAlignment);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        TextAlignment hAlignment, LineBreakMode lineBreakMode);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        TextAlignment hAlignment, VerticalTextAlignment vAlignment, LineBreakMode lineBreakMode);
    // Fails for no definition.
    bool initWithString(const std::string& string, CCFontDefinition* definition);

    // Older forms, with the box before the font. The old alignment: and
    // hAlignment: spellings are the same calls.
    [[deprecated("use labelWithString(string, fontName, fontSize, dimensions, ...)")]]
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                                       const std::string& fontName, double fontSize) {
        return labelWithString(string, fontName, fontSize, dimensions, hAlignment);
    }
    [[deprecated("use labelWithString(string, fontName, fontSize, dimensions, ...)")]]
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                                       LineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
        return labelWithString(string, fontName, fontSize, dimensions, hAlignment, lineBreakMode);
    }
    [[deprecated("use labelWithString(string, fontName, fontSize, dimensions, ...)")]]
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                                       VerticalTextAlignment vAlignment, LineBreakMode lineBreakMode,
                                       const std::string& fontName, double fontSize) {
        return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, lineBreakMode);
    }
    [[deprecated("use labelWithString(string, fontName, fontSize, dimensions, ...)")]]
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                                       VerticalTextAlignment vAlignment, const std::string& fontName, double fontSize) {
        return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    }
    [[deprecated("use initWithString(string, fontName, fontSize, dimensions, ...)")]]
    bool initWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                        const std::string& fontName, double fontSize) {
        return initWithString(string, fontName, fontSize, dimensions, hAlignment);
    }
    [[deprecated("use initWithString(string, fontName, fontSize, dimensions, ...)")]]
    bool initWithString(const std::string& string, CGSize dimensions, TextAlignment hAlignment,
                        LineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
        return initWithString(string, fontName, fontSize, dimensions, hAlignment, lineBreakMode);
    }

    // Renders when the text differs from the current one; a label without text
    // has "", so a label made with "" has no texture.
    void setString(const std::string& string) override;
    std::string string() const override { return string_; }

    // A name ending in ".ttf" (any case) is a font file of the bundle: it is
    // registered and its name without the extension returned. Other names,
    // and files that are not found or lie outside the bundle, come back unchanged.
    static std::string getFontName(const std::string& fontName);
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float fontSize() const { return static_cast<float>(fontSize_); }
    void setDimensions(CGSize dimensions);
    CGSize dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment horizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment verticalAlignment() const { return vAlignment_; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }

    // Shadow, stroke and fill: several may be changed with the update flag off
    // and the text drawn once at the end.
    void enableShadowWithOffset(CGSize offset, float opacity, float blur, bool updateImage);
    void disableShadowAndUpdateImage(bool updateImage);
    void enableStrokeWithColor(ccColor3B color, float size, bool updateImage);
    void disableStrokeAndUpdateImage(bool updateImage);
    void setFontFillColor(ccColor3B color, bool updateImage);

    // The label's settings as a new autoreleased definition; adjusted for the
    // resolution, sizes, offsets and the box are in pixels.
    CCFontDefinition* prepareFontDefinitionAndAdjustForResolution(bool adjustForResolution) const;
    CCFontDefinition* getFontDefinition() const { return prepareFontDefinitionAndAdjustForResolution(false); }
    // Takes every setting from the definition and draws the text again.
    void setFontDefinition(CCFontDefinition* definition);

    // Draws the text into a new texture and shows it; false (and the previous
    // texture kept) when the text cannot be drawn.
    bool updateTexture();

private:
    void applyFontDefinition(const CCFontDefinition& definition);
    void updateTextureIfHasString();

    CGSize dimensions_{};
    TextAlignment hAlignment_ = kCCTextAlignmentLeft;
    VerticalTextAlignment vAlignment_ = kCCVerticalTextAlignmentTop;
    std::string fontName_;
    double fontSize_ = 0;
    LineBreakMode lineBreakMode_ = kCCLineBreakModeWordWrap;
    std::string string_;
    bool hasString_ = false;
    bool shadowEnabled_ = false;
    bool strokeEnabled_ = false;
    CGSize shadowOffset_{};
    float shadowOpacity_ = 0;
    float shadowBlur_ = 0;
    ccColor3B strokeColor_{0, 0, 0};
    float strokeSize_ = 0;
    ccColor3B textFillColor_{0, 0, 0};
};
