/*
 * Checks how the launcher's command line is read, along with the device profiles and the folder
 * check it relies on. parse() prepends a program name and hands argv to parseLauncherOptions,
 * which either fills a LauncherOptions or returns none and sets the error text. The tests cover
 * every option and its defaults, the inputs that are refused, help and version winning over
 * whatever follows them, the window profile for each device name, and documentsFolderProblem,
 * which returns an empty string for a usable folder and a message otherwise.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LauncherOptions.h"
#include "platform/foundation/Folders.h"

namespace {

// The words are taken by value so the copy can lend mutable char* pointers through data(); those
// strings outlive the parse call that reads them. The word inserted first fills the program-name
// slot of argv[0], so the tests list only the options.
std::optional<LauncherOptions> parse(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "kestrova");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return parseLauncherOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(LauncherOptions, ReadsEveryOption) {
    std::string error;
    // A tap reads frame:x,y with a whole frame and decimal coordinates, so "9:0.5,319.5" gives
    // frame 9 at (0.5, 319.5).
    auto options = parse({"--device", "phone-tall-hd", "--headless", "--frames", "12", "--screenshot", "last.png",
                          "--documents", "/tmp/docs", "--tap", "5:240,240", "--tap", "9:0.5,319.5", "--level", "60"},
                         error);
    ASSERT_TRUE(options) << error;
    // phone-tall-hd gives 568x320 points at scale 2.
    EXPECT_EQ(options->device.windowSize, CGSizeMake(568, 320));
    EXPECT_EQ(options->device.scale, 2);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 12u);
    EXPECT_EQ(options->screenshot, "last.png");
    EXPECT_EQ(options->documents, "/tmp/docs");
    ASSERT_EQ(options->taps.size(), 2u);
    EXPECT_EQ(options->taps[0].frame, 5u);
    EXPECT_EQ(options->taps[0].location, (CGPoint{240, 240}));
    EXPECT_EQ(options->taps[1].frame, 9u);
    EXPECT_EQ(options->taps[1].location, (CGPoint{0.5, 319.5}));
    EXPECT_EQ(options->level, 60);
    EXPECT_FALSE(options->help || options->version);

    // An empty argument list gives the 480x320 phone window, not headless.
    auto defaults = parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device.windowSize, CGSizeMake(480, 320));
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->level, 0) << "the title";
    EXPECT_FALSE(defaults->testScene) << "the game, not the test scene";
    auto developers = parse({"--test-scene", "--headless"}, error);
    ASSERT_TRUE(developers) << error;
    EXPECT_TRUE(developers->testScene);
}

TEST(LauncherOptions, RefusesWhatItCannotUse) {
    // Each word list must fail with a non-empty error. Together the cases show the rules:
    // --frames, --screenshot and --tap need --headless; frames must be a whole number from 1; a
    // tap is frame:x,y with a frame from 1 and exactly two finite numbers; --level takes 1 to 60
    // and cannot be combined with --test-scene; --documents needs a non-empty value.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--device", "watch"},
             {"--headless", "--frames", "0"},
             {"--headless", "--frames", "12x"},
             {"--headless", "--frames", "-3"},
             {"--frames", "3"},
             {"--screenshot", "a.png"},
             {"--documents"},
             {"--documents", ""},
             {"--fullscreen"},
             {"--tap", "5:1,2"},
             {"--headless", "--tap"},
             {"--headless", "--tap", "0:1,2"},
             {"--headless", "--tap", "5:1"},
             {"--headless", "--tap", "5:1,2,3"},
             {"--headless", "--tap", "5:nan,2"},
             {"--headless", "--tap", "x:1,2"},
             {"--level"},
             {"--level", "0"},
             {"--level", "61"},
             {"--level", "1.5"},
             {"--level", "first"},
             {"--level", "3", "--test-scene"}}) {
        std::string error;
        // The first word is streamed so that a failing case can be told apart from the others.
        EXPECT_FALSE(parse(words, error)) << words.front();
        EXPECT_FALSE(error.empty());
    }
}

// Help and version answer at once, whatever follows them.
TEST(LauncherOptions, HelpAndVersionComeFirst) {
    struct Case {
        std::vector<std::string> words;
        bool help, version;
    };
    // "-h --bogus" still gives help, and --version wins even though the trailing --frames has no
    // value and would fail alone.
    for (const Case& c : {Case{{"--help"}, true, false}, Case{{"-h", "--bogus"}, true, false},
                          Case{{"--device", "tablet", "--version", "--frames"}, false, true}}) {
        std::string error;
        auto options = parse(c.words, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->help, c.help);
        EXPECT_EQ(options->version, c.version);
    }
    // KESTROVA_VERSION is pasted into the literal, so the version text is the program name, a
    // space, and then that value.
    EXPECT_EQ(std::string(launcherVersion()), "kestrova " KESTROVA_VERSION);
    EXPECT_NE(std::string(launcherUsage()).find("--headless"), std::string::npos);
}

TEST(LauncherOptions, DeviceNamesGiveTheWindowProfiles) {
    struct Case {
        const char* name;
        int idiom;
        double scale;
        CGSize points;
    };
    // The hd variants double the scale but keep the same points; each profile reports system
    // version 9.0.
    for (const Case& c : {Case{"phone", kDeviceIdiomPhone, 1, {480, 320}}, Case{"phone-hd", kDeviceIdiomPhone, 2, {480, 320}},
                          Case{"phone-tall-hd", kDeviceIdiomPhone, 2, {568, 320}},
                          Case{"tablet", kDeviceIdiomPad, 1, {1024, 768}}, Case{"tablet-hd", kDeviceIdiomPad, 2, {1024, 768}}}) {
        auto device = deviceProfileNamed(c.name);
        ASSERT_TRUE(device) << c.name;
        EXPECT_EQ(device->idiom, c.idiom) << c.name;
        EXPECT_EQ(device->scale, c.scale) << c.name;
        EXPECT_EQ(device->windowSize, c.points) << c.name;
        EXPECT_EQ(device->systemVersion, "9.0") << c.name;
    }
}

// The saved game needs a folder it can write; a missing one is made.
TEST(LauncherOptions, TheDocumentsFolderMustHoldTheSavedGame) {
    const std::filesystem::path root = documentsDirectory();
    // A plain file, used for the not-a-folder case and for the path beneath it that cannot be
    // made.
    std::ofstream(root / "a-file") << "not a folder";
    // A missing nested path is created and then passes the check.
    EXPECT_EQ(documentsFolderProblem((root / "new/games").string()), "");
    EXPECT_TRUE(std::filesystem::is_directory(root / "new/games"));
    EXPECT_EQ(documentsFolderProblem(root.string()), "");
    EXPECT_EQ(documentsFolderProblem((root / "a-file").string()), "--documents " + (root / "a-file").string() + " is not a folder");
    EXPECT_NE(documentsFolderProblem((root / "a-file/below").string()).find("cannot be made"), std::string::npos);
    if (geteuid() != 0) {  // the superuser writes anywhere
        std::filesystem::create_directories(root / "read-only");
        // Read and execute without write leaves the folder unwritable for a user other than the
        // superuser.
        std::filesystem::permissions(root / "read-only", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_NE(documentsFolderProblem((root / "read-only").string()).find("cannot be written"), std::string::npos);
    }
}
