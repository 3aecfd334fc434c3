/*
 * Builds a bitmap-font label as a sprite batch whose children are glyph sprites tagged by
 * character index. Setting text hides every glyph, then either lays the text out directly or goes
 * through updateLabel. updateLabel lays out the text as set, rebuilds it with the line feeds from
 * wrappedText, lays that out again, then shifts lines in alignLines. wrappedText and alignLines
 * work only from the positions createFontChars last gave the sprites, found through
 * glyphSpritesByTag, so they must run after a layout of string_. Colour and opacity are kept as
 * real and displayed values and passed down to the glyphs, and new sprites copy them when made.
 */
#include "engine/render/CCLabelBMFont.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCContentScale.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Unicode.h"

namespace {

// The character before the first of a text, for kerning.
constexpr char16_t kNoPreviousCharacter = 0xFFFF;

// Only space and tab count as blanks; line feeds are handled by the wrapping code itself.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Strips spaces and tabs at both ends, never line feeds: two spaces, ab and a tab become ab, and a
// text of blanks only becomes empty.
std::u16string trimmedOfBlanks(const std::u16string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Edges are in points and treat the glyph's position as its centre, as createFontChars places it;
// a glyph 20 wide at x 50 spans 40 to 60.
double leftEdge(const CCSprite* glyph) { return glyph->position().x - glyph->contentSize().width / 2; }
double rightEdge(const CCSprite* glyph) { return glyph->position().x + glyph->contentSize().width / 2; }

// Calls visit for each child taken as a sprite; a node without a children array visits nothing.
template <class Visit>
void forEachSpriteChild(const CCNode* node, Visit visit) {
    if (!node->children()) return;
    for (CCSprite* sprite : node->children()->objectsAs<CCSprite>()) visit(sprite);
}

}  // namespace

void CCLabelBMFont::purgeCachedData() { purgeCachedFNTConfigurations(); }

// Each factory builds through createAutoreleased with the matching initWithString as its init
// step.
CCLabelBMFont* CCLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile) {
    return createAutoreleased<CCLabelBMFont>([&](CCLabelBMFont* l) { return l->initWithString(string, fntFile); });
}

CCLabelBMFont* CCLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile, float width,
                                              TextAlignment alignment) {
    return createAutoreleased<CCLabelBMFont>(
        [&](CCLabelBMFont* l) { return l->initWithString(string, fntFile, width, alignment); });
}

CCLabelBMFont* CCLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile, float width,
                                              TextAlignment alignment, CGPoint imageOffset) {
    return createAutoreleased<CCLabelBMFont>(
        [&](CCLabelBMFont* l) { return l->initWithString(string, fntFile, width, alignment, imageOffset); });
}

CCLabelBMFont::CCLabelBMFont() = default;
CCLabelBMFont::~CCLabelBMFont() = default;

// Empty text and empty font name take the empty-texture branch of the full initializer; width -1
// turns wrapping off.
bool CCLabelBMFont::init() { return initWithString({}, {}, -1, kCCTextAlignmentLeft, CGPointZero); }

bool CCLabelBMFont::initWithString(const std::string& string, const std::string& fntFile) {
    return initWithString(string, fntFile, -1, kCCTextAlignmentLeft, CGPointZero);
}

bool CCLabelBMFont::initWithString(const std::string& string, const std::string& fntFile, float width,
                                   TextAlignment alignment) {
    return initWithString(string, fntFile, width, alignment, CGPointZero);
}

// A named font is loaded before any field changes, so a failed load returns false with the label
// untouched. The batch's capacity is the text's UTF-16 length capped at
// kCCTextureAtlasMaxCapacity. Fields are set before setText because updateLabel reads width_,
// alignment_ and imageOffset_, and new glyph sprites copy the colour, opacity and
// opacityModifyRGB_ set here.
bool CCLabelBMFont::initWithString(const std::string& string, const std::string& fntFile, float width,
                                   TextAlignment alignment, CGPoint imageOffset) {
    Ref<CCTexture2D> texture;
    if (!fntFile.empty()) {
        CCBMFontConfiguration* configuration = loadCachedFNTConfiguration(fntFile);
        if (!configuration) return false;
        configuration_ = configuration;
        fntFile_ = fntFile;
        texture = CCTextureCache::sharedTextureCache()->addImage(configuration->atlasName());
    } else {
        texture = newObject<CCTexture2D>();
    }
    std::u16string text = utf16FromUtf8(string);
    // Longer texts make the batch grow until it cannot, then stop placing glyphs.
    const uint64_t capacity = std::min<uint64_t>(text.size(), kCCTextureAtlasMaxCapacity);
    if (!CCSpriteBatchNode::initWithTexture(texture.get(), capacity)) return false;

    width_ = width;
    alignment_ = alignment;
    realOpacity_ = displayedOpacity_ = 255;
    realColor_ = displayedColor_ = ccWHITE;
    cascadeOpacityEnabled_ = cascadeColorEnabled_ = true;
    setContentSize(CGSizeZero);
    // Glyphs get premultiplied-alpha colour handling exactly when the font's texture has
    // premultiplied alpha.
    opacityModifyRGB_ = texture && texture->hasPremultipliedAlpha();
    // The overridden setAnchorPoint lays glyphs out again only when the point changes; string_
    // still holds the earlier text here.
    setAnchorPoint(CGPointMake(0.5, 0.5));
    imageOffset_ = imageOffset;
    // Passing true routes through updateLabel, so the text is stored as initialString_, then
    // wrapped and aligned.
    setText(std::move(text), true);
    return true;
}

// Text.

std::string CCLabelBMFont::string() const { return utf8FromUtf16(string_); }

void CCLabelBMFont::setString(const std::string& string, bool updateLabel) {
    setText(utf16FromUtf8(string), updateLabel);
}

// Hides every sprite child first, so glyphs beyond the new text or for characters without a glyph
// stay hidden; createFontChars shows again only those it places.
void CCLabelBMFont::setText(std::u16string text, bool updateLabel) {
    forEachSpriteChild(this, [](CCSprite* glyph) { glyph->setVisible(false); });
    if (updateLabel) {
        // updateLabel lays the new text out itself.
        initialString_ = std::move(text);
        this->updateLabel();
    } else {
        string_ = std::move(text);
        createFontChars();
    }
}

// With no configuration, as on a label made without a font, every pair gives 0. For a text's first
// character the pair starts with kNoPreviousCharacter.
int32_t CCLabelBMFont::kerningAmountForFirst(char16_t first, char16_t second) const {
    return configuration_ ? configuration_->kerningAmount(first, second) : 0;
}

// Index i of the result lines up with string_[i]. Sprites whose tags are negative, or at or past
// the text's length from a longer earlier text, are left out.
std::vector<CCSprite*> CCLabelBMFont::glyphSpritesByTag() const {
    std::vector<CCSprite*> glyphs(string_.size(), nullptr);
    forEachSpriteChild(this, [&](CCSprite* sprite) {
        const int64_t tag = sprite->tag();
        // The first child of a tag, as a look-up by tag finds it.
        if (tag >= 0 && static_cast<uint64_t>(tag) < glyphs.size() && !glyphs[tag]) glyphs[tag] = sprite;
    });
    return glyphs;
}

// A sprite from an earlier layout is shown again and returned as is, and the caller sets its
// texture rectangle. A new sprite is added with tag and z-order equal to the index. It takes the
// label's current opacityModifyRGB_, colour and opacity because cascades already sent to the other
// children did not reach it.
CCSprite* CCLabelBMFont::glyphSprite(CCSprite* existing, uint64_t index, CGRect rect) {
    if (existing) {
        existing->setVisible(true);
        return existing;
    }
    const Ref<CCSprite> glyph = newObject<CCSprite>([&](CCSprite* s) { return s->initWithTexture(texture(), rect); });
    const auto order = static_cast<int64_t>(index);
    addChild(glyph.get(), order, order);
    // If addChild leaves the sprite without this parent, the batch took no more; the null return
    // ends the loop in createFontChars.
    if (glyph->parent() != this) return nullptr;
    glyph->setOpacityModifyRGB(opacityModifyRGB_);
    glyph->updateDisplayedColor(displayedColor_);
    glyph->updateDisplayedOpacity(displayedOpacity_);
    return glyph.get();
}

// Works in the font's pixels. The pen starts at the left of the top line and moves right by each
// glyph's advance plus kerning, and each glyph is placed at its centre divided by the content
// scale to give points. Characters without a definition take no room and do not become the
// previous character, so kerning pairs the glyphs on either side of them.
void CCLabelBMFont::createFontChars() {
    // An empty text places nothing: the glyphs setText hid stay hidden and the content size is not
    // changed.
    if (string_.empty()) return;
    const double scale = globalContentScaleFactor();
    const int64_t lineHeight = configuration_ ? configuration_->commonHeight() : 0;
    // A line feed at the very end starts no line of its own.
    const int64_t lines = 1 + std::count(string_.begin(), string_.end() - 1, u'\n');
    const int64_t totalHeight = lineHeight * lines;
    int64_t penX = 0;
    // Y grows upward, so the first line sits highest: with line height 32 and two lines, penY is
    // 32 on the first line and 0 on the second.
    int64_t penY = totalHeight - lineHeight;
    int64_t longestLine = 0;
    char16_t previous = kNoPreviousCharacter;
    const BMFontDef* lastPlaced = nullptr;

    const std::vector<CCSprite*> glyphs = glyphSpritesByTag();
    for (uint64_t i = 0; i < string_.size(); ++i) {
        const char16_t c = string_[i];
        if (c == u'\n') {
            // Kerning carries across the line feed: the previous character stays.
            penX = 0;
            penY -= lineHeight;
            continue;
        }
        const BMFontDef* def = configuration_ ? configuration_->fontDefForCharacter(c) : nullptr;
        // With no font or no glyph for the character there is no sprite and no advance.
        if (!def) continue;
        const int32_t kerning = kerningAmountForFirst(previous, c);
        CGRect rect = CCRectPixelsToPoints(def->rect);
        rect.origin.x += imageOffset_.x;
        rect.origin.y += imageOffset_.y;
        // glyphs[i] is the sprite an earlier layout made for this index, reused whatever character
        // it showed then.
        CCSprite* glyph = glyphSprite(glyphs[i], i, rect);
        // Once the batch refuses a sprite the rest of the text is not placed, and the size below
        // covers only what was.
        if (!glyph) break;
        // Needed for reused sprites, whose rectangle may still be another character's.
        glyph->setTextureRect(rect, false, rect.size);
        // Example at scale 2: penX 10, xOffset 2, kerning -1 and a glyph 20 pixels wide give (11 +
        // 10) / 2 = 10.5 points. For y, penY 32, line height 32, yOffset 4 and height 24 give (32
        // + 28 - 12) / 2 = 24 points.
        const double x = (static_cast<double>(penX + def->xOffset + kerning) + def->rect.size.width * 0.5) / scale;
        const double y =
            (static_cast<double>(penY + (lineHeight - def->yOffset)) - def->rect.size.height * 0.5) / scale;
        glyph->setPosition(CGPointMake(x, y));
        penX += def->xAdvance + kerning;
        // The widest pen position over all lines, in pixels.
        longestLine = std::max(longestLine, penX);
        previous = c;
        lastPlaced = def;
    }

    // Size is in pixels and converted to points below. Example of the widening: longest pen 100,
    // last glyph advance 10 and width 14 give a width of 104.
    CGSize size = CGSizeMake(static_cast<double>(longestLine), static_cast<double>(totalHeight));
    // A last glyph wider than its advance reaches beyond the pen.
    if (lastPlaced && lastPlaced->xAdvance < lastPlaced->rect.size.width)
        size.width = static_cast<double>(longestLine - lastPlaced->xAdvance) + lastPlaced->rect.size.width;
    setContentSize(CCSizePixelsToPoints(size));
}

// Wrapping and alignment.

void CCLabelBMFont::updateLabel() {
    // The text as set is laid out first because wrappedText measures the glyphs of that layout.
    // The wrapped result is then laid out again, and alignLines shifts the glyphs of this final
    // layout, so it must come last. A width of 0 or less skips wrapping, and left alignment keeps
    // positions as laid out.
    setText(initialString_, false);
    if (width_ > 0) setText(wrappedText(), false);
    if (alignment_ != kCCTextAlignmentLeft) alignLines();
}

std::u16string CCLabelBMFont::wrappedText() const {
    // Walks the characters; a word that would end beyond the width from the
    // start of its line begins a new line, and a word wider than the width
    // gets a line break for every glyph that still ends beyond it.
    const std::vector<CCSprite*> glyphs = glyphSpritesByTag();
    // result collects finished text; word holds the characters since the last blank or line feed.
    // Glyph positions and width_ are compared in points.
    std::u16string result, word;
    // lineStart is the left edge of the first glyph on the current output line, and wordStart that
    // of the current word's first glyph; both stay empty until a visible glyph is seen.
    std::optional<double> lineStart, wordStart;
    for (uint64_t i = 0; i < string_.size(); ++i) {
        const char16_t c = string_[i];
        // Hidden sprites and characters without one count as absent and never trigger a break.
        const CCSprite* glyph = glyphs[i] && glyphs[i]->visible() ? glyphs[i] : nullptr;
        double glyphLineStart = 0;
        if (glyph) {
            if (!wordStart) wordStart = leftEdge(glyph);
            // After a break lineStart is empty, so the new line is measured from where the
            // breaking word starts.
            if (!lineStart) lineStart = wordStart;
            glyphLineStart = *lineStart;
        }
        if (c == u'\n') {
            result += trimmedOfBlanks(word);
            result += c;
            word.clear();
            wordStart.reset();
            lineStart.reset();
        } else if (isBlank(c)) {
            word += c;
            result += word;
            word.clear();
            wordStart.reset();
        } else {
            word += c;
            // Example: width 100 and text hello world with the glyphs of world from 60 to 110
            // points. At d the right edge 110 exceeds 100, so hello and its space is trimmed to
            // hello and a line feed is added; world is appended later, giving hello, line feed,
            // world.
            if (glyph && rightEdge(glyph) - glyphLineStart > width_) {
                result = trimmedOfBlanks(result);
                result += u'\n';
                lineStart.reset();
            }
        }
    }
    // The last word has no blank after it and is added untrimmed.
    result += word;
    return result;
}

// Shifts each line's glyphs so its right edge sits at the content width (right) or its middle at
// half the content width (centre). A line is measured from x 0 to the right edge of its last
// visible glyph. Lines are the spans between line feeds of string_, and a line without visible
// glyphs is left as is.
void CCLabelBMFont::alignLines() {
    const std::vector<CCSprite*> glyphs = glyphSpritesByTag();
    auto visibleGlyph = [&](uint64_t index) {
        return glyphs[index] && glyphs[index]->visible() ? glyphs[index] : nullptr;
    };
    const double contentWidth = contentSize_.width;
    uint64_t lineBegin = 0;
    // The <= lets a line after a final line feed be visited; its empty span finds no glyph and the
    // loop ends at the break below.
    while (lineBegin <= string_.size()) {
        // find returns npos on the last line, which min turns into the text's length.
        const uint64_t lineEnd = std::min<uint64_t>(string_.find(u'\n', lineBegin), string_.size());
        // The line ends at its last glyph, wherever characters without one follow it.
        const CCSprite* last = nullptr;
        for (uint64_t i = lineEnd; i > lineBegin && !last; --i) last = visibleGlyph(i - 1);
        if (last) {
            // Truncated to whole points. Example: content width 100 and a right edge of 61.7 give
            // 61, so right alignment shifts by 39 and centring by 50 - 30 = 20, the halving being
            // integer division.
            const auto lineWidth = static_cast<int64_t>(rightEdge(last));
            double shift = 0;
            if (alignment_ == kCCTextAlignmentRight) {
                shift = contentWidth - static_cast<double>(lineWidth);
            } else if (alignment_ == kCCTextAlignmentCenter) {
                shift = contentWidth * 0.5 - static_cast<double>(lineWidth / 2);
            }
            if (shift != 0) {
                for (uint64_t i = lineBegin; i < lineEnd; ++i) {
                    if (CCSprite* glyph = visibleGlyph(i)) {
                        glyph->setPosition(CGPointMake(glyph->position().x + shift, glyph->position().y));
                    }
                }
            }
        }
        if (lineEnd == string_.size()) break;
        lineBegin = lineEnd + 1;
    }
}

// Settings.

void CCLabelBMFont::setAnchorPoint(CGPoint anchorPoint) {
    // An unchanged point skips the relayout. A changed one places the displayed text string_
    // again, which undoes any shift alignLines made.
    if (anchorPoint == anchorPoint_) return;
    CCNode::setAnchorPoint(anchorPoint);
    createFontChars();
}

// Always runs updateLabel, even when the width is unchanged; setAlignment does the same.
void CCLabelBMFont::setWidth(float width) {
    width_ = width;
    updateLabel();
}

void CCLabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    updateLabel();
}

// A failed load returns before any field changes. The displayed text is then laid out with the new
// font's metrics, without wrapping again or aligning.
void CCLabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == fntFile_) return;
    CCBMFontConfiguration* configuration = loadCachedFNTConfiguration(fntFile);
    if (!configuration) return;
    fntFile_ = fntFile;
    configuration_ = configuration;
    setTexture(CCTextureCache::sharedTextureCache()->addImage(configuration->atlasName()));
    createFontChars();
}

// Colour and opacity.

void CCLabelBMFont::setColor(const ccColor3B& color) {
    // The displayed colour equals the real one until updateDisplayedColor folds in the parent's.
    displayedColor_ = realColor_ = color;
    if (cascadeColorEnabled_) updateDisplayedColor(cascadedParentColor(parent_));
}

// Combines the real colour with the parent's through modulatedColor and hands the result down to
// the children, the glyph sprites.
void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
    displayedColor_ = modulatedColor(realColor_, parentColor);
    cascadeColorToChildren(this, displayedColor_);
}

// Same scheme as setColor, for opacity.
void CCLabelBMFont::setOpacity(uint8_t opacity) {
    displayedOpacity_ = realOpacity_ = opacity;
    if (cascadeOpacityEnabled_) updateDisplayedOpacity(cascadedParentOpacity(parent_));
}

void CCLabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = modulatedComponent(realOpacity_, parentOpacity);
    cascadeOpacityToChildren(this, displayedOpacity_);
}

// The flag is also what glyphSprite gives to sprites made later.
void CCLabelBMFont::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    forEachSpriteChild(this, [modify](CCSprite* glyph) { glyph->setOpacityModifyRGB(modify); });
}
