// Text layout rules on a font whose every character is 10 pixels wide.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Unicode.h"
#include "platform/linux/text/TextLayout.h"

namespace {

// Every character advances 10 with no kerning and every line is 20 high, so a line's width is 10
// per character and a layout's height is 20 per line; for example, "aaa " is 40 wide.
class FixedFont : public FontMetrics {
public:
    double advance(char32_t) const override { return 10; }
    double kerning(char32_t, char32_t) const override { return 0; }
    double ascent() const override { return 16; }
    double lineHeight() const override { return 20; }
};

// A box this large never forces a line break or drops a line, so only line feeds or the other
// dimension shape the result.
constexpr double kUnlimited = 1e9;

// Reads each placed glyph back as one byte, turning the ellipsis U+2026 into "~" so the expected
// strings stay ASCII; any other character is cast straight to char, so only ASCII text reads back
// as written.
std::string textOf(const TextLine& line) {
    std::u32string characters;
    for (const PlacedGlyph& glyph : line.glyphs) characters.push_back(glyph.character);
    std::string text;
    for (char32_t c : characters) text += c == 0x2026 ? std::string("~") : std::string(1, static_cast<char>(c));
    return text;
}

// Lays out the UTF-8 text with the fixed font in a box of width by height, and returns each line's
// characters, trailing spaces included.
std::vector<std::string> linesOf(const std::string& text, double width, TextLineBreak mode,
                                 double height = kUnlimited) {
    FixedFont font;
    TextLayout layout = layoutText(decodeUtf8(text), font, {width, height}, mode);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) lines.push_back(textOf(line));
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

// Traced with 10-wide characters: at width 65, "aaa bbb" would end at 70, so the line breaks after
// "aaa "; at width 70 it fits exactly. Width 50 holds five glyphs, and the ellipsis takes one of
// them, so tail truncation keeps four characters, head truncation keeps the last four, and middle
// truncation keeps two from each end. A 5-wide box holds no whole glyph, yet the ellipsis is still
// kept.
TEST(TextLayout, BreaksLinesAsTheModeSays) {
    struct Case {
        const char* name;
        std::string text;
        double width;
        TextLineBreak mode;
        Lines lines;
    };
    const Case cases[] = {
        {"words wrap after their spaces", "aaa bbb ccc", 65, TextLineBreak::WordWrap, {"aaa ", "bbb ", "ccc"}},
        {"a line may fill the width exactly", "aaa bbb ccc", 70, TextLineBreak::WordWrap, {"aaa bbb ", "ccc"}},
        {"spaces hang past the edge", "ab    cd", 20, TextLineBreak::WordWrap, {"ab    ", "cd"}},
        {"an over-long word breaks inside", "abcdefgh", 35, TextLineBreak::WordWrap, {"abc", "def", "gh"}},
        {"character wrap ignores words", "aaa bbb", 50, TextLineBreak::CharacterWrap, {"aaa b", "bb"}},
        {"a narrow box keeps one character a line", "abc", 1, TextLineBreak::CharacterWrap, {"a", "b", "c"}},
        {"line feeds, CR LF and CR break", "a\nb\r\nc\rd", kUnlimited, TextLineBreak::WordWrap, {"a", "b", "c", "d"}},
        {"an empty paragraph is an empty line", "a\n\nb", kUnlimited, TextLineBreak::WordWrap, {"a", "", "b"}},
        {"clipping keeps the line whole", "aaaaaa bbb", 20, TextLineBreak::Clip, {"aaaaaa bbb"}},
        {"clipping still breaks at line feeds", "aaa\nbbb", 20, TextLineBreak::Clip, {"aaa", "bbb"}},
        {"tail truncation", "abcdefghij", 50, TextLineBreak::TruncateTail, {"abcd~"}},
        {"head truncation", "abcdefghij", 50, TextLineBreak::TruncateHead, {"~ghij"}},
        {"middle truncation keeps both ends", "abcdefghij", 50, TextLineBreak::TruncateMiddle, {"ab~ij"}},
        {"text that fits is not truncated", "abcde", 50, TextLineBreak::TruncateTail, {"abcde"}},
        {"truncation works per paragraph", "abcdefg\nxy", 40, TextLineBreak::TruncateTail, {"abc~", "xy"}},
        {"a box narrower than the ellipsis keeps it alone", "abc", 5, TextLineBreak::TruncateTail, {"~"}},
        {"empty text has no lines", "", 100, TextLineBreak::WordWrap, {}},
    };
    // The case name goes into the failure message, so a mismatch shows which rule broke.
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.text, c.width, c.mode), c.lines) << c.name;
}

// Lines are 20 high: a height of 45 holds two lines, 80 holds all four, and 5 holds none, yet the
// first line is still kept.
TEST(TextLayout, KeepsTheLinesTheHeightHoldsButAlwaysTheFirst) {
    EXPECT_EQ(linesOf("a b c d", 10, TextLineBreak::WordWrap, 45), (Lines{"a ", "b "}));
    EXPECT_EQ(linesOf("a b c d", 10, TextLineBreak::WordWrap, 80), (Lines{"a ", "b ", "c ", "d"}));
    EXPECT_EQ(linesOf("a b c d", 10, TextLineBreak::WordWrap, 5), (Lines{"a "}));
}

TEST(TextLayout, SizeIsTheWidestLineWithoutTrailingSpacesByAllLines) {
    FixedFont font;
    TextLayout layout = layoutText(U"ab \nabcd  \nc", font, {kUnlimited, kUnlimited}, TextLineBreak::WordWrap);
    EXPECT_EQ(layout.size().width, 40);
    EXPECT_EQ(layout.size().height, 60);
    EXPECT_EQ(layout.lines[0].width, 20);
    EXPECT_EQ(layoutText(U"", font, {100, 100}, TextLineBreak::WordWrap).size().height, 0);
}

// "abc " counts as 30 wide without its trailing space, so in a width of 100 centring puts it at
// (100 - 30) / 2 = 35 and right alignment at 100 - 30 = 70. The third glyph starts after two
// advances, at x = 20.
TEST(TextLayout, PlacesLinesByAlignment) {
    FixedFont font;
    TextLayout layout = layoutText(U"abc ", font, {100, 100}, TextLineBreak::WordWrap);
    const TextLine& line = layout.lines[0];
    EXPECT_EQ(layout.lineOffset(line, 100, TextLineAlignment::Left), 0);
    EXPECT_EQ(layout.lineOffset(line, 100, TextLineAlignment::Center), 35);
    EXPECT_EQ(layout.lineOffset(line, 100, TextLineAlignment::Right), 70);
    EXPECT_EQ(line.glyphs[2].x, 20);
}
