#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/foundation/Folders.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/LogCapture.h"

namespace {

std::string defaultsPath() { return documentsDirectory() + "/UserDefaults.plist"; }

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

    NSUserDefaults reloaded(defaultsPath());
    EXPECT_TRUE(reloaded.boolForKey("kRated"));
    EXPECT_EQ(reloaded.integerForKey("kUseCount"), -3);
    EXPECT_EQ(reloaded.doubleForKey("kFirstUseDate"), 1.5e9);
    EXPECT_EQ(reloaded.stringForKey("kCurrentVersion"), "1.0");
    EXPECT_FALSE(reloaded.objectForKey("kGone"));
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

    defaults->setInteger(5, "kUseCount");
    EXPECT_EQ(NSUserDefaults(defaultsPath()).integerForKey("kUseCount"), 5);
    EXPECT_EQ(contentsOf(defaultsPath() + ".unreadable"), garbage);
}

}  // namespace

namespace {

// A worker and the main thread set values at the same time: none is lost, in
// memory or in the file.
TEST(UserDefaults, TwoThreadsSettingAtOnceLoseNothing) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    constexpr int kEach = 20;
    std::thread worker([defaults] {
        for (int i = 0; i < kEach; ++i) defaults->setInteger(i, "worker" + std::to_string(i));
    });
    for (int i = 0; i < kEach; ++i) {
        defaults->setInteger(i, "main" + std::to_string(i));
        defaults->integerForKey("worker0");
    }
    worker.join();
    NSUserDefaults reloaded(defaultsPath());
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(reloaded.integerForKey("worker" + std::to_string(i)), i);
        EXPECT_EQ(reloaded.integerForKey("main" + std::to_string(i)), i);
    }
}

}  // namespace
