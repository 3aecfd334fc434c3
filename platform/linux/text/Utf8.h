#pragma once
// UTF-8 to code points for text layout. Bytes that do not form a valid
// sequence (truncated, overlong, surrogates, beyond U+10FFFF) each become
// U+FFFD, so any input lays out.

#include <string>
#include <string_view>

std::u32string decodeUtf8(std::string_view text);
