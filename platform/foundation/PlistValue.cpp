/*
 * Implements the property-list value conversions and the ordered dictionary. A dictionary keeps
 * its keys and values in two parallel vectors plus a map from each key to their shared position,
 * so set, remove and find must keep all three aligned. The lenient getters fall back on the
 * value's own conversions. The number and truth readers here parse strings from their leading
 * characters.
 */
#include "platform/foundation/PlistValue.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// These static empties are what the container getters return by reference when a key is missing,
// so the returned reference stays valid.
const PlistArray emptyArray;
const PlistDictionary emptyDictionary;
const PlistData emptyData;

// The leading number of a string, as the platform's string objects read one:
// leading blanks skipped, then whatever strtod accepts; 0 when there is none.
double leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // strtod also accepts forms such as "inf" or hex numbers. For example, "  -3e2abc" gives -300
    // and "abc" gives 0.
    return end == start ? 0 : value;
}

// A string is true when, after blanks, it starts with Y, y, T, t, or a sign
// and zeros followed by a digit 1-9.
bool leadingTruth(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return false;
    char c = text[i];
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    if (c == '+' || c == '-') ++i;
    while (i < text.size() && text[i] == '0') ++i;
    // For example, "-007" and " yes" are true, while "0" and "+0.5" are false ("+0.5" has zeros
    // followed by '.').
    return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

int64_t saturatingInt(double value) {
    // Conversion truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN gives 0, and values
    // at or beyond the int64_t range clamp to its ends instead of going through an undefined
    // conversion.
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

std::optional<PlistDate> plistDateFromSecondsSince2001(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    return PlistDate{seconds + kSecondsFrom1970To2001};
}

const PlistValue* PlistDictionary::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
}

PlistValue* PlistDictionary::find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
}

void PlistDictionary::set(const std::string& key, PlistValue value) {
    if (PlistValue* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // A new key takes the next position, which keys_ and values_ share.
    index_.emplace(key, keys_.size());
    keys_.push_back(key);
    values_.push_back(std::move(value));
}

bool PlistDictionary::remove(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    std::size_t position = it->second;
    index_.erase(it);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
    // Positions after the removed one shift down by one: removing b from a, b, c moves c from 2 to
    // 1. This loop walks the whole index, so removal takes linear time.
    for (auto& entry : index_) {
        if (entry.second > position) --entry.second;
    }
    return true;
}

// at() throws std::out_of_range for an index at or past size().
const PlistValue& PlistDictionary::valueAt(std::size_t i) const { return values_.at(i); }

std::string PlistDictionary::stringFor(const std::string& key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asString(fallback) : fallback;
}

int64_t PlistDictionary::intFor(const std::string& key, int64_t fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asInt(fallback) : fallback;
}

double PlistDictionary::doubleFor(const std::string& key, double fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asDouble(fallback) : fallback;
}

bool PlistDictionary::boolFor(const std::string& key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asBool(fallback) : fallback;
}

const PlistArray& PlistDictionary::arrayFor(const std::string& key) const {
    const PlistValue* value = find(key);
    const PlistArray* array = value ? value->arrayValue() : nullptr;
    return array ? *array : emptyArray;
}

const PlistDictionary& PlistDictionary::dictFor(const std::string& key) const {
    const PlistValue* value = find(key);
    const PlistDictionary* dict = value ? value->dictValue() : nullptr;
    return dict ? *dict : emptyDictionary;
}

const PlistData& PlistDictionary::dataFor(const std::string& key) const {
    const PlistValue* value = find(key);
    const PlistData* data = value ? value->dataValue() : nullptr;
    return data ? *data : emptyData;
}

bool operator==(const PlistDictionary& a, const PlistDictionary& b) {
    // Key order does not matter. Equal sizes, plus every key of a being found in b with an equal
    // value, mean the key sets are the same, since keys are unique.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.keys_.size(); ++i) {
        const PlistValue* other = b.find(a.keys_[i]);
        if (!other || !(*other == a.values_[i])) return false;
    }
    return true;
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type()) {
        case Type::Integer: return std::get<int64_t>(value_);
        // Reals and strings pass through saturatingInt, so "1e30" gives the int64_t maximum and
        // 2.9 gives 2.
        case Type::Real: return saturatingInt(std::get<double>(value_));
        case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
        case Type::String: return saturatingInt(leadingNumber(std::get<std::string>(value_)));
        default: return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type()) {
        // Integers beyond 2^53 can lose low bits when converted to double.
        case Type::Integer: return static_cast<double>(std::get<int64_t>(value_));
        case Type::Real: return std::get<double>(value_);
        case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
        case Type::String: return leadingNumber(std::get<std::string>(value_));
        default: return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type()) {
        // Any nonzero number is true; strings go through leadingTruth, so "2" is true.
        case Type::Integer: return std::get<int64_t>(value_) != 0;
        case Type::Real: return std::get<double>(value_) != 0;
        case Type::Boolean: return std::get<bool>(value_);
        case Type::String: return leadingTruth(std::get<std::string>(value_));
        default: return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    // Only an actual string is returned; numbers are not formatted, so an integer 5 gives the
    // fallback.
    const std::string* s = stringValue();
    return s ? *s : fallback;
}
