/*
 * Tests reading and writing property lists in XML and binary form. Values built from dictionaries,
 * arrays and scalar kinds are serialised, read back and compared, including key order, object
 * references and files whose format is found from their content. Typed getters are checked for
 * converting between kinds or returning the caller's fallback. Malformed binary lists assembled
 * through RawBplist, and malformed XML, must each fail with a log line. Edge cases pin down
 * non-finite dates, text XML cannot carry and nesting depth, so either format's output reads back
 * in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Folders.h"
#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/RawBplist.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Bytes = std::vector<uint8_t>;

// Holds one value of each kind, with keys set out of alphabetical order (zeta first) so the round
// trip can check insertion order; name mixes multi-byte UTF-8 with the characters <&> that XML
// must escape.
PlistValue sampleValue() {
    PlistDictionary frame;
    frame.set("frame", "{{2,2},{64,32}}");
    frame.set("rotated", false);
    PlistDictionary root;
    root.set("zeta", "first key written");
    root.set("name", "Kestrova \xE2\x80\x94 caf\xC3\xA9 \xF0\x9F\x9A\x9A <&>");
    root.set("count", 42);
    root.set("negative", int64_t{-7});
    root.set("large", std::numeric_limits<int64_t>::max());
    root.set("ratio", 0.1);
    root.set("on", true);
    root.set("bytes", PlistData{0, 1, 2, 0xFF, 0x80});
    root.set("when", PlistDate{1700000000});
    root.set("list", PlistArray{PlistValue(1), PlistValue("two"), PlistValue(PlistArray{})});
    root.set("frame.png", frame);
    return PlistValue(root);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(PropertyList, RoundTripsEveryKindInBothFormatsKeepingKeyOrder) {
    PlistValue original = sampleValue();
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        std::optional<PlistValue> read = readPropertyList(serializePropertyList(original, format));
        ASSERT_TRUE(read) << static_cast<int>(format);
        EXPECT_EQ(*read, original);
        // Key order is checked on its own, not only through equality.
        EXPECT_EQ(read->dictValue()->keys(), original.dictValue()->keys());
    }
}

TEST(PropertyList, RoundTripsLargeContainersAndObjectReferences) {
    PlistArray many;
    // 300 entries with UIDs up to 299000 check larger arrays and wide reference values in both
    // formats.
    for (int i = 0; i < 300; ++i) many.emplace_back(PlistUid{static_cast<uint64_t>(i * 1000)});
    PlistValue original(many);
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        std::optional<PlistValue> read = readPropertyList(serializePropertyList(original, format));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, original);
    }
}

TEST(PropertyList, FilesAreDetectedByContent) {
    std::string xmlPath = documentsDirectory() + "/a.plist";
    std::string binaryPath = documentsDirectory() + "/b.plist";
    ASSERT_TRUE(writePropertyListFile(xmlPath, sampleValue(), PlistFormat::Xml));
    ASSERT_TRUE(writePropertyListFile(binaryPath, sampleValue(), PlistFormat::Binary));
    // Both files end in .plist, so the reader must tell XML from binary by content.
    EXPECT_EQ(readPropertyListFile(xmlPath), sampleValue());
    EXPECT_EQ(readPropertyListFile(binaryPath), sampleValue());
    LogCapture log;
    EXPECT_FALSE(readPropertyListFile(documentsDirectory() + "/missing.plist"));
    // A missing file is refused without a log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST(PropertyList, TypedGettersConvertOrFallBack) {
    std::optional<PlistValue> read = readPropertyList(text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Kestrova//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>i</key><integer>12</integer><key>r</key><real>2.75</real>"
        "<key>s</key><string> 3.5 px</string><key>yes</key><string>YES</string><key>zero</key><string>000</string>"
        "<key>d</key><dict><key>n</key><integer>-0x10</integer></dict></dict></plist>"));
    ASSERT_TRUE(read);
    const PlistDictionary& d = *read->dictValue();
    EXPECT_EQ(d.intFor("i"), 12);
    // A real read as an integer is truncated: 2.75 gives 2.
    EXPECT_EQ(d.intFor("r"), 2);
    // The string " 3.5 px" gives 3.5: the leading space and trailing text are ignored.
    EXPECT_DOUBLE_EQ(d.doubleFor("s"), 3.5);
    EXPECT_DOUBLE_EQ(d.doubleFor("i"), 12.0);
    EXPECT_TRUE(d.boolFor("yes"));
    // "000" reads as false even with a fallback of true.
    EXPECT_FALSE(d.boolFor("zero", true));
    // A signed hex integer is accepted: -0x10 is -16.
    EXPECT_EQ(d.dictFor("d").intFor("n"), -16);
    EXPECT_EQ(d.intFor("missing", 9), 9);
    // A value of the wrong kind gives the fallback, as a missing key does; integers are not turned
    // into strings either.
    EXPECT_EQ(d.intFor("d", 5), 5);
    EXPECT_EQ(d.stringFor("i", "none"), "none");
    EXPECT_TRUE(d.arrayFor("i").empty());
    EXPECT_TRUE(d.dictFor("missing").empty());
}

TEST(PropertyList, HostileBinaryListsAreRefusedWithALogLine) {
    const Bytes ascii = {0x51, 'a'};
    const Bytes selfArray = {0xA1, 0x00};  // an array holding itself
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto raw = [](std::vector<Bytes> objects) {
        RawBplist b;
        b.objects = std::move(objects);
        return b;
    };
    // The top object index 5 points past a table of one object.
    RawBplist wideTop = raw({ascii});
    wideTop.top = 5;
    RawBplist badWidth = raw({ascii});
    badWidth.refWidth = 9;
    // Untouched list, used for truncation and as the final check that an intact list reads.
    Bytes valid = raw({ascii}).build();
    std::vector<Case> cases = {
        {"truncated", Bytes(valid.begin(), valid.begin() + 20)},
        {"header only", text("bplist00")},
        {"top object out of range", wideTop.build()},
        {"reference width", badWidth.build()},
        {"object count beyond the table", raw({ascii}).build(1000)},
        {"offset table past the end", raw({ascii}).build(0, 1000)},
        {"offset table inside the header", raw({ascii}).build(0, -static_cast<int64_t>(valid.size()))},
        {"object offset out of range", [&] {
             // Overwrites one byte counted from the end so that the object's offset falls out of
             // range.
             Bytes b = raw({ascii}).build();
             b[b.size() - 33] = 0xF0;
             return b;
         }()},
        {"cyclic array", raw({selfArray}).build()},
        {"cycle through a dictionary", raw({{0xD1, 0x01, 0x00}, ascii}).build()},
        {"reference out of range", raw({{0xA1, 0x07}}).build()},
        {"huge count", raw({{0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}}).build()},
        {"string longer than the file", raw({{0x5F, 0x12, 0x10, 0x00, 0x00, 0x00}}).build()},
        {"non-string key", raw({{0xD1, 0x01, 0x01}, {0x10, 0x01}}).build()},
        {"unknown marker", raw({{0x70}}).build()},
    };
    // Nesting beyond the bound: each array holds the next.
    RawBplist deep;
    // Array i holds a reference to object i+1, so the chain is 200 arrays deep before the string.
    for (int i = 0; i < 200; ++i) deep.objects.push_back({0xA1, static_cast<uint8_t>(i + 1)});
    deep.objects.push_back(ascii);
    // 200 two-byte objects plus the two-byte string and the 8-byte header pass 255 bytes, so
    // offsets need two bytes.
    deep.offsetWidth = 2;
    cases.push_back({"nesting too deep", deep.build()});
    // Shared references that double at every level: 2^40 values if expanded.
    RawBplist doubling;
    for (int i = 0; i < 40; ++i) {
        auto next = static_cast<uint8_t>(i + 1);
        // Each array lists the next object twice, so expanded copies double per level while the
        // file holds only 41 objects.
        doubling.objects.push_back({0xA2, next, next});
    }
    doubling.objects.push_back(ascii);
    cases.push_back({"exponential sharing", doubling.build()});

    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(readPropertyList(c.bytes)) << c.name;
        EXPECT_TRUE(log.contains("Cannot read property list")) << c.name;
    }
    // The intact list still reads, so each refusal comes from its damage.
    EXPECT_TRUE(readPropertyList(valid));
}

TEST(PropertyList, HostileXmlIsRefusedWithALogLine) {
    std::string deep;
    // 300 opening tags with none closed.
    for (int i = 0; i < 300; ++i) deep += "<array>";
    // &b; would expand to just 32 characters, so the entity case's refusal cannot rest on expanded
    // size.
    std::vector<std::pair<const char*, std::string>> cases = {
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<plist><string>&b;</string></plist>"},
        {"unknown element", "<plist><script/></plist>"},
        {"not well formed", "<plist><dict><key>a</key><string>x</dict></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"bad data", "<plist><data>@@@@</data></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"two roots", "<plist><true/><false/></plist>"},
        {"empty", "<plist></plist>"},
        {"nesting too deep", "<plist>" + deep},
    };
    for (const auto& [name, xml] : cases) {
        LogCapture log;
        EXPECT_FALSE(readPropertyList(text(xml))) << name;
        EXPECT_TRUE(log.contains("Cannot read property list")) << name;
    }
}

// A date alone makes the smallest list that holds one: 50 bytes.
TEST(PropertyList, BinaryDatesThatAreNotFiniteAreRefused) {
    for (double seconds : {std::nan(""), kInfinity, -kInfinity}) {
        RawBplist list;
        list.objects = {RawBplist::date(seconds)};
        const Bytes bytes = list.build();
        ASSERT_EQ(bytes.size(), 50u);
        LogCapture log;
        EXPECT_FALSE(readPropertyList(bytes)) << seconds;
        EXPECT_TRUE(log.contains("date is not a finite number")) << seconds;
    }
    RawBplist far;
    far.objects = {RawBplist::date(1e300)};
    // A huge but finite date is accepted; the reader adds kSecondsFrom1970To2001 to the stored
    // seconds.
    EXPECT_EQ(readPropertyList(far.build()), PlistValue(PlistDate{1e300 + kSecondsFrom1970To2001}));
}

// XML spells a date with a four-digit year: a moment outside those years is
// written as the nearest one that has it, and what is written reads back.
TEST(PropertyList, XmlDatesOutsideFourDigitYearsAreWrittenAsTheNearestBound) {
    const std::string first = "0001-01-01T00:00:00Z";
    const std::string last = "9999-12-31T23:59:59Z";
    // -0.5 is written as the whole second before zero, rounding down. The exact bounds are written
    // as themselves. One second beyond either bound, or any larger, infinite or NaN value, is
    // clamped, with NaN going to the first.
    const std::vector<std::pair<double, std::string>> cases = {
        {1700000000, "2023-11-14T22:13:20Z"},
        {-0.5, "1969-12-31T23:59:59Z"},
        {-62135596800.0, first},
        {253402300799.0, last},
        {-62135596801.0, first},
        {253402300800.0, last},
        {-1e300, first},
        {1e300, last},
        {-kInfinity, first},
        {kInfinity, last},
        {std::nan(""), first},
    };
    for (const auto& [seconds, expected] : cases) {
        const Bytes xml = serializePropertyList(PlistValue(PlistDate{seconds}), PlistFormat::Xml);
        EXPECT_NE(std::string(xml.begin(), xml.end()).find("<date>" + expected + "</date>"), std::string::npos)
            << seconds;
        std::optional<PlistValue> read = readPropertyList(xml);
        ASSERT_TRUE(read && read->isDate()) << seconds;
        const Bytes again = serializePropertyList(*read, PlistFormat::Xml);
        // Writing what was read gives the same bytes, so a clamped date stays stable once written.
        EXPECT_EQ(again, xml) << seconds;
    }
}

// Text XML cannot hold (C0 controls but tab, line feed and carriage return;
// U+FFFE, U+FFFF; bytes that are not well-formed UTF-8) is written as U+FFFD,
// in values and keys alike, so that a list read from a binary file and
// written as XML reads again; a carriage return survives as a reference.
TEST(PropertyList, XmlWritesWhatXmlCannotHoldAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const std::string text = std::string("a\x01" "b\x1F") + '\0' +
                             "c\rd\te\nf\xEF\xBF\xBF\xEF\xBF\xBEg\xEF\xBF\xBDh\xC0\xAFi\xE2\x82j";
    const std::string written = "a" + replacement + "b" + replacement + replacement + "c\rd\te\nf" + replacement +
                                replacement + "g" + replacement + "h" + replacement + replacement + "i" +
                                replacement + "j";
    PlistDictionary d;
    d.set(text, text);
    std::optional<PlistValue> read = readPropertyList(serializePropertyList(PlistValue(d), PlistFormat::Xml));
    ASSERT_TRUE(read);
    PlistDictionary expected;
    expected.set(written, written);
    EXPECT_EQ(*read, PlistValue(expected));
}

// Both formats take kMaxPlistNesting containers inside each other and refuse
// one more, so whatever one reads the other writes readably.
TEST(PropertyList, BothFormatsTakeTheSameNesting) {
    auto nested = [](int containers) {
        PlistValue value(PlistArray{});
        // Wraps the value containers - 1 times, so nested(1) is a single empty array and nested(n)
        // holds n arrays.
        for (int i = 1; i < containers; ++i) value = PlistValue(PlistArray{std::move(value)});
        return value;
    };
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        // Exactly kMaxPlistNesting levels must survive a write and read in each format; one more
        // is refused with a log line.
        EXPECT_TRUE(readPropertyList(serializePropertyList(nested(kMaxPlistNesting), format)));
        LogCapture log;
        EXPECT_FALSE(readPropertyList(serializePropertyList(nested(kMaxPlistNesting + 1), format)));
        EXPECT_TRUE(log.contains("nesting too deep"));
    }
}

}  // namespace
