#pragma once
// CCLabelBMFont: a string drawn with a bitmap font, one glyph sprite per
// character cut from the font's atlas image, all drawn in one call by the
// sprite batch node it is. Glyphs are placed by the metrics and kerning of the
// font's configuration, in lines at the font's line height; the label can wrap
// words at a maximum width and align its lines left, centre or right, and it
// passes its colour and opacity on to its glyphs.
//
// Characters are counted in UTF-16 units: the glyph sprite of the character at
// index i has tag and z-order i. Characters without a glyph (line feeds,
// characters the font lacks) have no sprite and take no room. Sprites are made
// on first need and reused by index; a shorter text hides the rest.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCRGBAProtocol.h"
#include "engine/render/CCLabelProtocol.h"
#include "engine/render/CCSpriteBatchNode.h"

class CCBMFontConfiguration;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    // Empties the shared cache of font configurations.
    static void purgeCachedData();
    static CCLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile);
    static CCLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile, float width,
                                          TextAlignment alignment);
    static CCLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile, float width,
                                          TextAlignment alignment, CGPoint imageOffset);

    CCLabelBMFont();
    ~CCLabelBMFont() override;
    const char* className() const override { return "CCLabelBMFont"; }

    // No text and no font: an empty texture.
    bool init() override;
    // No wrapping (width -1), left aligned.
    bool initWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, const std::string& fntFile, float width, TextAlignment alignment);
    // Fails when the description cannot be read. An empty file name gives a
    // label on an empty texture. A width of 0 or below does not wrap; the image
    // offset (points) moves every glyph's rectangle in the atlas.
    bool initWithString(const std::string& string, const std::string& fntFile, float width, TextAlignment alignment,
                        CGPoint imageOffset);

    // Lays the text as set out again, wraps it at the width and aligns its lines.
    void updateLabel();
    // The font's kerning of the pair in pixels, 0 when none.
    int32_t kerningAmountForFirst(char16_t first, char16_t second) const;
    // Places a visible glyph sprite for every character of the displayed text
    // and sizes the label to the text.
    void createFontChars();

    // The displayed text: the text as set, with the line feeds wrapping inserted.
    std::string string() const override;
    void setString(const std::string& string) override { setString(string, true); }
    void setCString(const char* string) { setString(string ? std::string(string) : std::string()); }
    // With the update flag the text as set is replaced and the label updated;
    // without it only the displayed text is replaced and laid out.
    void setString(const std::string& string, bool updateLabel);

    uint8_t opacity() const override { return realOpacity_; }
    uint8_t displayedOpacity() const override { return displayedOpacity_; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    ccColor3B color() const override { return realColor_; }
    ccColor3B displayedColor() const override { return displayedColor_; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return cascadeColorEnabled_; }
    void setCascadeColorEnabled(bool enabled) override { cascadeColorEnabled_ = enabled; }
    bool isCascadeOpacityEnabled() const override { return cascadeOpacityEnabled_; }
    void setCascadeOpacityEnabled(bool enabled) override { cascadeOpacityEnabled_ = enabled; }
    void setOpacityModifyRGB(bool modify);
    bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Places the glyphs again (without wrapping and alignment) when the point differs.
    void setAnchorPoint(CGPoint anchorPoint) override;
    void setWidth(float width);
    void setAlignment(TextAlignment alignment);
    TextAlignment alignment() const { return alignment_; }
    // Switches to another font when the name differs; a description that
    // cannot be read leaves the current font in place.
    void setFntFile(const std::string& fntFile);
    const std::string& fntFile() const { return fntFile_; }

private:
    void setText(std::u16string text, bool updateLabel);
    // The child with tag i for every index i of the displayed text (null where none).
    std::vector<CCSprite*> glyphSpritesByTag() const;
    // Null when the batch has no room for another sprite.
    CCSprite* glyphSprite(CCSprite* existing, uint64_t index, CGRect rect);
    std::u16string wrappedText() const;
    void alignLines();

    Ref<CCBMFontConfiguration> configuration_;
    std::string fntFile_;
    float width_ = -1;
    TextAlignment alignment_ = kCCTextAlignmentLeft;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    ccColor3B displayedColor_ = ccWHITE;
    ccColor3B realColor_ = ccWHITE;
    bool cascadeOpacityEnabled_ = true;
    bool cascadeColorEnabled_ = true;
    bool opacityModifyRGB_ = false;
    CGPoint imageOffset_;
    std::u16string string_;
    std::u16string initialString_;
};
