/*
 * Converts between UTF-8, UTF-32 and UTF-16 on top of one decoder. decodeAt reads one sequence at
 * a position and reports either a scalar value or U+FFFD with the length of the ill-formed part.
 * forEachStep walks a byte string with it, and each public converter consumes the steps:
 * validating, replacing bad bytes, or re-encoding. Ill-formed input never throws; it becomes
 * U+FFFD, one per maximal ill-formed part.
 */
#include "platform/foundation/Unicode.h"

#include <cstdint>

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// One step of decoding: a scalar value and the bytes of its sequence, or
// U+FFFD and the bytes of the maximal ill-formed part.
struct Step {
    char32_t value;
    std::size_t length;
    bool wellFormed;
};

// The second byte's range depends on the lead byte; it is what shuts out
// overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
// Every later byte is a plain continuation byte, 80 to BF.
Step decodeAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<uint8_t>(bytes[at]);
    // Lead bytes C0, C1 and F5 to FF, and any stray continuation byte, fall through to a one-byte
    // U+FFFD below.
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length;
    char32_t value;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacementCharacter, 1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Only the bytes checked so far are consumed. For example, E2 82 41 gives U+FFFD for E2
        // 82, and 41 is then decoded on its own.
        if (at + k >= bytes.size()) return {kReplacementCharacter, k, false};
        const auto next = static_cast<uint8_t>(bytes[at + k]);
        if (next < low || next > high) return {kReplacementCharacter, k, false};
        // For E2 82 AC: 2, then (2 << 6) | 2 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
        value = (value << 6) | (next & 0x3F);
        // After the second byte, the range goes back to plain continuation bytes.
        low = 0x80;
        high = 0xBF;
    }
    return {value, length, true};
}

template <class Visit>
void forEachStep(std::string_view bytes, Visit&& visit) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Step step = decodeAt(bytes, at);
        // The visitor also gets the original bytes of the step, so well-formed sequences can be
        // copied unchanged.
        visit(step, bytes.substr(at, step.length));
        at += step.length;
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 gives 0xF600; 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Step step = decodeAt(bytes, at);
        if (!step.wellFormed) return false;
        at += step.length;
    }
    return true;
}

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    // The output holds at most one code point per byte, so the reserve covers the whole result.
    out.reserve(bytes.size());
    forEachStep(bytes, [&](const Step& step, std::string_view) { out += step.value; });
    return out;
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    forEachStep(bytes, [&](const Step& step, std::string_view sequence) {
        if (step.wellFormed) out += sequence;
        else appendUtf8(out, kReplacementCharacter);
    });
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF are written as U+FFFD.
    if (!isScalarValue(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string utf16FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The decoder yields only scalar values or U+FFFD, so appendUtf16 needs no check of its own.
    forEachStep(bytes, [&](const Step& step, std::string_view) { appendUtf16(out, step.value); });
    return out;
}

std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // A high and low pair combines into one scalar value; for example, D83D DE00 gives
            // U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit);  // an unpaired surrogate is not a scalar value: U+FFFD
        }
    }
    return out;
}
