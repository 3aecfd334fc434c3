/*
 * Tests the user-defaults store, which keeps its values in a property-list file under the
 * documents folder. Each test writes values through the shared standardUserDefaults object, or
 * through an instance built on a path. It then builds a second instance on the same path to see
 * what actually reached the file. Unreadable XML, leftover temporary files, things that are not
 * regular files and binary lists built with RawBplist check two things: that a bad file is moved
 * to a .unreadable name, and that the next setting writes a file that reads again. LogCapture
 * checks the messages logged along the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/RawBplist.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NotRegularFiles.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string defaultsPath() { return documentsDirectory() + "/UserDefaults.plist"; }

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(UserDefaults, ValuesPersistAcrossReload) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, "kRated");
    defaults->setInteger(-3, "kUseCount");
    defaults->setDouble(1.5e9, "kFirstUseDate");
    defaults->setString("1.0", "kCurrentVersion");
    defaults->setBool(true, "kGone");
    defaults->removeObjectForKey("kGone");
    EXPECT_TRUE(defaults->synchronize());

    // This instance reads the file itself, so it sees only what synchronize wrote, and not the
    // removed key.
    NSUserDefaults reloaded(defaultsPath());
    EXPECT_TRUE(reloaded.boolForKey("kRated"));
    EXPECT_EQ(reloaded.integerForKey("kUseCount"), -3);
    EXPECT_EQ(reloaded.doubleForKey("kFirstUseDate"), 1.5e9);
    EXPECT_EQ(reloaded.stringForKey("kCurrentVersion"), "1.0");
    EXPECT_FALSE(reloaded.objectForKey("kGone"));
    // Missing keys read as 0 and as the empty string rather than failing.
    EXPECT_EQ(reloaded.integerForKey("kMissing"), 0);
    EXPECT_EQ(reloaded.stringForKey("kMissing"), "");
}

TEST(UserDefaults, AnUnreadableFileIsMovedAsideNotOverwritten) {
    const std::string garbage = "<plist><dict><key>broken";
    std::ofstream(defaultsPath()) << garbage;
    LogCapture log;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults->objectForKey("broken"));
    EXPECT_TRUE(log.contains("Moved unreadable"));
    EXPECT_EQ(contentsOf(defaultsPath() + ".unreadable"), garbage);

    // Setting a value writes a fresh file, while the .unreadable copy keeps the original bytes
    // untouched.
    defaults->setInteger(5, "kUseCount");
    EXPECT_EQ(NSUserDefaults(defaultsPath()).integerForKey("kUseCount"), 5);
    EXPECT_EQ(contentsOf(defaultsPath() + ".unreadable"), garbage);
}

TEST(UserDefaults, TemporaryFilesOfInterruptedWritesGoWhenTheDefaultsAreRead) {
    NSUserDefaults(defaultsPath()).setInteger(3, "kUseCount");
    // Named like a temporary file beside the defaults. Reading the defaults must delete it and
    // still return the real file's value of 3.
    const std::string leftover = defaultsPath() + ".tmp-Q1w2E3";
    std::ofstream(leftover) << "<plist><dict><key>kUse";
    LogCapture log;
    NSUserDefaults reloaded(defaultsPath());
    EXPECT_EQ(reloaded.integerForKey("kUseCount"), 3);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(log.contains("left by an interrupted save"));
}

// Defaults that are not a regular file are set aside, unread and unwaited
// for, and the defaults start empty and are written again.
TEST(UserDefaults, DefaultsThatAreNotARegularFileAreSetAside) {
    const std::vector<NotRegularFile>& things = notRegularFiles();
    for (std::size_t i = 0; i < things.size(); ++i) {
        const NotRegularFile& thing = things[i];
        SCOPED_TRACE(thing.kind);
        // Each kind gets its own numbered folder so that the files and .unreadable names left by
        // earlier rounds do not collide.
        const std::filesystem::path folder = std::filesystem::path(documentsDirectory()) / std::to_string(i);
        std::filesystem::create_directory(folder);
        const std::string path = (folder / "UserDefaults.plist").string();
        ASSERT_TRUE(thing.make(path));
        // symlink_status does not follow a link, so the type recorded is that of the thing itself.
        // The later check on the .unreadable path shows it was moved as it was, not followed or
        // copied.
        const std::filesystem::file_type type = std::filesystem::symlink_status(path).type();

        LogCapture log;
        NSUserDefaults defaults(path);
        EXPECT_FALSE(defaults.objectForKey("kUseCount"));
        EXPECT_TRUE(log.contains("Not a regular file: " + path));
        EXPECT_TRUE(log.contains("Moved unreadable " + path + " to " + path + ".unreadable"));
        EXPECT_EQ(std::filesystem::symlink_status(path + ".unreadable").type(), type);

        defaults.setInteger(5, "kUseCount");
        EXPECT_EQ(NSUserDefaults(path).integerForKey("kUseCount"), 5);
    }
}

// The defaults read a binary file and write XML back at the next setting: a
// date that is not a number sets the file aside, a date past the XML years is
// written as the last one, and either way the file written reads back.
TEST(UserDefaults, BinaryDatesAreReadThenWrittenBackSafely) {
    // The key object: a marker byte followed by the four letters of "when".
    const std::vector<uint8_t> key = {0x54, 'w', 'h', 'e', 'n'};
    auto dateAlone = [](double seconds) {
        RawBplist list;
        list.objects = {RawBplist::date(seconds)};
        return list.build();
    };
    auto dateUnderKey = [&](double seconds) {
        RawBplist list;
        // Object 0 is a one-entry dictionary whose one-byte references name object 1 as the key
        // and object 2 as the value. top stays 0, so the dictionary is the root.
        list.objects = {{0xD1, 0x01, 0x02}, key, RawBplist::date(seconds)};
        return list.build();
    };
    const double last = 253402300799.0;  // 9999-12-31T23:59:59Z
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool setAside;
        std::optional<PlistValue> when;
    };
    const std::vector<Case> cases = {
        {"the 50-byte list of a NaN date", dateAlone(std::nan("")), true, std::nullopt},
        {"a NaN date under a key", dateUnderKey(std::nan("")), true, std::nullopt},
        {"an infinite date under a key", dateUnderKey(-kInfinity), true, std::nullopt},
        {"a date of 1e300 seconds", dateUnderKey(1e300), false, PlistValue(PlistDate{last})},
    };
    for (const Case& c : cases) {
        // Removed each round so that the exists check sees only the file set aside for this case.
        std::filesystem::remove(defaultsPath() + ".unreadable");
        ASSERT_TRUE(writeFileAtomically(defaultsPath(), c.bytes)) << c.name;
        NSUserDefaults defaults(defaultsPath());
        EXPECT_EQ(std::filesystem::exists(defaultsPath() + ".unreadable"), c.setAside) << c.name;
        // Setting a value writes the file back. The reload then shows that the written file reads,
        // and that the date was dropped or kept as the case expects.
        defaults.setInteger(7, "kUseCount");

        NSUserDefaults reloaded(defaultsPath());
        EXPECT_EQ(reloaded.integerForKey("kUseCount"), 7) << c.name;
        EXPECT_EQ(reloaded.objectForKey("when"), c.when) << c.name;
    }
}

// A binary file may hold text that XML cannot: the next setting still writes
// a file that reads again, with every value kept (that text as U+FFFD).
TEST(UserDefaults, TextThatXmlCannotHoldIsWrittenBackReadably) {
    PlistDictionary stored;
    // The text after 1.0 is two characters that XML cannot hold. Each one comes back as one
    // U+FFFD, as the check at the end expects.
    stored.set("kQuillavetCurrentVersion", std::string("1.0\x01\xEF\xBF\xBF"));
    stored.set("kQuillavetUseCount", 12);
    ASSERT_TRUE(writeFileAtomically(defaultsPath(), serializePropertyList(PlistValue(stored), PlistFormat::Binary)));
    NSUserDefaults defaults(defaultsPath());
    defaults.setInteger(13, "kQuillavetUseCount");

    LogCapture log;
    NSUserDefaults reloaded(defaultsPath());
    // An empty log means the rewritten file was read without being set aside or reported.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(reloaded.stringForKey("kQuillavetCurrentVersion"), "1.0\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(reloaded.integerForKey("kQuillavetUseCount"), 13);
}

}  // namespace

namespace {

// A worker and the main thread set values at the same time: none is lost, in
// memory or in the file.
TEST(UserDefaults, TwoThreadsSettingAtOnceLoseNothing) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    constexpr int kEach = 20;
    // Both threads set distinct keys through the same object, so a lost update would show up as a
    // missing key on reload.
    std::thread worker([defaults] {
        for (int i = 0; i < kEach; ++i) defaults->setInteger(i, "worker" + std::to_string(i));
    });
    for (int i = 0; i < kEach; ++i) {
        defaults->setInteger(i, "main" + std::to_string(i));
        // The main thread also reads while the worker writes, so reads mix with the writes.
        defaults->integerForKey("worker0");
    }
    worker.join();
    // The reload reads only the file, so this checks that the last write held every key from both
    // threads.
    NSUserDefaults reloaded(defaultsPath());
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(reloaded.integerForKey("worker" + std::to_string(i)), i);
        EXPECT_EQ(reloaded.integerForKey("main" + std::to_string(i)), i);
    }
}

}  // namespace
