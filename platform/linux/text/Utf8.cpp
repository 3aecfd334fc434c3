/*
 * Decodes one sequence at a time: leadOf classifies the first byte, continuation bytes are checked
 * and folded in six bits each, and the value is range-checked. Any failure emits one U+FFFD and
 * resumes at the next byte, so a bad sequence never swallows valid bytes after it.
 */
#include "platform/linux/text/Utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte starts, with the smallest value it
// may encode; 0 for a byte that cannot start one.
struct Lead {
    int length;
    char32_t minimum;
    char32_t bits;
};

Lead leadOf(uint8_t byte) {
    if (byte < 0x80) return {1, 0, byte};
    if ((byte & 0xE0) == 0xC0) return {2, 0x80, char32_t(byte & 0x1F)};
    if ((byte & 0xF0) == 0xE0) return {3, 0x800, char32_t(byte & 0x0F)};
    if ((byte & 0xF8) == 0xF0) return {4, 0x10000, char32_t(byte & 0x07)};
    return {0, 0, 0};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        Lead lead = leadOf(static_cast<uint8_t>(text[i]));
        if (lead.length == 0 || i + lead.length > text.size()) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t value = lead.bits;
        bool valid = true;
        for (int k = 1; k < lead.length; ++k) {
            auto byte = static_cast<uint8_t>(text[i + k]);
            if ((byte & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        // minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so C0 and then the lone
        // 80 each become U+FFFD.
        if (!valid || value < lead.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        result.push_back(value);
        i += lead.length;
    }
    return result;
}
