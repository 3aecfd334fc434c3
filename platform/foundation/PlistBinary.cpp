/*
 * Reads and writes the bplist00 binary property-list format, converting between a byte buffer and
 * a PlistValue tree. The reader first validates the 32-byte trailer, then starts at the top object
 * and reads each object at the offset its index gives in the offset table, recursing through
 * container references. A single error string keeps the first failure. The writer first flattens
 * the tree into a list of entries, giving every value and every dictionary key its own object
 * index with the root at 0. It then emits the objects in that order, followed by the offset table
 * and the trailer.
 */
#include "platform/foundation/PlistBinary.h"

#include <cstring>

#include "platform/foundation/ByteReader.h"
#include "platform/foundation/Unicode.h"

namespace {

constexpr char kMagic[] = "bplist00";
constexpr std::size_t kHeaderSize = 8;
// The trailer holds 6 unused bytes, the offset width, the reference width, and then three 8-byte
// big-endian fields: the object count, the top object index and the offset table position.
constexpr std::size_t kTrailerSize = 32;

// These are the high nibble of each object's marker byte; the low nibble carries a length, a size
// exponent or a subtype.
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

double bitsToDouble(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class BinaryPlistReader {
public:
    BinaryPlistReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // readTrailer must succeed before readObject runs, since it sets the widths, the count and the
    // two sub-readers that every later read uses.
    std::optional<PlistValue> read(std::string& error) {
        PlistValue root;
        if (!readTrailer() || !readObject(topObject_, 0, root)) {
            error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    // Only the first reason is kept, so a later failure on the way out cannot overwrite the one
    // that stopped the parse.
    bool fail(const char* reason) {
        if (error_.empty()) error_ = reason;
        return false;
    }

    bool readTrailer() {
        // The buffer needs at least 41 bytes: the 8-byte header, the 32-byte trailer and one byte
        // of object data.
        if (size_ < kHeaderSize + kTrailerSize + 1 || !hasBinaryPlistHeader(bytes_, size_)) {
            return fail("not a binary property list");
        }
        ByteReader trailer(bytes_ + size_ - kTrailerSize, kTrailerSize);
        trailer.skip(6);
        offsetWidth_ = trailer.uint8();
        refWidth_ = trailer.uint8();
        objectCount_ = trailer.uint64BE();
        topObject_ = trailer.uint64BE();
        uint64_t tableOffset = trailer.uint64BE();
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return fail("bad trailer widths");
        const uint64_t tableLimit = size_ - kTrailerSize;
        if (tableOffset < kHeaderSize || tableOffset > tableLimit) return fail("offset table out of range");
        // The table of objectCount_ entries, each offsetWidth_ bytes wide, must fit between its
        // start and the trailer; for example, 100 spare bytes at width 2 allow at most 50 objects.
        // A count of zero is refused because the top object must exist.
        if (objectCount_ == 0 || objectCount_ > (tableLimit - tableOffset) / offsetWidth_) {
            return fail("object count out of range");
        }
        if (topObject_ >= objectCount_) return fail("top object out of range");
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        // Objects lie between the header and the offset table, which ends at the trailer.
        objects_ = ByteReader(bytes_, tableOffset_);
        offsets_ = ByteReader(bytes_ + tableOffset_, static_cast<std::size_t>(tableLimit - tableOffset));
        reading_.assign(static_cast<std::size_t>(objectCount_), false);
        return true;
    }

    // Moves the object reader to the start of the object.
    bool seekObject(uint64_t index) {
        // The table entry for an index starts at index * offsetWidth_. The offset it holds must
        // lie past the header and before the table, which is the range objects_ covers.
        offsets_.seek(static_cast<std::size_t>(index * offsetWidth_));
        uint64_t offset = offsets_.uintBE(offsetWidth_);
        if (!offsets_.ok() || offset < kHeaderSize || offset >= tableOffset_) return fail("object offset out of range");
        return objects_.seek(static_cast<std::size_t>(offset));
    }

    // The length of a data, string or container object: the marker's low nibble,
    // or an integer object that follows when the nibble is 0xF.
    bool readLength(uint8_t nibble, uint64_t& length) {
        if (nibble != 0xF) {
            length = nibble;
            return true;
        }
        if (!objects_.has(1)) return fail("truncated length");
        uint8_t marker = objects_.uint8();
        // The low nibble of a length integer is a size exponent, so 0x11 means 2 bytes; widths
        // above 8 are refused.
        unsigned width = 1u << (marker & 0xF);
        if ((marker >> 4) != kInteger || width > 8 || !objects_.has(1, width)) return fail("bad length");
        length = objects_.uintBE(width);
        return true;
    }

    bool readReference(std::size_t position, uint64_t& index) {
        // This seeks first because reading a child in between moves objects_, so each reference is
        // read from its own recorded position.
        objects_.seek(position);
        index = objects_.uintBE(refWidth_);
        if (!objects_.ok() || index >= objectCount_) return fail("object reference out of range");
        return true;
    }

    // Strings marked ASCII keep what is well-formed UTF-8, so a stray high byte
    // reads as U+FFFD and never as another character; UTF-16 strings are big-endian.
    std::string readString(std::size_t count, bool utf16) {
        if (!utf16) return validUtf8({reinterpret_cast<const char*>(objects_.bytes(count)), count});
        std::u16string units(count, u'\0');
        for (char16_t& unit : units) unit = objects_.uint16BE();
        return utf8FromUtf16(units);
    }

    bool readObject(uint64_t index, int depth, PlistValue& out) {
        // valuesMade_ counts every object read, so an object referenced from many places counts
        // each time it is read; this bounds the total work even when there are no cycles.
        if (depth > kMaxPlistNesting) return fail("nesting too deep");
        if (++valuesMade_ > kMaxPlistValues) return fail("too many values");
        if (!seekObject(index)) return false;
        uint8_t marker = objects_.uint8();
        uint8_t nibble = marker & 0xF;
        switch (marker >> 4) {
            // A low nibble of 0 means null, 8 means false and 9 means true.
            case kNullOrBool:
                if (nibble == 0x0) out = PlistValue();
                else if (nibble == 0x8) out = PlistValue(false);
                else if (nibble == 0x9) out = PlistValue(true);
                else return fail("unknown object kind");
                return true;
            case kInteger: {
                // 16-byte integers hold an unsigned 64-bit value in their low half.
                unsigned width = 1u << nibble;
                if (width > 16 || !objects_.has(1, width)) return fail("bad integer");
                // The width is 1 << nibble, so nibble 2 reads 4 bytes. Nibble 4 gives width 16 and
                // skip 8, so the high 8 bytes are passed over and the low 8 are read and stored as
                // int64_t.
                unsigned skip = width > 8 ? width - 8 : 0;
                objects_.skip(skip);
                out = PlistValue(static_cast<int64_t>(objects_.uintBE(width - skip)));
                return true;
            }
            case kReal: {
                unsigned width = 1u << nibble;
                // Only 4-byte and 8-byte reals are accepted; a 4-byte value is read as a float and
                // widened to double.
                if ((width != 4 && width != 8) || !objects_.has(1, width)) return fail("bad real");
                uint64_t bits = objects_.uintBE(width);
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
                if (nibble != 3 || !objects_.has(1, 8)) return fail("bad date");
                // Stored seconds count from 2001, so the 1970 offset is added to produce
                // secondsSince1970.
                out = PlistValue(PlistDate{bitsToDouble(objects_.uint64BE()) + kSecondsFrom1970To2001});
                return true;
            case kData:
            case kAsciiString:
            case kUtf16String: {
                uint64_t length;
                if (!readLength(nibble, length)) return false;
                // UTF-16 lengths count 16-bit units, so the range check uses 2 bytes per item for
                // them and 1 byte otherwise.
                uint64_t width = (marker >> 4) == kUtf16String ? 2 : 1;
                if (!objects_.has(length, width)) return fail("data or string out of range");
                auto count = static_cast<std::size_t>(length);
                if ((marker >> 4) == kData) {
                    const uint8_t* start = objects_.bytes(count);
                    out = PlistValue(PlistData(start, start + count));
                } else {
                    out = PlistValue(readString(count, width == 2));
                }
                return true;
            }
            case kUid: {
                // A UID occupies nibble + 1 bytes, from 1 to 8.
                unsigned width = nibble + 1u;
                if (width > 8 || !objects_.has(1, width)) return fail("bad uid");
                out = PlistValue(PlistUid{objects_.uintBE(width)});
                return true;
            }
            case kArray:
            case kSet:
                // Sets are read into arrays.
                return readContainer(index, nibble, depth, false, out);
            case kDictionary:
                return readContainer(index, nibble, depth, true, out);
            default:
                return fail("unknown object kind");
        }
    }

    bool readContainer(uint64_t index, uint8_t nibble, int depth, bool isDictionary, PlistValue& out) {
        uint64_t count;
        if (!readLength(nibble, count)) return false;
        uint64_t references = isDictionary ? 2 : 1;
        // The reference list is checked with has() and the count is capped before readArray
        // reserves count slots.
        if (!objects_.has(count, references * refWidth_)) return fail("container out of range");
        if (count > kMaxPlistValues) return fail("too many values");
        // Meeting a container that is already being read on the current path means a reference
        // cycle. The flag is cleared afterwards, so a container shared by two parents still reads,
        // once per parent.
        if (reading_[index]) return fail("cyclic object reference");
        reading_[index] = true;
        std::size_t position = objects_.position();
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
        // A dictionary stores all count key references first and then all count value references,
        // so the reference for value i is at valuesStart + i * refWidth_.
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
            // set keeps a repeated key at its first place and gives it the later value.
            dict.set(*key.stringValue(), std::move(value));
        }
        out = PlistValue(std::move(dict));
        return true;
    }

    const uint8_t* bytes_;
    std::size_t size_;
    ByteReader objects_{nullptr, 0};
    ByteReader offsets_{nullptr, 0};
    unsigned offsetWidth_ = 0;
    unsigned refWidth_ = 0;
    uint64_t objectCount_ = 0;
    uint64_t topObject_ = 0;
    std::size_t tableOffset_ = 0;
    std::vector<bool> reading_;  // containers being read, to refuse cycles
    std::size_t valuesMade_ = 0;
    std::string error_;
};

// Returns the smallest of 1, 2, 4 or 8 bytes that holds the value: 255 fits in 1, while 256 needs
// 2.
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
        // References hold entry indices, so their width comes from the largest index,
        // entries_.size() - 1; for example, 300 entries need 2-byte references.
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
        // Offsets grow in write order, so the last one is the largest and sets the offset width.
        unsigned offsetWidth = widthFor(offsets.back());
        for (uint64_t offset : offsets) appendBigEndian(offset, offsetWidth);
        // The trailer is 6 zero bytes, the two widths, the object count, top object 0 (flatten
        // puts the root first) and the table offset, 32 bytes in all.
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

    // Flattening is depth-first, and an entry's index is taken before its children are flattened,
    // so parents precede children and the root is 0. Each dictionary key becomes its own string
    // entry, with no sharing between equal keys. A dictionary's children list its keys first, then
    // its values, in insertion order.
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
        // The children are assigned by index rather than through a reference held across the
        // recursion, because the nested push_back calls can reallocate entries_.
        entries_[index].children = std::move(children);
        return index;
    }

    void appendBigEndian(uint64_t value, unsigned width) {
        for (unsigned i = width; i > 0; --i) out_.push_back(static_cast<uint8_t>(value >> (8 * (i - 1))));
    }

    void writeInteger(int64_t value) {
        // Negative values always take 8 bytes; others take the smallest width that fits. power is
        // the log2 of that width, used as the marker nibble: 300 gives width 2, marker 0x11 and
        // bytes 01 2C.
        unsigned width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
        unsigned power = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
        out_.push_back(static_cast<uint8_t>((kInteger << 4) | power));
        appendBigEndian(static_cast<uint64_t>(value), width);
    }

    void writeMarker(uint8_t kind, uint64_t length) {
        // Lengths below 15 fit in the nibble. Lengths of 15 and up set the nibble to 0xF and
        // follow it with an integer object, so a 20-byte ASCII string gives 0x5F, 0x10, 0x14.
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
        // Text whose bytes are all below 0x80 is written as ASCII; otherwise it is converted to
        // UTF-16, and the marker counts 16-bit units rather than bytes.
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            writeMarker(kAsciiString, text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        std::u16string units = utf16FromUtf8(text);
        writeMarker(kUtf16String, units.size());
        for (char16_t unit : units) appendBigEndian(unit, 2);
    }

    void writeValue(const PlistValue& value, const std::vector<uint64_t>& children) {
        switch (value.type()) {
            case PlistValue::Type::Null: out_.push_back(0x00); break;
            case PlistValue::Type::Boolean: out_.push_back(value.asBool() ? 0x09 : 0x08); break;
            case PlistValue::Type::Integer: writeInteger(value.asInt()); break;
            // Reals are always written as 8-byte doubles, marked with nibble 3.
            case PlistValue::Type::Real: writeDouble(static_cast<uint8_t>((kReal << 4) | 3), value.asDouble()); break;
            case PlistValue::Type::Date:
                // Dates are written as seconds since 2001, undoing the offset the reader adds.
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
                // A UID's nibble is its byte width minus one, matching the reader's nibble + 1.
                out_.push_back(static_cast<uint8_t>((kUid << 4) | (width - 1)));
                appendBigEndian(uid, width);
                break;
            }
            case PlistValue::Type::Array:
            case PlistValue::Type::Dictionary: {
                bool isArray = value.isArray();
                // For a dictionary, children holds the keys and then the values, so the stored
                // count is half the references; each reference is written as an entry index of
                // refWidth_ bytes.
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

// Compares the first 8 bytes with kMagic; a buffer shorter than that never matches.
bool hasBinaryPlistHeader(const uint8_t* bytes, std::size_t size) {
    return size >= kHeaderSize && std::memcmp(bytes, kMagic, kHeaderSize) == 0;
}

// A fresh reader is made for each call, so no state carries over between parses.
std::optional<PlistValue> parseBinaryPlist(const uint8_t* bytes, std::size_t size, std::string& error) {
    return BinaryPlistReader(bytes, size).read(error);
}

std::vector<uint8_t> writeBinaryPlist(const PlistValue& root) { return BinaryPlistWriter().write(root); }
