/*
 * Compares version strings part by part. nextPart cuts the dot-separated parts in turn;
 * compareParts orders two parts by the value of their leading number and then by the rest.
 * compareVersions stops at the first difference, or else decides by which string still has parts
 * left.
 */
#include "game/services/VersionCompare.h"

#include <cctype>
#include <string_view>

#include "platform/foundation/DeviceProfile.h"

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Compares the leading numbers of two parts by value, any length, then the
// text that follows them.
int compareParts(std::string_view a, std::string_view b) {
    auto digitsEnd = [](std::string_view part) {
        std::size_t end = 0;
        while (end < part.size() && isDigit(part[end])) ++end;
        return end;
    };
    auto withoutLeadingZeros = [](std::string_view digits) {
        // A part of only zeros leaves an empty number, so "00" equals "0".
        std::size_t first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr(first);
    };
    std::size_t aEnd = digitsEnd(a), bEnd = digitsEnd(b);
    std::string_view aNumber = withoutLeadingZeros(a.substr(0, aEnd));
    std::string_view bNumber = withoutLeadingZeros(b.substr(0, bEnd));
    // Once leading zeros are gone, the longer number is larger: "10" beats "9" at any length, with
    // no conversion that could overflow.
    if (aNumber.size() != bNumber.size()) return aNumber.size() < bNumber.size() ? -1 : 1;
    if (int byDigits = aNumber.compare(bNumber)) return byDigits;
    // For equal numbers the trailing text decides, character by character: "3b" comes after "3a",
    // and "1a" after "1".
    return a.substr(aEnd).compare(b.substr(bEnd));
}

// The next dot-separated part from `pos`, advancing past its dot.
std::string_view nextPart(std::string_view text, std::size_t& pos) {
    std::size_t dot = text.find('.', pos);
    std::size_t end = dot == std::string_view::npos ? text.size() : dot;
    std::string_view part = text.substr(pos, end - pos);
    // When no dot remains, pos goes one past the end; that tells compareVersions the string is
    // used up.
    pos = end + 1;
    return part;
}

}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
    std::size_t aPos = 0, bPos = 0;
    // A position up to the size means a part is still to read, so a trailing dot yields one more,
    // empty part.
    while (aPos <= a.size() && bPos <= b.size()) {
        int result = compareParts(nextPart(a, aPos), nextPart(b, bPos));
        if (result != 0) return result < 0 ? -1 : 1;
    }
    // For example, "5.0" against "5": after "5" equals "5", b is used up while a still has "0", so
    // a orders after.
    if (aPos <= a.size()) return 1;
    if (bPos <= b.size()) return -1;
    return 0;
}

bool systemVersionAtLeast(const std::string& version) {
    return compareVersions(deviceProfile().systemVersion, version) >= 0;
}
