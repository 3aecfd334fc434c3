/*
 * Checks the keyed archiver end to end. Archivable test classes encode themselves through
 * KeyedArchiver under string keys and rebuild themselves through KeyedUnarchiver, whose decode
 * calls give an empty optional or null for absent, ill-typed or bad entries. One test writes an
 * archive to a file, inspects the raw $archiver, $version, $objects and $top layout, then decodes
 * it back. Another hand-builds an archive to see each refusal logged. The rest check that damaged,
 * foreign or wrong-class input decodes to nothing, and that atomic writes replace whole files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PlistBinary.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/LogCapture.h"

namespace {

// Minimal archivable class whose decode falls back to an empty string and zero, so a missing key
// still yields a usable object.
struct Score : Archivable {
    std::string board;
    int32_t value = 0;
    const char* className() const override { return "Score"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeString(board, "board");
        coder.encodeInt(value, "value");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        board = coder.decodeString("board").value_or("");
        value = coder.decodeInt("value").value_or(0);
        return true;
    }
};

// Covers ints of two widths, a bool, a double, an int array, a property-list value, one nested
// object and a list of objects, so one round trip exercises scalar, container and object entries.
struct SavedState : Archivable {
    int32_t coins = 0;
    int64_t big = 0;
    bool flag = false;
    double ratio = 0;
    std::vector<int64_t> levels;
    PlistValue extra;
    Ref<Score> best;
    std::vector<Ref<Score>> queue;
    bool refuseInit = false;

    const char* className() const override { return "SavedState"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt(coins, "Coins");
        coder.encodeInt64(big, "Big");
        coder.encodeBool(flag, "Flag");
        coder.encodeDouble(ratio, "Ratio");
        coder.encodeIntArray(levels, "Levels");
        // A key starting with $ is stored with one more $, as the file test's $$Extra check shows,
        // and decodeValue with the same key still finds it.
        coder.encodeValue(extra, "$Extra");
        coder.encodeObject(best.get(), "Best");
        // encodeObjects takes raw const pointers, so the Refs are converted one by one; queue
        // keeps the objects alive while they are encoded.
        std::vector<const Archivable*> pending(queue.begin(), queue.end());
        coder.encodeObjects(pending, "Queue");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        coins = coder.decodeInt("Coins").value_or(0);
        big = coder.decodeInt64("Big").value_or(0);
        flag = coder.decodeBool("Flag").value_or(false);
        ratio = coder.decodeDouble("Ratio").value_or(0);
        levels = coder.decodeIntArray("Levels").value_or(std::vector<int64_t>{});
        extra = coder.decodeValue("$Extra").value_or(PlistValue());
        best = coder.decodeObject<Score>("Best");
        queue = coder.decodeObjects<Score>("Queue").value_or(std::vector<Ref<Score>>{});
        return true;
    }
};

// Sets a negative int, a value past 32 bits (2^40), a mixed property list, and one Score held both
// as best and as the first queue entry.
Ref<SavedState> sampleState() {
    Ref<SavedState> state = Ref<SavedState>::adopt(new SavedState);
    state->coins = -100;
    state->big = int64_t{1} << 40;
    state->flag = true;
    state->ratio = 0.25;
    state->levels = {65535, 0, 3};
    PlistDictionary extra;
    extra.set("name", "truck");
    extra.set("when", PlistDate{1.7e9});
    extra.set("list", PlistArray{PlistValue(1), PlistValue(2.5), PlistValue(PlistData{9})});
    state->extra = PlistValue(extra);
    Ref<Score> score = Ref<Score>::adopt(new Score);
    score->board = "total";
    score->value = 1234;
    state->best = score;
    state->queue = {score, Ref<Score>::adopt(new Score)};
    return state;
}

TEST(KeyedArchive, RoundTripsThroughAFileInTheStandardLayout) {
    std::string path = documentsDirectory() + "/GameState";
    Ref<SavedState> original = sampleState();
    ASSERT_TRUE(archiveRootObjectToFile(*original, path, "Data"));

    std::optional<PlistValue> raw = readPropertyListFile(path);
    ASSERT_TRUE(raw);
    const PlistDictionary& archive = *raw->dictValue();
    EXPECT_EQ(archive.stringFor("$archiver"), "NSKeyedArchiver");
    EXPECT_EQ(archive.intFor("$version"), 100000);
    const PlistArray& objects = archive.arrayFor("$objects");
    ASSERT_FALSE(objects.empty());
    // Index 0 of $objects holds the $null string, as in the hand-built archive below, so real
    // objects sit at 1 or above.
    EXPECT_EQ(objects[0].asString(), "$null");
    const PlistUid* root = archive.dictFor("$top").find("Data")->uidValue();
    ASSERT_TRUE(root);
    const PlistDictionary& rootObject = *objects.at(root->index).dictValue();
    EXPECT_EQ(rootObject.intFor("Coins"), -100);
    EXPECT_TRUE(rootObject.contains("$$Extra"));
    // An object dictionary names its class through a $class UID that points at a separate class
    // description in $objects.
    const PlistDictionary& classDescription = *objects.at(rootObject.find("$class")->uidValue()->index).dictValue();
    EXPECT_EQ(classDescription.stringFor("$classname"), "SavedState");
    // $classes lists the class chain, two entries here like the Probe and NSObject pair built by
    // archiveWithRoot.
    EXPECT_EQ(classDescription.arrayFor("$classes").size(), 2u);

    SavedState* read = unarchiveObjectWithFile<SavedState>(path, "Data");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coins, -100);
    EXPECT_EQ(read->big, int64_t{1} << 40);
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->ratio, 0.25);
    EXPECT_EQ(read->levels, original->levels);
    EXPECT_EQ(read->extra, original->extra);
    ASSERT_TRUE(read->best);
    EXPECT_EQ(read->best->board, "total");
    EXPECT_EQ(read->best->value, 1234);
    ASSERT_EQ(read->queue.size(), 2u);
    EXPECT_EQ(read->queue[0].get(), read->best.get());  // one object encoded twice stays one object
}

// Decodes the root's fields from an archive whose root dictionary is given.
struct Probe : Archivable {
    // Copied from next at construction, because the test holds no instance before the unarchiver
    // calls initWithCoder.
    std::function<void(KeyedUnarchiver&)> check;
    const char* className() const override { return "Probe"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
    bool initWithCoder(KeyedUnarchiver& coder) override {
        check(coder);
        return true;
    }
    static inline std::function<void(KeyedUnarchiver&)> next;
    Probe() { check = next; }
};

// Hand-builds a keyed archive: $objects holds $null at 0, the root fields at 1, their class
// description at 2 and the string text at 3. UIDs 1 to 3 resolve, and 4 or more are out of range;
// $top maps Data to UID 1.
std::vector<uint8_t> archiveWithRoot(PlistDictionary rootFields) {
    PlistDictionary classDescription;
    classDescription.set("$classname", "Probe");
    classDescription.set("$classes", PlistArray{PlistValue("Probe"), PlistValue("NSObject")});
    rootFields.set("$class", PlistUid{2});
    PlistDictionary top;
    top.set("Data", PlistUid{1});
    PlistDictionary archive;
    archive.set("$archiver", "NSKeyedArchiver");
    archive.set("$version", 100000);
    archive.set("$top", top);
    archive.set("$objects", PlistArray{PlistValue("$null"), PlistValue(rootFields), PlistValue(classDescription),
                                       PlistValue("text")});
    return writeBinaryPlist(PlistValue(archive));
}

TEST(KeyedArchive, DecodeCallsRefuseWrongTypesAndBadReferences) {
    PlistDictionary fields;
    fields.set("text", PlistUid{3});
    fields.set("int", 7);
    // 2^33 does not fit 32 bits, so decodeInt must refuse it.
    fields.set("wide", int64_t{1} << 33);
    fields.set("badUid", PlistUid{99});
    // UID 1 is the root itself, so decoding it as an object is a cycle.
    fields.set("self", PlistUid{1});
    Probe::next = [](KeyedUnarchiver& coder) {
        EXPECT_EQ(coder.decodeString("text"), "text");
        EXPECT_EQ(coder.decodeInt("int"), 7);
        EXPECT_FALSE(coder.decodeInt("missing"));
        struct Case {
            const char* name;
            bool decoded;
        };
        std::vector<Case> refused = {
            {"string as int", coder.decodeInt("text").has_value()},
            {"int as string", coder.decodeString("int").has_value()},
            {"int64 as int", coder.decodeInt("wide").has_value()},
            {"uid as double", coder.decodeDouble("text").has_value()},
            {"uid out of range", coder.decodeValue("badUid").has_value()},
            {"object out of range", coder.decodeObject<Probe>("badUid") != nullptr},
            {"cyclic object", coder.decodeObject<Probe>("self") != nullptr},
            {"string as object", coder.decodeObject<Probe>("text") != nullptr},
            {"string as objects", coder.decodeObjects<Probe>("text").has_value()},
        };
        for (const Case& c : refused) EXPECT_FALSE(c.decoded) << c.name;
    };
    LogCapture log;
    EXPECT_TRUE(unarchiveObjectWithData<Probe>(archiveWithRoot(fields), "Data"));
    // Nine lines, as many as the refused calls; the successful and missing-key decodes run under
    // the same capture.
    EXPECT_EQ(log.lines().size(), 9u);
    EXPECT_TRUE(log.contains("object reference out of range"));
    EXPECT_TRUE(log.contains("cyclic object reference"));
}

TEST(KeyedArchive, WrongClassTruncatedAndGarbageFilesAreRefused) {
    std::vector<uint8_t> good = archivedDataWithRootObject(*sampleState(), "Data");
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"garbage", std::vector<uint8_t>(200, 0x5A)},
        {"a plain property list", serializePropertyList(PlistValue(PlistArray{}), PlistFormat::Binary)},
    };
    for (const auto& [name, bytes] : cases) {
        std::string path = documentsDirectory() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        LogCapture log;
        EXPECT_FALSE(unarchiveObjectWithFile<SavedState>(path, "Data")) << name;
        EXPECT_FALSE(log.lines().empty()) << name;
    }
    LogCapture log;
    // The root was archived as SavedState, so asking for Score fails and the log names both
    // classes.
    EXPECT_FALSE(unarchiveObjectWithData<Score>(good, "Data"));
    EXPECT_TRUE(log.contains("class SavedState where Score was expected"));
    EXPECT_FALSE(unarchiveObjectWithData<SavedState>(good, "Other"));
    EXPECT_FALSE(unarchiveObjectWithFile<SavedState>(documentsDirectory() + "/none", "Data"));
}

TEST(AtomicFile, ReplacesWholeFilesAndLeavesNoTemporaryFiles) {
    std::string folder = documentsDirectory();
    std::string path = folder + "/save";
    ASSERT_TRUE(writeFileAtomically(path, {1, 2, 3}));
    // A shorter second write: a file updated in place would keep the trailing 3.
    ASSERT_TRUE(writeFileAtomically(path, {4, 5}));
    EXPECT_EQ(readFileContents(path), (std::vector<uint8_t>{4, 5}));
    // Only the save file remains in the folder, so neither write left a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    LogCapture log;
    // With no parent folder the temporary file cannot be created, and the write fails with that
    // log line.
    EXPECT_FALSE(writeFileAtomically(folder + "/no/such/folder/save", {1}));
    EXPECT_TRUE(log.contains("Cannot create a temporary file"));
}

}  // namespace
