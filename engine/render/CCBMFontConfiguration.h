#pragma once
// CCBMFontConfiguration: the glyph and kerning tables of a bitmap font, read
// from the text form of its .fnt description, and the process-wide cache that
// keeps one configuration per description name (as the caller spells it).
//
// The reader dispatches on each line's beginning and reads the values of a
// line in order, each the integer that starts the text after an "=" (the key
// names are not compared). A later definition of a glyph or a kerning pair
// replaces an earlier one for look-ups; every definition counts as a record.
//
// A description is refused with a log line, and no configuration made, when
// it cannot be read, when a value the reader uses is missing or not an integer
// in its field's range, when its line height is not positive, when it names no
// page image or one outside the description's folder, or when it holds more
// glyph or kerning records than the tables take.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

// One glyph: its character code, its rectangle in the atlas image, and how it
// is offset and how far the pen advances, all in pixels.
struct BMFontDef {
    uint16_t charID = 0;
    CGRect rect{};
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

// The most glyph and kerning definitions a description may hold.
inline constexpr uint64_t kBMFontMaxGlyphRecords = 65536;
inline constexpr uint64_t kBMFontMaxKerningRecords = 262144;

class CCBMFontConfiguration : public Object {
public:
    // Autoreleased; nothing when the description is refused.
    static CCBMFontConfiguration* configurationWithFNTFile(const std::string& fntFile);

    const char* className() const override { return "CCBMFontConfiguration"; }
    // "<CCBMFontConfiguration = 0x.. | Glphys:2 Kernings:1 | Image = fonts/title.png>"
    std::string description() const override;

    // Reads the description found for the name by the file lookup.
    bool initWithFNTfile(const std::string& fntFile);

    // The glyph of the character; null when the font has none.
    const BMFontDef* fontDefForCharacter(char16_t character) const;
    // The kerning of the pair in pixels; 0 when the font kerns it not.
    int32_t kerningAmount(char16_t first, char16_t second) const;
    // The description's folder joined with the page's image name.
    const std::string& atlasName() const { return atlasName_; }
    // The line height in pixels; 0 when the description has no common line.
    int64_t commonHeight() const { return commonHeight_; }

private:
    // Fills the tables; false (logged) when the description is refused.
    bool parseConfigFile(const std::string& fntFile);
    // Each answers the problem with the line, or null when it was taken.
    const char* parseLine(const std::string& fntFile, std::string_view line);
    const char* parseCommonArguments(std::string_view line);
    const char* parseImageFileName(std::string_view line, const std::string& fntFile);
    const char* parseCharacterDefinition(std::string_view line);
    const char* parseKerningEntry(std::string_view line);

    std::unordered_map<char16_t, BMFontDef> fontDefs_;
    std::unordered_map<uint32_t, int32_t> kernings_;
    uint64_t glyphRecords_ = 0;
    uint64_t kerningRecords_ = 0;
    std::string atlasName_;
    int64_t commonHeight_ = 0;
};

// The cached configuration of the description name, read on the first ask;
// nothing when the description is refused (then nothing is cached).
CCBMFontConfiguration* loadCachedFNTConfiguration(const std::string& fntFile);
// Empties the cache; labels keep the configurations they hold.
void purgeCachedFNTConfigurations();
