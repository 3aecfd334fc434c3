/*
 * A plain settings object: each setter stores its value and the matching getter returns it. Shadow
 * and stroke settings are grouped in two small structs held by value.
 */
#pragma once
// The settings of text drawn with a shadow, a stroke or a fill colour: what a
// label hands the text renderer, in pixels when made for rendering.

#include <cstdint>
#include <string>

#include "engine/core/ccTypes.h"
#include "engine/render/CCLabelProtocol.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

// Shadow settings. Shadow is off and every size is zero until set.
struct ccFontShadow {
    bool m_shadowEnabled = false;
    CGSize m_shadowOffset{};
    float m_shadowBlur = 0;
    float m_shadowOpacity = 0;  // carried, never read
};

// Stroke settings. The colour defaults to black and the size to zero.
struct ccFontStroke {
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor{0, 0, 0};
    float m_strokeSize = 0;
};

class CCFontDefinition : public Object {
public:
    const char* className() const override { return "CCFontDefinition"; }

    // No name, size 0, left, top, word wrap, no box, black fill, no shadow or stroke.
    bool init() override;
    // Takes the name and size as given, with no check, so a negative size is kept.
    bool initWithFontName(const std::string& fontName, int32_t fontSize);

    void enableShadow(bool enabled) { shadow_.m_shadowEnabled = enabled; }
    bool shadowEnabled() const { return shadow_.m_shadowEnabled; }
    void setShadowOffset(CGSize offset) { shadow_.m_shadowOffset = offset; }
    CGSize shadowOffset() const { return shadow_.m_shadowOffset; }
    // Blur is stored as a float, so 0.1 set here reads back as about 0.10000000149; compare the
    // getter's result with care.
    void setShadowBlur(double blur) { shadow_.m_shadowBlur = static_cast<float>(blur); }
    double shadowBlur() const { return shadow_.m_shadowBlur; }

    void enableStroke(bool enabled) { stroke_.m_strokeEnabled = enabled; }
    bool strokeEnabled() const { return stroke_.m_strokeEnabled; }
    // Narrowed to float in the same way as the blur.
    void setStrokeSize(double size) { stroke_.m_strokeSize = static_cast<float>(size); }
    double strokeSize() const { return stroke_.m_strokeSize; }
    void setStrokeColor(ccColor3B color) { stroke_.m_strokeColor = color; }
    ccColor3B strokeColor() const { return stroke_.m_strokeColor; }

    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& fontName) { fontName_ = fontName; }
    int32_t fontSize() const { return fontSize_; }
    void setFontSize(int32_t fontSize) { fontSize_ = fontSize; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    VerticalTextAlignment vertAlignment() const { return vertAlignment_; }
    void setVertAlignment(VerticalTextAlignment alignment) { vertAlignment_ = alignment; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
    // A zero size, the default, means the text has no box.
    CGSize dimensions() const { return dimensions_; }
    void setDimensions(CGSize dimensions) { dimensions_ = dimensions; }
    ccColor3B fontFillColor() const { return fontFillColor_; }
    void setFontFillColor(ccColor3B color) { fontFillColor_ = color; }

private:
    std::string fontName_;
    int32_t fontSize_ = 0;
    ccFontShadow shadow_;
    ccFontStroke stroke_;
    TextAlignment alignment_ = kCCTextAlignmentLeft;
    VerticalTextAlignment vertAlignment_ = kCCVerticalTextAlignmentTop;
    // Word wrap, top alignment and left alignment are the starting values for a fresh definition.
    LineBreakMode lineBreakMode_ = kCCLineBreakModeWordWrap;
    CGSize dimensions_{};
    // Black fill by default.
    ccColor3B fontFillColor_{0, 0, 0};
};
