#pragma once
// Property-list values: strings, integers, reals, booleans, data, dates, arrays
// and dictionaries, plus the keyed archive's object references (UIDs) and an
// absent value. Dictionaries keep their keys in insertion order (writers and
// archives keep it) and find them through a hash index.
//
// Typed getters answer a default when a key is missing or holds another kind of
// value, so readers of sprite sheets, particle and font descriptions stay short:
//     int frames = plist.dictFor("metadata").intFor("format", 0);

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

// Bounds every property-list reader applies to what it reads.
constexpr int kMaxPlistNesting = 128;           // containers inside containers
constexpr std::size_t kMaxPlistValues = 1 << 20;  // values made from one file

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistData = std::vector<uint8_t>;

// Property lists count time from 2001-01-01 00:00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

// A moment in time, seconds since 1970-01-01 00:00:00 UTC.
struct PlistDate {
    double secondsSince1970 = 0;
    friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

// The date a stored count of seconds since 2001 gives; nothing for a count
// that is not a finite number, which no moment has.
std::optional<PlistDate> plistDateFromSecondsSince2001(double seconds);

// A keyed archive's reference to an entry of its object table.
struct PlistUid {
    uint64_t index = 0;
    friend bool operator==(const PlistUid&, const PlistUid&) = default;
};

class PlistDictionary {
public:
    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }

    // The value under a key, or nothing.
    const PlistValue* find(const std::string& key) const;
    PlistValue* find(const std::string& key);
    // Stores a value; an existing key keeps its place and takes the new value.
    void set(const std::string& key, PlistValue value);
    bool remove(const std::string& key);

    // Keys and values in insertion order.
    const std::vector<std::string>& keys() const { return keys_; }
    const PlistValue& valueAt(std::size_t i) const;

    std::string stringFor(const std::string& key, const std::string& fallback = {}) const;
    int64_t intFor(const std::string& key, int64_t fallback = 0) const;
    double doubleFor(const std::string& key, double fallback = 0) const;
    bool boolFor(const std::string& key, bool fallback = false) const;
    // An empty array / dictionary / data when the key is missing or of another kind.
    const PlistArray& arrayFor(const std::string& key) const;
    const PlistDictionary& dictFor(const std::string& key) const;
    const PlistData& dataFor(const std::string& key) const;

    friend bool operator==(const PlistDictionary& a, const PlistDictionary& b);

private:
    std::vector<std::string> keys_;
    std::vector<PlistValue> values_;
    std::unordered_map<std::string, std::size_t> index_;
};

class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Data, Date, Uid, Array, Dictionary };

    PlistValue() = default;
    PlistValue(const char* s) : value_(std::string(s)) {}
    PlistValue(std::string s) : value_(std::move(s)) {}
    // Any integer type (not bool) is stored as a signed 64-bit integer.
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    PlistValue(I v) : value_(static_cast<int64_t>(v)) {}
    PlistValue(double v) : value_(v) {}
    PlistValue(bool v) : value_(v) {}
    PlistValue(PlistData v) : value_(std::move(v)) {}
    PlistValue(PlistDate v) : value_(v) {}
    PlistValue(PlistUid v) : value_(v) {}
    PlistValue(PlistArray v) : value_(std::move(v)) {}
    PlistValue(PlistDictionary v) : value_(std::move(v)) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isUid() const { return type() == Type::Uid; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Exact-kind access: a pointer to the stored value, or nothing.
    const std::string* stringValue() const { return std::get_if<std::string>(&value_); }
    const PlistData* dataValue() const { return std::get_if<PlistData>(&value_); }
    const PlistDate* dateValue() const { return std::get_if<PlistDate>(&value_); }
    const PlistUid* uidValue() const { return std::get_if<PlistUid>(&value_); }
    const PlistArray* arrayValue() const { return std::get_if<PlistArray>(&value_); }
    PlistArray* arrayValue() { return std::get_if<PlistArray>(&value_); }
    const PlistDictionary* dictValue() const { return std::get_if<PlistDictionary>(&value_); }
    PlistDictionary* dictValue() { return std::get_if<PlistDictionary>(&value_); }

    // Numeric readings as the platform's number and string objects give them:
    // integers, reals and booleans convert; a string is read from its leading
    // number ("12.5 px" -> 12.5, "YES" -> true); anything else gives the fallback.
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // The string, or the fallback for any other kind.
    std::string asString(const std::string& fallback = {}) const;

    friend bool operator==(const PlistValue& a, const PlistValue& b) { return a.value_ == b.value_; }

private:
    std::variant<std::monostate, std::string, int64_t, double, bool, PlistData, PlistDate, PlistUid,
                 PlistArray, PlistDictionary>
        value_;
};
