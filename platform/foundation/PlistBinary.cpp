#include "platform/foundation/PlistBinary.h"

#include <cstring>

namespace {

constexpr char kMagic[] = "bplist00";
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

enum Marker : uint8_t {
    kNullOrBool = 0x0,
    kInteger = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAsciiString = 0x5,
    kUtf16String = 0x6,
    kUid = 0x8,
    kArray = 0xA,
    kSet = 0xC,
    kDictionary = 0xD,
};

uint64_t readBigEndian(const uint8_t* p, unsigned width) {
    uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = (value << 8) | p[i];
    return value;
}

double bitsToDouble(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 big-endian units to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const uint8_t* p, std::size_t units) {
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        uint32_t unit = static_cast<uint32_t>(readBigEndian(p + 2 * i, 2));
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            uint32_t low = static_cast<uint32_t>(readBigEndian(p + 2 * (i + 1), 2));
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

// UTF-8 to UTF-16 units; malformed sequences become U+FFFD.
std::vector<uint16_t> utf8ToUtf16(const std::string& text) {
    std::vector<uint16_t> units;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<uint8_t>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        uint32_t code = 0xFFFD;
        std::size_t length = 1;
        if (extra >= 0 && i + static_cast<std::size_t>(extra) < text.size()) {
            uint32_t value = extra == 0 ? byte : byte & (0x3F >> extra);
            bool valid = true;
            for (int k = 1; k <= extra; ++k) {
                auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
                valid = valid && (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            if (valid && value <= 0x10FFFF && !(value >= 0xD800 && value < 0xE000)) {
                code = value;
                length = static_cast<std::size_t>(extra) + 1;
            }
        }
        i += length;
        if (code >= 0x10000) {
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    return units;
}

class BinaryPlistReader {
public:
    BinaryPlistReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::optional<PlistValue> read(std::string& error) {
        PlistValue root;
        if (!readTrailer() || !readObject(topObject_, 0, root)) {
            error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    bool fail(const char* reason) {
        if (error_.empty()) error_ = reason;
        return false;
    }

    bool readTrailer() {
        if (size_ < kHeaderSize + kTrailerSize + 1 || !hasBinaryPlistHeader(bytes_, size_)) {
            return fail("not a binary property list");
        }
        const uint8_t* trailer = bytes_ + size_ - kTrailerSize;
        offsetWidth_ = trailer[6];
        refWidth_ = trailer[7];
        objectCount_ = readBigEndian(trailer + 8, 8);
        topObject_ = readBigEndian(trailer + 16, 8);
        uint64_t tableOffset = readBigEndian(trailer + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return fail("bad trailer widths");
        const uint64_t tableLimit = size_ - kTrailerSize;
        if (tableOffset < kHeaderSize || tableOffset > tableLimit) return fail("offset table out of range");
        if (objectCount_ == 0 || objectCount_ > (tableLimit - tableOffset) / offsetWidth_) {
            return fail("object count out of range");
        }
        if (topObject_ >= objectCount_) return fail("top object out of range");
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        reading_.assign(static_cast<std::size_t>(objectCount_), false);
        return true;
    }

    // Objects lie between the header and the offset table.
    bool objectStart(uint64_t index, std::size_t& position) {
        uint64_t offset = readBigEndian(bytes_ + tableOffset_ + index * offsetWidth_, offsetWidth_);
        if (offset < kHeaderSize || offset >= tableOffset_) return fail("object offset out of range");
        position = static_cast<std::size_t>(offset);
        return true;
    }

    bool has(std::size_t position, uint64_t count, uint64_t width) const {
        return position <= tableOffset_ && count <= (tableOffset_ - position) / width;
    }

    // The length of a data, string or container object: the marker's low nibble,
    // or an integer object that follows when the nibble is 0xF.
    bool readLength(std::size_t& position, uint8_t nibble, uint64_t& length) {
        if (nibble != 0xF) {
            length = nibble;
            return true;
        }
        if (!has(position, 1, 1)) return fail("truncated length");
        uint8_t marker = bytes_[position++];
        unsigned width = 1u << (marker & 0xF);
        if ((marker >> 4) != kInteger || width > 8 || !has(position, 1, width)) return fail("bad length");
        length = readBigEndian(bytes_ + position, width);
        position += width;
        return true;
    }

    bool readReference(std::size_t position, uint64_t& index) {
        index = readBigEndian(bytes_ + position, refWidth_);
        if (index >= objectCount_) return fail("object reference out of range");
        return true;
    }

    bool readObject(uint64_t index, int depth, PlistValue& out) {
        if (depth > kMaxPlistNesting) return fail("nesting too deep");
        if (++valuesMade_ > kMaxPlistValues) return fail("too many values");
        std::size_t position;
        if (!objectStart(index, position)) return false;
        uint8_t marker = bytes_[position++];
        uint8_t nibble = marker & 0xF;
        switch (marker >> 4) {
            case kNullOrBool:
                if (nibble == 0x0) out = PlistValue();
                else if (nibble == 0x8) out = PlistValue(false);
                else if (nibble == 0x9) out = PlistValue(true);
                else return fail("unknown object kind");
                return true;
            case kInteger: {
                // 16-byte integers hold an unsigned 64-bit value in their low half.
                unsigned width = 1u << nibble;
                if (width > 16 || !has(position, 1, width)) return fail("bad integer");
                unsigned skip = width > 8 ? width - 8 : 0;
                out = PlistValue(static_cast<int64_t>(readBigEndian(bytes_ + position + skip, width - skip)));
                return true;
            }
            case kReal: {
                unsigned width = 1u << nibble;
                if ((width != 4 && width != 8) || !has(position, 1, width)) return fail("bad real");
                uint64_t bits = readBigEndian(bytes_ + position, width);
                if (width == 4) {
                    auto narrow = static_cast<uint32_t>(bits);
                    float single;
                    std::memcpy(&single, &narrow, sizeof single);
                    out = PlistValue(static_cast<double>(single));
                } else {
                    out = PlistValue(bitsToDouble(bits));
                }
                return true;
            }
            case kDate:
                if (nibble != 3 || !has(position, 1, 8)) return fail("bad date");
                out = PlistValue(PlistDate{bitsToDouble(readBigEndian(bytes_ + position, 8)) + kSecondsFrom1970To2001});
                return true;
            case kData:
            case kAsciiString:
            case kUtf16String: {
                uint64_t length;
                if (!readLength(position, nibble, length)) return false;
                uint64_t width = (marker >> 4) == kUtf16String ? 2 : 1;
                if (!has(position, length, width)) return fail("data or string out of range");
                const uint8_t* start = bytes_ + position;
                auto count = static_cast<std::size_t>(length);
                if ((marker >> 4) == kData) out = PlistValue(PlistData(start, start + count));
                else if (width == 1) out = PlistValue(std::string(reinterpret_cast<const char*>(start), count));
                else out = PlistValue(utf16ToUtf8(start, count));
                return true;
            }
            case kUid: {
                unsigned width = nibble + 1u;
                if (width > 8 || !has(position, 1, width)) return fail("bad uid");
                out = PlistValue(PlistUid{readBigEndian(bytes_ + position, width)});
                return true;
            }
            case kArray:
            case kSet:
                return readContainer(index, position, nibble, depth, false, out);
            case kDictionary:
                return readContainer(index, position, nibble, depth, true, out);
            default:
                return fail("unknown object kind");
        }
    }

    bool readContainer(uint64_t index, std::size_t position, uint8_t nibble, int depth, bool isDictionary,
                       PlistValue& out) {
        uint64_t count;
        if (!readLength(position, nibble, count)) return false;
        uint64_t references = isDictionary ? 2 : 1;
        if (!has(position, count, references * refWidth_)) return fail("container out of range");
        if (count > kMaxPlistValues) return fail("too many values");
        if (reading_[index]) return fail("cyclic object reference");
        reading_[index] = true;
        bool ok = isDictionary ? readDictionary(position, count, depth, out) : readArray(position, count, depth, out);
        reading_[index] = false;
        return ok;
    }

    bool readArray(std::size_t position, uint64_t count, int depth, PlistValue& out) {
        PlistArray array;
        array.reserve(static_cast<std::size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t element;
            PlistValue value;
            if (!readReference(position + i * refWidth_, element) || !readObject(element, depth + 1, value)) {
                return false;
            }
            array.push_back(std::move(value));
        }
        out = PlistValue(std::move(array));
        return true;
    }

    bool readDictionary(std::size_t position, uint64_t count, int depth, PlistValue& out) {
        PlistDictionary dict;
        std::size_t valuesStart = position + static_cast<std::size_t>(count) * refWidth_;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t keyIndex, valueIndex;
            PlistValue key, value;
            if (!readReference(position + i * refWidth_, keyIndex) ||
                !readReference(valuesStart + i * refWidth_, valueIndex) || !readObject(keyIndex, depth + 1, key) ||
                !readObject(valueIndex, depth + 1, value)) {
                return false;
            }
            if (!key.isString()) return fail("dictionary key is not a string");
            dict.set(*key.stringValue(), std::move(value));
        }
        out = PlistValue(std::move(dict));
        return true;
    }

    const uint8_t* bytes_;
    std::size_t size_;
    unsigned offsetWidth_ = 0;
    unsigned refWidth_ = 0;
    uint64_t objectCount_ = 0;
    uint64_t topObject_ = 0;
    std::size_t tableOffset_ = 0;
    std::vector<bool> reading_;  // containers being read, to refuse cycles
    std::size_t valuesMade_ = 0;
    std::string error_;
};

unsigned widthFor(uint64_t largest) {
    if (largest <= 0xFF) return 1;
    if (largest <= 0xFFFF) return 2;
    if (largest <= 0xFFFFFFFFu) return 4;
    return 8;
}

class BinaryPlistWriter {
public:
    std::vector<uint8_t> write(const PlistValue& root) {
        flatten(&root, nullptr);
        refWidth_ = widthFor(entries_.size() - 1);
        out_.assign(kMagic, kMagic + kHeaderSize);
        std::vector<uint64_t> offsets;
        offsets.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            offsets.push_back(out_.size());
            if (entry.key) writeString(*entry.key);
            else writeValue(*entry.value, entry.children);
        }
        uint64_t tableOffset = out_.size();
        unsigned offsetWidth = widthFor(offsets.back());
        for (uint64_t offset : offsets) appendBigEndian(offset, offsetWidth);
        out_.insert(out_.end(), 6, 0);
        out_.push_back(static_cast<uint8_t>(offsetWidth));
        out_.push_back(static_cast<uint8_t>(refWidth_));
        appendBigEndian(entries_.size(), 8);
        appendBigEndian(0, 8);
        appendBigEndian(tableOffset, 8);
        return std::move(out_);
    }

private:
    // One object of the file: a value, or a dictionary key (a string).
    struct Entry {
        const PlistValue* value = nullptr;
        const std::string* key = nullptr;
        std::vector<uint64_t> children;
    };

    uint64_t flatten(const PlistValue* value, const std::string* key) {
        uint64_t index = entries_.size();
        entries_.push_back(Entry{value, key, {}});
        std::vector<uint64_t> children;
        if (value && value->arrayValue()) {
            for (const PlistValue& element : *value->arrayValue()) children.push_back(flatten(&element, nullptr));
        } else if (value && value->dictValue()) {
            const PlistDictionary& dict = *value->dictValue();
            for (const std::string& k : dict.keys()) children.push_back(flatten(nullptr, &k));
            for (std::size_t i = 0; i < dict.size(); ++i) children.push_back(flatten(&dict.valueAt(i), nullptr));
        }
        entries_[index].children = std::move(children);
        return index;
    }

    void appendBigEndian(uint64_t value, unsigned width) {
        for (unsigned i = width; i > 0; --i) out_.push_back(static_cast<uint8_t>(value >> (8 * (i - 1))));
    }

    void writeInteger(int64_t value) {
        unsigned width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
        unsigned power = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
        out_.push_back(static_cast<uint8_t>((kInteger << 4) | power));
        appendBigEndian(static_cast<uint64_t>(value), width);
    }

    void writeMarker(uint8_t kind, uint64_t length) {
        if (length < 0xF) {
            out_.push_back(static_cast<uint8_t>((kind << 4) | length));
            return;
        }
        out_.push_back(static_cast<uint8_t>((kind << 4) | 0xF));
        writeInteger(static_cast<int64_t>(length));
    }

    void writeDouble(uint8_t marker, double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        out_.push_back(marker);
        appendBigEndian(bits, 8);
    }

    void writeString(const std::string& text) {
        bool ascii = true;
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            writeMarker(kAsciiString, text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        std::vector<uint16_t> units = utf8ToUtf16(text);
        writeMarker(kUtf16String, units.size());
        for (uint16_t unit : units) appendBigEndian(unit, 2);
    }

    void writeValue(const PlistValue& value, const std::vector<uint64_t>& children) {
        switch (value.type()) {
            case PlistValue::Type::Null: out_.push_back(0x00); break;
            case PlistValue::Type::Boolean: out_.push_back(value.asBool() ? 0x09 : 0x08); break;
            case PlistValue::Type::Integer: writeInteger(value.asInt()); break;
            case PlistValue::Type::Real: writeDouble(static_cast<uint8_t>((kReal << 4) | 3), value.asDouble()); break;
            case PlistValue::Type::Date:
                writeDouble(static_cast<uint8_t>((kDate << 4) | 3),
                            value.dateValue()->secondsSince1970 - kSecondsFrom1970To2001);
                break;
            case PlistValue::Type::Data:
                writeMarker(kData, value.dataValue()->size());
                out_.insert(out_.end(), value.dataValue()->begin(), value.dataValue()->end());
                break;
            case PlistValue::Type::String: writeString(*value.stringValue()); break;
            case PlistValue::Type::Uid: {
                uint64_t uid = value.uidValue()->index;
                unsigned width = widthFor(uid);
                out_.push_back(static_cast<uint8_t>((kUid << 4) | (width - 1)));
                appendBigEndian(uid, width);
                break;
            }
            case PlistValue::Type::Array:
            case PlistValue::Type::Dictionary: {
                bool isArray = value.isArray();
                writeMarker(isArray ? kArray : kDictionary, isArray ? children.size() : children.size() / 2);
                for (uint64_t child : children) appendBigEndian(child, refWidth_);
                break;
            }
        }
    }

    std::vector<Entry> entries_;
    std::vector<uint8_t> out_;
    unsigned refWidth_ = 1;
};

}  // namespace

bool hasBinaryPlistHeader(const uint8_t* bytes, std::size_t size) {
    return size >= kHeaderSize && std::memcmp(bytes, kMagic, kHeaderSize) == 0;
}

std::optional<PlistValue> parseBinaryPlist(const uint8_t* bytes, std::size_t size, std::string& error) {
    return BinaryPlistReader(bytes, size).read(error);
}

std::vector<uint8_t> writeBinaryPlist(const PlistValue& root) { return BinaryPlistWriter().write(root); }
