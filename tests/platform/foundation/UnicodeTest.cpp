// UTF-8 and UTF-16 conversion: well-formed text round-trips, every kind of
// ill-formed sequence is refused or replaced by U+FFFD, never decoded to
// another character.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Unicode.h"

namespace {

constexpr char32_t R = kReplacementCharacter;

struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
    bool wellFormed = false;
};

const Case kCases[] = {
    {"ascii", "a/z", U"a/z", true},
    {"two, three and four bytes", "\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80", {0xE9, 0x2026, 0x1F600}, true},
    {"the edges of the ranges", "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
     {0x80, 0xD7FF, 0xE000, 0xFFFD, 0x10FFFF}, true},
    {"overlong slash in two bytes", "\xC0\xAF", {R, R}},
    {"overlong slash in three bytes", "\xE0\x80\xAF", {R, R, R}},
    {"overlong slash in four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"overlong nul", "\xC0\x80", {R, R}},
    {"high surrogate", "\xED\xA0\x80", {R, R, R}},
    {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"lead bytes that never start a sequence", "\xF5\x80\xFF", {R, R, R}},
    {"stray continuation bytes", "a\x80\xBF" "b", {U'a', R, R, U'b'}},
    {"two-byte sequence cut short", "\xC3", {R}},
    {"three-byte sequence cut short, then text", "\xE2\x82z", {R, U'z'}},
    {"four-byte sequence cut short by a new one", "\xF0\x9F\x98\xC3\xA9", {R, 0xE9}},
};

}  // namespace

TEST(Unicode, DecodesValidTextAndReplacesEachBadByte) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80"), (std::u32string{U'a', 0xE9, 0x2026, 0x1F600}));
    EXPECT_EQ(decodeUtf8("\xC3"), std::u32string{0xFFFD});             // truncated
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
    EXPECT_EQ(decodeUtf8("\xFFz"), (std::u32string{0xFFFD, U'z'}));
}

// Each ill-formed part becomes one U+FFFD: the longest start of a sequence that
// could still have become well-formed, else a single byte.
TEST(Unicode, EveryFormAgreesOnEveryCase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.decoded);
        EXPECT_EQ(isValidUtf8(c.bytes), c.wellFormed);

        std::string encoded;
        for (char32_t code : c.decoded) appendUtf8(encoded, code);
        EXPECT_EQ(validUtf8(c.bytes), encoded);
        EXPECT_TRUE(isValidUtf8(encoded));
        if (c.wellFormed) {
            EXPECT_EQ(encoded, c.bytes);
        }

        const std::u16string units = utf16FromUtf8(c.bytes);
        EXPECT_EQ(utf8FromUtf16(units), encoded);
    }
}

TEST(Unicode, CharactersPastTheBasicPlaneTakeTwoUtf16Units) {
    EXPECT_EQ(utf16FromUtf8("a\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(utf8FromUtf16(std::u16string{0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF");
}

TEST(Unicode, UnpairedSurrogatesInUtf16BecomeTheReplacementCharacter) {
    struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {{0xD83D}, "\xEF\xBF\xBD"},                          // a high surrogate at the end
        {{0xDE00, u'x'}, "\xEF\xBF\xBDx"},                   // a low surrogate alone
        {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},      // a pair in the wrong order
        {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a high one, then a pair
    };
    for (const auto& c : cases) EXPECT_EQ(utf8FromUtf16(c.units), c.utf8);
}

TEST(Unicode, OnlyScalarValuesAreEncoded) {
    for (char32_t code : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string out;
        appendUtf8(out, code);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << static_cast<uint32_t>(code);
    }
    std::string nul;
    appendUtf8(nul, 0);
    EXPECT_EQ(nul, std::string(1, '\0'));
}
