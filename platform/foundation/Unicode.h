#pragma once
// UTF-8 and UTF-16 text by one rule, for every codec of the system.
//
// Well-formed UTF-8 is the shortest encoding of a scalar value: U+0000 to
// U+10FFFF without the surrogates U+D800 to U+DFFF. Everything else is
// ill-formed: overlong forms (C0 AF and E0 80 AF for "/", C0 80 for U+0000),
// encoded surrogates (ED A0 80), values past U+10FFFF (F4 90 80 80), sequences
// cut short and stray continuation bytes. Ill-formed input is never decoded to
// another character: the decoders below replace each maximal ill-formed part
// (the longest start of a sequence that could still have become well-formed,
// else one byte) by U+FFFD, and isValidUtf8 lets a caller refuse it instead.
// UTF-16 units that are unpaired surrogates are replaced by U+FFFD the same way.

#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Code points of the text; ill-formed parts become U+FFFD.
std::u32string decodeUtf8(std::string_view bytes);

// The text as well-formed UTF-8: well-formed sequences are kept as they are,
// ill-formed parts become U+FFFD.
std::string validUtf8(std::string_view bytes);

// Appends the UTF-8 form of a scalar value; anything else appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 units of the text (characters past U+FFFF take two); ill-formed
// parts become U+FFFD.
std::u16string utf16FromUtf8(std::string_view bytes);

// UTF-8 of UTF-16 units; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view units);
