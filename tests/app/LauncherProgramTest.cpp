// The program `kestrova` as a player or a script runs it: what it prints,
// its exit status, and the sound it makes.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/save/GameState.h"
#include "platform/foundation/Folders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a program with the environment changed as given (an empty value
// removes the variable) and its output caught in files of the documents folder.
// A sanitizer build's leak checker keeps its statistics to itself.
Outcome run(const std::string& program, const std::vector<std::string>& arguments,
            std::map<std::string, std::string> environment = {}) {
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    environment["LSAN_OPTIONS"] = std::string(leakOptions ? leakOptions : "") + ":print_suppressions=0";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        if (!environment.count(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) {
        if (!value.empty()) variables.push_back(name + "=" + value);
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    fs::path out = fs::path(documentsDirectory()) / "stdout.txt";
    fs::path err = fs::path(documentsDirectory()) / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome outcome;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    return outcome;
}

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// A copy of the program in a folder of its own, with the bundle beside it
// holding only the given files.
std::string programWithBundle(bool bundleFolder, const std::vector<std::string>& files) {
    fs::path root = fs::path(documentsDirectory()) / "install";
    fs::create_directories(root / "bin");
    fs::copy_file(KESTROVA_PROGRAM, root / "bin/kestrova");
    if (bundleFolder) fs::create_directories(root / "share/kestrova");
    for (const std::string& file : files) fs::copy_file(fs::path(bundleDirectory()) / file, root / "share/kestrova" / file);
    return (root / "bin/kestrova").string();
}

}  // namespace

TEST(LauncherProgram, AnswersAndFailuresHaveTheirExitStatusAndOneLine) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        int status;
        std::string said;  // in the one line on stderr, or the start of stdout when it succeeds
    };
    std::string headless = "--headless";
    const std::string aFile = (fs::path(documentsDirectory()) / "a-file").string();
    std::ofstream(aFile) << "not a folder";
    for (const Case& c : std::vector<Case>{
             {"help", {"--help"}, {}, 0, "usage: kestrova"},
             {"short help", {"-h"}, {}, 0, "usage: kestrova"},
             {"version", {"--version"}, {}, 0, "kestrova " KESTROVA_VERSION "\n"},
             {"bad flag", {"--fullscreen"}, {}, 2, "unknown option --fullscreen"},
             {"bad device", {"--device", "watch"}, {}, 2, "unknown device watch"},
             {"no such level", {"--level", "61"}, {}, 2, "--level needs a level number from 1 to 60"},
             {"a level and the test scene", {"--test-scene", "--level", "2"}, {}, 2, "exclude each other"},
             {"no documents folder", {"--headless", "--documents", ""}, {}, 2, "--documents needs a folder"},
             {"documents in a file", {"--headless", "--documents", aFile}, {}, 2, aFile + " is not a folder"},
             {"no display", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 1, "--headless"},
             {"display gone", {}, {{"DISPLAY", ":4093"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 1,
              "DISPLAY=\":4093\""},
         }) {
        SCOPED_TRACE(c.what);
        Outcome outcome = run(KESTROVA_PROGRAM, c.arguments, c.environment);
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(outcome.out.rfind(c.said, 0), 0u) << outcome.out;
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(lineCount(outcome.err), 1u) << outcome.err;
            EXPECT_EQ(outcome.err.rfind("kestrova: ", 0), 0u) << outcome.err;
            EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        }
    }
}

TEST(LauncherProgram, NoBundleOrAMissingFileNamesTheFolder) {
    std::string program = programWithBundle(false, {});
    std::string folder = (fs::path(program).parent_path() / "../share/kestrova").lexically_normal().string();
    Outcome none = run(program, {"--headless"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(lineCount(none.err), 1u) << none.err;
    EXPECT_NE(none.err.find("no folder " + folder), std::string::npos) << none.err;

    fs::create_directories(folder);
    Outcome incomplete = run(program, {"--headless"});
    EXPECT_EQ(incomplete.status, 1);
    EXPECT_EQ(lineCount(incomplete.err), 1u) << incomplete.err;
    EXPECT_NE(incomplete.err.find("play.png is missing from " + folder), std::string::npos) << incomplete.err;
}

// The game started on a save cut short comes back with the save before it,
// and says on its standard error what it set aside and what it restored.
TEST(LauncherProgram, ADamagedSaveStartsTheGameFromTheLastGoodOne) {
    const fs::path folder = fs::path(documentsDirectory()) / "docs";
    const fs::path save = folder / GameState::kFileName;
    setDocumentsDirectory(folder.string());
    GameState::purgeSharedInstance();
    GameState::sharedInstance()->recordLevelPassed(1, 420);
    GameState::sharedInstance()->setCoins(900);
    GameState::purgeSharedInstance();
    fs::resize_file(save, fs::file_size(save) / 2);

    Outcome outcome = run(KESTROVA_PROGRAM, {"--headless", "--level", "1", "--frames", "3", "--documents", folder.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("GameState could not be read; kept as GameState.unreadable"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("GameState: started from the last good save, GameState.last-good"), std::string::npos)
        << outcome.err;
    GameState* restored = GameState::sharedInstance();
    EXPECT_EQ(restored->getScore(1), 420);
    EXPECT_EQ(restored->getScore(2), GameState::kScoreOpen);
    EXPECT_EQ(restored->getCoins(), 100);
    GameState::purgeSharedInstance();
}

// Named pipes at the save and at the defaults, which no one ever writes to, do
// not hold the start up: each is set aside with a line saying why.
TEST(LauncherProgram, SavesThatAreNamedPipesDoNotHoldTheStartUp) {
    const fs::path folder = fs::path(documentsDirectory()) / "docs";
    fs::create_directories(folder);
    const std::string save = (folder / GameState::kFileName).string();
    const std::string defaults = (folder / "UserDefaults.plist").string();
    for (const std::string& path : {save, defaults}) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;

    Outcome outcome = run(KESTROVA_PROGRAM, {"--headless", "--frames", "30", "--documents", folder.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    for (const std::string& said :
         {"Not a regular file: " + save, std::string("GameState could not be read; kept as GameState.unreadable"),
          "Not a regular file: " + defaults, "Moved unreadable " + defaults + " to " + defaults + ".unreadable"})
        EXPECT_NE(outcome.err.find(said), std::string::npos) << said << "\n" << outcome.err;
}

namespace {

// The 16-bit samples of a PCM WAV file; the data chunk runs to the end of the
// file when its size was never filled in.
std::vector<std::int16_t> wavSamples(const std::string& bytes) {
    std::vector<std::int16_t> samples;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return samples;
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    std::uint16_t format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            std::memcpy(&format, bytes.data() + at + 8, 2);
            std::memcpy(&bits, bytes.data() + at + 22, 2);
        } else if (id == "data") {
            // PCM, or the extensible format around PCM.
            if ((format != 1 && format != 0xFFFE) || bits != 16) return samples;
            std::size_t end = size == 0 || at + 8 + size > bytes.size() ? bytes.size() : at + 8 + size;
            samples.resize((end - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

}  // namespace

// OpenAL Soft's wave driver writes what the program plays to a file: the
// title's music, and the click of its Play button tapped at frame 5.
TEST(LauncherProgram, PlaysTheTitleMusicAndTheButtonsSound) {
    fs::path folder = documentsDirectory();
    fs::path wave = folder / "played.wav";
    std::ofstream(folder / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                             "frequency = 44100\n[wave]\nfile = " << wave.string() << "\n";
    // Play is the title's first button, right of the middle of the 480x320
    // phone screen, a little above half its height.
    Outcome outcome = run(KESTROVA_PROGRAM,
                          {"--headless", "--frames", "240", "--tap", "5:310,152", "--documents", (folder / "docs").string()},
                          {{"ALSOFT_CONF", (folder / "alsoft.conf").string()}, {"ALSOFT_DRIVERS", ""}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::vector<std::int16_t> samples = wavSamples(readFile(wave));
    ASSERT_GT(samples.size(), 4410u) << "less than 50 ms of sound written";
    double sumOfSquares = 0;
    int peak = 0;
    for (std::int16_t sample : samples) {
        sumOfSquares += static_cast<double>(sample) * sample;
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    double rmsDecibels = 10 * std::log10(sumOfSquares / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
    double peakDecibels = 20 * std::log10(peak / 32768.0);
    RecordProperty("rms_dbfs", std::to_string(rmsDecibels));
    RecordProperty("peak_dbfs", std::to_string(peakDecibels));
    EXPECT_GT(rmsDecibels, -50) << "peak " << peakDecibels << " dBFS";
    EXPECT_GT(peakDecibels, -30);
    EXPECT_LT(peak, 32767) << "clipped";
}
