/*
 * Reads and writes XML property lists as PlistValue trees. Reading drives expat through
 * XmlPlistReader: its element callbacks keep a stack of open arrays and dictionaries, collect the
 * text of each leaf element, parse that text with the helpers above it, and attach the result to
 * the innermost container or make it the root. The first failure is kept, stops the parser, and is
 * reported with expat's current line number. Writing walks the tree recursively through
 * writeXmlValue, escaping text and indenting with one tab per level. UIDs travel both ways as
 * one-entry CF$UID dictionaries.
 */
#include "platform/foundation/PlistXml.h"

#include <expat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/foundation/PlistBase64.h"
#include "platform/foundation/Unicode.h"

namespace {

// A dictionary holding only {"CF$UID": integer} is how XML spells an object reference.
constexpr char kUidKey[] = "CF$UID";

// All-blank or empty text gives an empty string, which every caller then refuses.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Accepts an optional sign followed by decimal digits or 0x/0X hex digits, with blanks allowed
// only around the whole number. The magnitude is read unsigned so the full negative range fits.
std::optional<int64_t> parseInteger(const std::string& raw) {
    std::string text = trimmed(raw);
    const char* start = text.c_str();
    bool negative = *start == '-';
    if (*start == '-' || *start == '+') ++start;
    int base = 10;
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
        base = 16;
        start += 2;
    }
    // Requiring a digit here refuses empty text, a second sign such as "--5", and inner blanks
    // that strtoull would skip. A letter a-f passes in base 10, but strtoull stops at it and the
    // end check below rejects the text.
    if (!std::isxdigit(static_cast<unsigned char>(*start))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long magnitude = std::strtoull(start, &end, base);
    // errno catches overflow past unsigned long long, and the end check refuses trailing text such
    // as "12px".
    if (errno != 0 || *end != '\0') return std::nullopt;
    if (negative) {
        // "-9223372036854775808" gives magnitude INT64_MAX + 1, which is allowed; 0 - magnitude
        // then wraps to INT64_MIN.
        if (magnitude > static_cast<unsigned long long>(INT64_MAX) + 1) return std::nullopt;
        return static_cast<int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<unsigned long long>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<double> parseReal(const std::string& raw) {
    std::string text = trimmed(raw);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod also reads "nan", "+infinity" and "-infinity", which is how the text written by
    // realText comes back.
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return value;
}

// ISO 8601 in UTC, as property lists write it: 2001-01-01T00:00:00Z.
std::optional<PlistDate> parseDate(const std::string& raw) {
    std::string text = trimmed(raw);
    std::tm parts{};
    char zone = 0;
    int consumed = 0;
    // %n does not count toward sscanf's result, so 7 means every field and the zone letter
    // matched. Requiring consumed to equal the size refuses trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &consumed) != 7 ||
        zone != 'Z' || static_cast<std::size_t>(consumed) != text.size()) {
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so
    // "2001-01-01T00:00:00Z" gives 978307200 seconds.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return PlistDate{static_cast<double>(timegm(&parts))};
}

// Each instance reads a single document, so parseXmlPlist makes a fresh reader per call.
class XmlPlistReader {
public:
    // The reader is the user data, so the static callbacks can reach it. Any entity declaration
    // fails the read.
    XmlPlistReader() : parser_(XML_ParserCreate("UTF-8")) {
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlPlistReader::onStart, &XmlPlistReader::onEnd);
        XML_SetCharacterDataHandler(parser_, &XmlPlistReader::onText);
        XML_SetEntityDeclHandler(parser_, &XmlPlistReader::onEntityDeclaration);
    }
    ~XmlPlistReader() { XML_ParserFree(parser_); }

    std::optional<PlistValue> read(const uint8_t* bytes, std::size_t size, std::string& error) {
        // XML_Parse takes an int length, so larger input is refused before parsing.
        if (size > INT_MAX) fail("document too large");
        // The whole document goes in one call that is marked final. A callback that fails stops
        // expat, which then reports an error status; fail keeps only the first reason, so the
        // callback's reason is the one reported.
        if (error_.empty() && XML_Parse(parser_, reinterpret_cast<const char*>(bytes), static_cast<int>(size),
                                        XML_TRUE) == XML_STATUS_ERROR) {
            fail(XML_ErrorString(XML_GetErrorCode(parser_)));
        }
        // Well-formed XML that holds no value, such as an empty <plist/>, is refused.
        if (error_.empty() && !root_) fail("no value");
        if (!error_.empty()) {
            error = error_ + " at line " + std::to_string(XML_GetCurrentLineNumber(parser_));
            return std::nullopt;
        }
        return std::move(root_);
    }

private:
    // An open container, and the key that waits for its value in a dictionary.
    struct Frame {
        // A dictionary or an array, filled as its children close.
        PlistValue container;
        // Set when a </key> closes; cleared once the value for that key has been added.
        std::optional<std::string> key;
    };

    void fail(const std::string& reason) {
        if (error_.empty()) error_ = reason;
        XML_StopParser(parser_, XML_FALSE);
    }

    static void onStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<XmlPlistReader*>(self)->start(name);
    }
    static void onEnd(void* self, const XML_Char* name) { static_cast<XmlPlistReader*>(self)->end(name); }
    // Expat may deliver one text run in several pieces, so they are appended. Text outside a leaf
    // or key, such as indentation between elements, is dropped.
    static void onText(void* self, const XML_Char* text, int length) {
        auto* reader = static_cast<XmlPlistReader*>(self);
        if (reader->collecting_) reader->text_.append(text, static_cast<std::size_t>(length));
    }
    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<XmlPlistReader*>(self)->fail("entity declarations are not accepted");
    }

    void start(const std::string& name) {
        if (!error_.empty()) return;
        // A leaf or key element holds text only, so any child element fails.
        if (collecting_) return fail("element <" + name + "> inside a value");
        if (name == "plist") {
            // <plist> may appear once, and only before any value has been opened or finished.
            if (!stack_.empty() || root_ || sawPlist_) return fail("misplaced <plist>");
            sawPlist_ = true;
        } else if (name == "dict" || name == "array") {
            // The depth check comes before the push, so at most kMaxPlistNesting containers are
            // ever open.
            if (static_cast<int>(stack_.size()) >= kMaxPlistNesting) return fail("nesting too deep");
            stack_.push_back(Frame{name == "dict" ? PlistValue(PlistDictionary{}) : PlistValue(PlistArray{}), {}});
        } else if (name == "key") {
            // A key needs an open dictionary with no pending key, so two keys in a row fail.
            if (stack_.empty() || !stack_.back().container.isDictionary() || stack_.back().key) {
                return fail("misplaced <key>");
            }
            beginText();
        } else if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data" ||
                   name == "true" || name == "false") {
            // <true/> and <false/> also collect text, but leafValue ignores it.
            beginText();
        } else {
            fail("unknown element <" + name + ">");
        }
    }

    void beginText() {
        collecting_ = true;
        text_.clear();
    }

    void end(const std::string& name) {
        // After a failure start pushes nothing, so returning here keeps the stack and the tags in
        // step; the closing </plist> adds nothing.
        if (!error_.empty() || name == "plist") return;
        collecting_ = false;
        if (name == "dict" || name == "array") {
            PlistValue finished = std::move(stack_.back().container);
            // Closing a dictionary while a key still waits for its value fails.
            if (stack_.back().key) return fail("key without a value");
            stack_.pop_back();
            // A container reaches its parent only when it closes, after the CF$UID check.
            return add(asUidIfReference(std::move(finished)));
        }
        if (name == "key") {
            // Key text is kept untrimmed, so blanks inside <key> are part of the key.
            stack_.back().key = text_;
            return;
        }
        std::optional<PlistValue> value = leafValue(name);
        if (!value) return fail("bad <" + name + "> value");
        add(std::move(*value));
    }

    // String text is kept exactly as collected; integer, real and date text is trimmed first. Any
    // parse failure gives no value, and end reports it.
    std::optional<PlistValue> leafValue(const std::string& name) const {
        if (name == "string") return PlistValue(text_);
        if (name == "true") return PlistValue(true);
        if (name == "false") return PlistValue(false);
        if (name == "integer") {
            if (auto v = parseInteger(text_)) return PlistValue(*v);
        } else if (name == "real") {
            if (auto v = parseReal(text_)) return PlistValue(*v);
        } else if (name == "date") {
            if (auto v = parseDate(text_)) return PlistValue(*v);
        } else if (name == "data") {
            if (auto v = plistBase64Decode(text_)) return PlistValue(std::move(*v));
        }
        return std::nullopt;
    }

    // <dict><key>CF$UID</key><integer>3</integer></dict> becomes UID 3. Any other key, an extra
    // entry, or a negative or non-integer value leaves the dictionary as it is.
    static PlistValue asUidIfReference(PlistValue value) {
        const PlistDictionary* dict = value.dictValue();
        if (dict && dict->size() == 1) {
            const PlistValue* index = dict->find(kUidKey);
            if (index && index->isInteger() && index->asInt() >= 0) {
                return PlistValue(PlistUid{static_cast<uint64_t>(index->asInt())});
            }
        }
        return value;
    }

    void add(PlistValue value) {
        // Leaf values and closed containers are counted, but keys are not.
        if (++valuesMade_ > kMaxPlistValues) return fail("too many values");
        if (stack_.empty()) {
            if (root_) return fail("more than one top-level value");
            root_ = std::move(value);
            return;
        }
        Frame& top = stack_.back();
        if (PlistArray* array = top.container.arrayValue()) {
            array->push_back(std::move(value));
            return;
        }
        if (!top.key) return fail("dictionary value without a key");
        // top.key is present here because the check above returned when it was not.
        top.container.dictValue()->set(*top.key, std::move(value));
        top.key.reset();
    }

    XML_Parser parser_;
    // Open containers, outermost first, so the innermost one is at the back.
    std::vector<Frame> stack_;
    std::optional<PlistValue> root_;
    // Text of the leaf or key now open; beginText clears it.
    std::string text_;
    // True only between the start and end of a leaf or key element.
    bool collecting_ = false;
    bool sawPlist_ = false;
    std::size_t valuesMade_ = 0;
    std::string error_;
};

// Text that is not well-formed UTF-8 is written with U+FFFD in its place, so
// the document stays one that reads back.
void appendEscaped(std::string& out, const std::string& text) {
    // Only &, < and > are escaped, which is enough for element text.
    for (char c : validUtf8(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    char buffer[32];
    // to_chars with no precision writes the shortest text that reads back to the same double, for
    // example "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string dateText(const PlistDate& date) {
    // Fractions are floored, so -0.5 seconds becomes -1 and is written as 1969-12-31T23:59:59Z.
    auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

// The caller must already have escaped the text.
void writeElement(std::string& out, const char* name, const std::string& escapedText, int depth) {
    out.append(static_cast<std::size_t>(depth), '\t');
    out += std::string("<") + name + ">" + escapedText + "</" + name + ">\n";
}

// Writes one value at the given indentation. Null values have no XML form and
// are left out of their container.
void writeXmlValue(std::string& out, const PlistValue& value, int depth) {
    std::string escaped;
    switch (value.type()) {
        // A null writes nothing. In an array it simply drops out; dictionaries skip it below
        // together with its key.
        case PlistValue::Type::Null: return;
        case PlistValue::Type::String:
            appendEscaped(escaped, *value.stringValue());
            return writeElement(out, "string", escaped, depth);
        case PlistValue::Type::Integer: return writeElement(out, "integer", std::to_string(value.asInt()), depth);
        case PlistValue::Type::Real: return writeElement(out, "real", realText(value.asDouble()), depth);
        case PlistValue::Type::Boolean:
            out.append(static_cast<std::size_t>(depth), '\t');
            out += value.asBool() ? "<true/>\n" : "<false/>\n";
            return;
        case PlistValue::Type::Data: return writeElement(out, "data", plistBase64Encode(*value.dataValue()), depth);
        case PlistValue::Type::Date: return writeElement(out, "date", dateText(*value.dateValue()), depth);
        // Written as the one-entry CF$UID dictionary that asUidIfReference turns back into a UID.
        case PlistValue::Type::Uid: {
            PlistDictionary reference;
            reference.set(kUidKey, PlistValue(static_cast<int64_t>(value.uidValue()->index)));
            return writeXmlValue(out, PlistValue(std::move(reference)), depth);
        }
        case PlistValue::Type::Array:
            out.append(static_cast<std::size_t>(depth), '\t');
            out += "<array>\n";
            for (const PlistValue& element : *value.arrayValue()) writeXmlValue(out, element, depth + 1);
            out.append(static_cast<std::size_t>(depth), '\t');
            out += "</array>\n";
            return;
        case PlistValue::Type::Dictionary: {
            const PlistDictionary& dict = *value.dictValue();
            out.append(static_cast<std::size_t>(depth), '\t');
            out += "<dict>\n";
            for (std::size_t i = 0; i < dict.size(); ++i) {
                // Skipping both the key and the null value keeps the dictionary free of a key
                // without a value.
                if (dict.valueAt(i).isNull()) continue;
                std::string key;
                appendEscaped(key, dict.keys()[i]);
                writeElement(out, "key", key, depth + 1);
                writeXmlValue(out, dict.valueAt(i), depth + 1);
            }
            out.append(static_cast<std::size_t>(depth), '\t');
            out += "</dict>\n";
            return;
        }
    }
}

}  // namespace

std::optional<PlistValue> parseXmlPlist(const uint8_t* bytes, std::size_t size, std::string& error) {
    return XmlPlistReader().read(bytes, size, error);
}

std::vector<uint8_t> writeXmlPlist(const PlistValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // A null root writes an empty <plist>, which parseXmlPlist refuses with "no value".
    writeXmlValue(out, root, 0);
    out += "</plist>\n";
    return std::vector<uint8_t>(out.begin(), out.end());
}
