#pragma once
// Text into textures: a string drawn with a system font into a bitmap in
// memory and uploaded. Plain text becomes white with its coverage as alpha
// (AI88, two bytes a pixel), to be tinted by the sprite colour; text with a
// shadow or a stroke is drawn in its colours (RGBA8888).
//
// Every size here is in pixels. Each function answers a new texture the
// caller owns, or null when the font is unknown or the text cannot be drawn.
// Given a texture to reuse that nobody else sees, those that take one draw
// into it in place when the new text needs its pixel format and pixel size
// (a counter's next value), and answer it.

#include <string>

#include "engine/render/CCLabelProtocol.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class CCFontDefinition;
class CCTexture2D;
class SystemFont;

// With all the definition's settings: its box when both sides are set, else
// the text's own size; room for the stroke and on the shadow's side.
Ref<CCTexture2D> textureWithString(const std::string& text, const CCFontDefinition& definition,
                                   CCTexture2D* reusing = nullptr);

// Into a box, in a power-of-two texture whose content is the box.
Ref<CCTexture2D> textureWithString(const std::string& text, CGSize dimensions, TextAlignment hAlignment,
                                   VerticalTextAlignment vAlignment, LineBreakMode lineBreakMode,
                                   const SystemFont& font, CCTexture2D* reusing = nullptr);

// Sized to the text; the lines are centred among themselves.
Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CCTexture2D* reusing = nullptr);

// Into a box with word wrap.
Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment);

Ref<CCTexture2D> textureWithString(const std::string& text, const std::string& fontName, double fontSize,
                                   CGSize dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment,
                                   LineBreakMode lineBreakMode, CCTexture2D* reusing = nullptr);

// Older forms of the texture's string initialiser, with the box before the
// font; the text sits at the top of the box.
[[deprecated("use textureWithString(text, fontName, fontSize, dimensions, ...)")]]
inline Ref<CCTexture2D> textureWithString(const std::string& text, CGSize dimensions, TextAlignment hAlignment,
                                          LineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
    return textureWithString(text, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop,
                             lineBreakMode);
}
[[deprecated("use textureWithString(text, fontName, fontSize, dimensions, ...)")]]
inline Ref<CCTexture2D> textureWithString(const std::string& text, CGSize dimensions, TextAlignment hAlignment,
                                          const std::string& fontName, double fontSize) {
    return textureWithString(text, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}
