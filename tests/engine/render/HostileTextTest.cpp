// The same ill-formed UTF-8 fed to every path that reads or writes text:
// binary and XML property lists, bitmap-font labels and system-font drawing.
// Each path keeps the well-formed text and shows U+FFFD for each ill-formed
// part (or refuses the input), and none reads an overlong "/" as "/".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/render/CCLabelBMFont.h"
#include "engine/render/CCSprite.h"
#include "platform/foundation/PlistBinary.h"
#include "platform/foundation/PlistXml.h"
#include "platform/linux/text/SystemFont.h"
#include "platform/linux/text/TextDrawing.h"
#include "tests/engine/render/BMFontFixture.h"
#include "tests/support/HeadlessGL.h"

namespace {

// A string-literal macro, so it joins the neighbouring literals in the table below; the label test
// also searches for it to count the replacements a text should show.
#define FFFD "\xEF\xBF\xBD"

// misread is empty in the cases that are not drawn against a lax reading; only non-empty values
// are compared below.
struct HostileText {
    const char* name;
    std::string bytes;
    std::string shown;    // the text every path keeps
    std::string misread;  // what a lax decoder makes of it, where that differs in sight
};

// The expected texts fix how many replacements each case gives: a sequence cut short shows one,
// while each byte of an overlong form, a surrogate, a code past the range or a stray continuation
// shows its own.
const HostileText kHostileTexts[] = {
    {"overlong slash in two bytes", "a\xC0\xAF" "b", "a" FFFD FFFD "b", "a/b"},
    {"overlong slash in three bytes", "a\xE0\x80\xAF" "b", "a" FFFD FFFD FFFD "b", "a/b"},
    {"overlong nul", "a\xC0\x80" "b", "a" FFFD FFFD "b", ""},
    {"lone surrogate", "a\xED\xA0\x80" "b", "a" FFFD FFFD FFFD "b", ""},
    {"cut short at the end", "ab\xE2\x82", "ab" FFFD, ""},
    {"cut short before text", "a\xE2\x82" "b", "a" FFFD "b", ""},
    {"past U+10FFFF", "a\xF4\x90\x80\x80" "b", "a" FFFD FFFD FFFD FFFD "b", ""},
    {"stray continuation bytes", "a\x80\xBF" "b", "a" FFFD FFFD "b", ""},
};

using WritePlist = std::vector<uint8_t> (*)(const PlistValue&);
using ParsePlist = std::optional<PlistValue> (*)(const uint8_t*, std::size_t, std::string&);

// Writes a dictionary with the bytes as its key and its value, reads it back,
// and checks that both read as the text every path keeps.
void expectRoundTripShows(const HostileText& text, WritePlist write, ParsePlist parse) {
    // The bytes serve as both key and value, so one round trip checks how the writer handles keys
    // and string values; the lookup by the shown text proves the key was stored in its replaced
    // form.
    PlistDictionary dictionary;
    dictionary.set(text.bytes, PlistValue(text.bytes));
    std::string error;
    std::vector<uint8_t> written = write(PlistValue(std::move(dictionary)));
    std::optional<PlistValue> read = parse(written.data(), written.size(), error);
    ASSERT_TRUE(read && read->dictValue() && read->dictValue()->size() == 1) << error;
    EXPECT_EQ(read->dictValue()->keys()[0], text.shown);
    EXPECT_EQ(read->dictValue()->stringFor(text.shown), text.shown);
}

// A binary property list whose one object is a string marked ASCII holding the bytes.
std::vector<uint8_t> binaryPlistWithAsciiString(const std::string& bytes) {
    // The header is the format's eight magic bytes, so the object starts at offset 8. The string's
    // length is ORed into the marker byte, which holds only for texts shorter than 16 bytes, as
    // every hostile text here is.
    std::vector<uint8_t> file = {'b', 'p', 'l', 'i', 's', 't', '0', '0', static_cast<uint8_t>(0x50 | bytes.size())};
    file.insert(file.end(), bytes.begin(), bytes.end());
    // The offset table follows the string directly, and its position goes into the trailer's final
    // byte; a uint8_t is enough because the whole file stays under 256 bytes.
    const auto tableOffset = static_cast<uint8_t>(file.size());
    file.push_back(8);  // the offset of object 0
    const uint8_t trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, tableOffset};
    file.insert(file.end(), std::begin(trailer), std::end(trailer));
    return file;
}

// Draws into a 200 by 40 buffer of one coverage byte per pixel, left-aligned and clipped, so two
// texts compare equal only if they put the same marks in the same places.
std::vector<uint8_t> coverage(const SystemFont& font, const std::string& text) {
    constexpr int kWidth = 200, kHeight = 40;
    std::vector<uint8_t> pixels(kWidth * kHeight);
    drawTextCoverage(font, text, {{0, 0}, {kWidth, kHeight}}, TextLineAlignment::Left, TextLineBreak::Clip,
                     {pixels.data(), kWidth, kHeight});
    return pixels;
}

}  // namespace

TEST(HostileText, BinaryPropertyListsWriteAndReadTheReplacement) {
    for (const HostileText& text : kHostileTexts) {
        SCOPED_TRACE(text.name);
        expectRoundTripShows(text, writeBinaryPlist, parseBinaryPlist);

        std::string error;
        // Besides the round trip, a string marked ASCII in the file but holding high bytes must
        // also be read with the same replacements.
        std::vector<uint8_t> ascii = binaryPlistWithAsciiString(text.bytes);
        std::optional<PlistValue> marked = parseBinaryPlist(ascii.data(), ascii.size(), error);
        ASSERT_TRUE(marked && marked->stringValue()) << error;
        EXPECT_EQ(*marked->stringValue(), text.shown);
    }
}

TEST(HostileText, XmlPropertyListsWriteTheReplacementAndRefuseDocumentsThatHoldTheBytes) {
    for (const HostileText& text : kHostileTexts) {
        SCOPED_TRACE(text.name);
        expectRoundTripShows(text, writeXmlPlist, parseXmlPlist);

        // The writer replaced the bytes, but a document that already holds them raw inside a
        // string must be refused with a non-empty reason.
        const std::string document = "<plist version=\"1.0\"><string>" + text.bytes + "</string></plist>";
        std::string refusal;
        EXPECT_FALSE(parseXmlPlist(reinterpret_cast<const uint8_t*>(document.data()), document.size(), refusal));
        EXPECT_FALSE(refusal.empty());
    }
}

TEST(HostileText, SystemFontTextDrawsTheReplacement) {
    std::unique_ptr<SystemFont> font = SystemFont::named("Moire", 24);
    ASSERT_TRUE(font);
    for (const HostileText& text : kHostileTexts) {
        SCOPED_TRACE(text.name);
        const std::vector<uint8_t> drawn = coverage(*font, text.bytes);
        // Drawing the hostile bytes must match drawing the expected text exactly; where a lax
        // reading is given, such as a/b for the overlong slashes, the drawing must differ from it.
        EXPECT_EQ(drawn, coverage(*font, text.shown));
        if (!text.misread.empty()) {
            EXPECT_NE(drawn, coverage(*font, text.misread));
        }
        // Measuring is checked as well, so the size comes from the same decoding as the drawing.
        EXPECT_EQ(measureText(*font, text.bytes, {200, 40}, TextLineBreak::Clip),
                  measureText(*font, text.shown, {200, 40}, TextLineBreak::Clip));
    }
}

// A font of two glyphs: "/" in the left half of the atlas, U+FFFD in the right.
class HostileLabelTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // When no headless GL context is available the test is skipped, and the font files are not
        // written.
        if (IsSkipped()) return;
        // An all-white opaque atlas: its pixels do not matter here, because glyphs are told apart
        // by where their texture rectangle starts.
        writePNG("marks.png", 8, 4, std::vector<uint8_t>(8 * 4 * 4, 255));
        font_ = writeDocumentsFile(
            "marks.fnt",
            "info face=\"Marks\" size=4 unicode=1\n"
            "common lineHeight=6 base=5 scaleW=8 scaleH=4 pages=1\n"
            "page id=0 file=\"marks.png\"\n"
            "chars count=2\n"
            "char id=47 x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=0\n"
            "char id=65533 x=4 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=0\n");
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        HeadlessGLTest::TearDown();
    }

    std::string font_;
};

TEST_F(HostileLabelTest, BitmapFontLabelsShowTheReplacementGlyph) {
    for (const HostileText& text : kHostileTexts) {
        SCOPED_TRACE(text.name);
        CCLabelBMFont* label = CCLabelBMFont::labelWithString(text.bytes, font_);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), text.shown);
        int slashes = 0, replacements = 0;
        // The left-half glyph has its texture rectangle at x 0 and the replacement glyph at x 4;
        // hidden sprites are skipped.
        for (CCSprite* glyph : label->children()->objectsAs<CCSprite>()) {
            if (!glyph->visible()) continue;
            slashes += glyph->textureRect().origin.x == 0 ? 1 : 0;
            replacements += glyph->textureRect().origin.x == 4 ? 1 : 0;
        }
        // No hostile text may yield the slash glyph, the overlong forms included.
        EXPECT_EQ(slashes, 0);
        int shownReplacements = 0;
        // Counts the replacement sequences in the expected text; searching on from one byte past
        // each match cannot find the same three-byte sequence again. For "a" FFFD FFFD "b" it
        // counts two.
        for (std::size_t at = text.shown.find(FFFD); at != std::string::npos; at = text.shown.find(FFFD, at + 1)) {
            ++shownReplacements;
        }
        EXPECT_EQ(replacements, shownReplacements);
    }
}
