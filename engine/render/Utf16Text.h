#pragma once
// Text as UTF-16 code units, for labels that index their characters by unit
// (one glyph and one child tag per unit). Characters beyond U+FFFF take two units.

#include <string>
#include <string_view>

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);
