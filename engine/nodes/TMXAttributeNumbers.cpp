/*
 * Reads numbers from map attribute text without using the locale. A helper skips leading spaces,
 * tabs, newlines and carriage returns, and drops one plus sign. std::from_chars then reads the
 * longest number at the front and ignores whatever follows it. The integer reader clamps its
 * result to the 32-bit range, and the float reader returns 0 when the value is not finite.
 */
#include "engine/nodes/TMXAttributeNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view withoutLeadingSpace(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' ||
                                   text[start] == '\r')) {
        ++start;
    }
    text.remove_prefix(start);
    // A plus sign is allowed before the digits; the parsers below take only a minus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

int32_t tmxIntValue(std::string_view text) {
    text = withoutLeadingSpace(text);
    int64_t value = 0;
    // Reading into 64 bits lets values just past the 32-bit range be clamped below, e.g.
    // "3000000000" reads and then clamps to 2147483647.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only numbers beyond 64 bits reach this branch, and the sign picks the limit, e.g.
    // "-99999999999999999999" gives the 32-bit minimum.
    if (error == std::errc::result_out_of_range) {
        return !text.empty() && text.front() == '-' ? std::numeric_limits<int32_t>::min()
                                                     : std::numeric_limits<int32_t>::max();
    }
    if (error != std::errc{}) return 0;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double tmxFloatValue(std::string_view text) {
    text = withoutLeadingSpace(text);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc{} || !std::isfinite(value)) return 0;
    return value;
}
