/*
 * Turns the launcher's argv into a LauncherOptions value and checks the documents folder given
 * with it. parseLauncherOptions walks the arguments once, using the small parsers here for numbers
 * and taps. It then checks the combinations that no single option can. On any problem it stops
 * with the reason in error and returns no options. main prints the usage and version text from
 * here and calls documentsFolderProblem only when a folder was given.
 */
#include "app/LauncherOptions.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "game/screens/level/LevelClasses.h"

namespace {

// std::from_chars takes no sign or spaces, so "-3", "+3" and " 3" fail. Trailing characters
// ("5x"), values beyond 64 bits and 0 fail too; "30" gives 30.
bool parseCount(const char* text, std::uint64_t& count) {
    const char* end = text + std::strlen(text);
    auto [stop, problem] = std::from_chars(text, end, count);
    return problem == std::errc() && stop == end && count > 0;
}

// The same strict parse as parseCount, bounded to 1..kLevelCount: "7" passes, "0" and "07x" do
// not.
bool parseLevel(const char* text, std::int32_t& level) {
    const char* end = text + std::strlen(text);
    auto [stop, problem] = std::from_chars(text, end, level);
    return problem == std::errc() && stop == end && level >= 1 && level <= kLevelCount;
}

// FRAME:X,Y with a positive frame and finite coordinates.
bool parseTap(const char* text, ScriptedTap& tap) {
    const char* end = text + std::strlen(text);
    // Example: "12:100,50.5" gives frame 12 at (100, 50.5). Each separator is checked only after
    // confirming the cursor is not at the end, so no character past the text is read.
    auto [afterFrame, frameProblem] = std::from_chars(text, end, tap.frame);
    if (frameProblem != std::errc() || tap.frame == 0 || afterFrame == end || *afterFrame != ':') return false;
    auto [afterX, xProblem] = std::from_chars(afterFrame + 1, end, tap.location.x);
    if (xProblem != std::errc() || afterX == end || *afterX != ',') return false;
    auto [afterY, yProblem] = std::from_chars(afterX + 1, end, tap.location.y);
    // from_chars accepts "inf" and "nan" for floating point, which the finiteness test then turns
    // away.
    return yProblem == std::errc() && afterY == end && std::isfinite(tap.location.x) && std::isfinite(tap.location.y);
}

}  // namespace

const char* launcherUsage() {
    return "usage: kestrova [--level N | --test-scene] [--device NAME] [--documents DIR]\n"
           "       kestrova --headless [--level N | --test-scene] [--frames N] [--screenshot FILE] [--tap FRAME:X,Y]...\n"
           "                [--device NAME] [--documents DIR]\n"
           "       kestrova --help | --version\n"
           "\n"
           "Plays Kestrova in a window, from its title screen. F11 or Alt+Enter switches to full screen\n"
           "and back; Escape goes back, pauses a level or resumes it, and quits on the title; the mouse\n"
           "is a finger; the arrow keys or a gamepad tilt the device. In a level, X is the accelerator\n"
           "and Z the brake (or touch the right and left halves, or the buttons of button steering).\n"
           "\n"
           "  --device NAME      the device the window stands for: phone (480x320), phone-hd (960x640),\n"
           "                     phone-tall-hd (1136x640), tablet (1024x768), tablet-hd (2048x1536);\n"
           "                     a window shows its points at the largest whole scale the screen holds\n"
           "  --level N          plays level N (1 to 60) at once\n"
           "  --test-scene       shows the engine's test scene instead of the game (for developers)\n"
           "  --documents DIR    where the saved game goes\n"
           "                     (default $XDG_DATA_HOME/kestrova, else ~/.local/share/kestrova)\n"
           "  --headless         draws without a window on a 60 Hz virtual clock\n"
           "  --frames N         how many frames a headless run draws (default 1)\n"
           "  --screenshot FILE  writes the last headless frame to FILE as PNG\n"
           "  --tap FRAME:X,Y    taps a headless run's screen at X,Y (points from the top left) at\n"
           "                     frame FRAME (the first is 1); may be given more than once\n"
           "  -h, --help         shows this text\n"
           "  --version          shows the version\n"
           "\n"
           "Exit status: 0 when the game ended normally, 1 when it could not run (no display,\n"
           "missing game files, no OpenGL ES 2.0, a screenshot not written), 2 for a bad command line.\n";
}

// The version comes from the build's KESTROVA_VERSION macro, which must be a string literal for
// this concatenation to compile.
const char* launcherVersion() { return "kestrova " KESTROVA_VERSION; }

// Names are matched exactly and case-sensitively; anything else gives no profile, and
// parseLauncherOptions reports an unknown device.
std::optional<DeviceProfile> deviceProfileNamed(const std::string& name) {
    if (name == "phone") return DeviceProfile::phone();
    if (name == "phone-hd") return DeviceProfile::phoneHD();
    if (name == "phone-tall-hd") return DeviceProfile::tallPhoneHD();
    if (name == "tablet") return DeviceProfile::tablet();
    if (name == "tablet-hd") return DeviceProfile::tabletHD();
    return std::nullopt;
}

std::optional<LauncherOptions> parseLauncherOptions(int argc, char** argv, std::string& error) {
    LauncherOptions options;
    bool framesGiven = false;
    // Options are read left to right. A repeated --device, --frames, --level, --screenshot or
    // --documents keeps its last value, while each --tap adds one more tap.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Help and version end the scan at once, so anything after them is never checked; an error
        // in an earlier argument still wins.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        if (option == "--version") {
            options.version = true;
            return options;
        }
        bool takesValue = option == "--device" || option == "--frames" || option == "--screenshot" ||
                          option == "--documents" || option == "--tap" || option == "--level";
        // Checked before the value is taken with argv[++i], so a trailing "--level" is reported
        // rather than read past argv.
        if (takesValue && i + 1 >= argc) {
            error = option + " needs a value";
            return std::nullopt;
        }
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--test-scene") {
            options.testScene = true;
        } else if (option == "--device") {
            auto device = deviceProfileNamed(argv[++i]);
            if (!device) {
                error = std::string("unknown device ") + argv[i];
                return std::nullopt;
            }
            options.device = *device;
        } else if (option == "--frames") {
            if (!parseCount(argv[++i], options.frames)) {
                error = std::string("--frames needs a positive whole number, not ") + argv[i];
                return std::nullopt;
            }
            // Recorded separately because frames keeps its default of 1 when --frames is absent,
            // and the headless check below must still see an explicit --frames 1.
            framesGiven = true;
        } else if (option == "--screenshot") {
            options.screenshot = argv[++i];
        } else if (option == "--level") {
            if (!parseLevel(argv[++i], options.level)) {
                error = std::string("--level needs a level number from 1 to 60, not ") + argv[i];
                return std::nullopt;
            }
        } else if (option == "--documents") {
            options.documents = argv[++i];
            if (options.documents.empty()) {
                error = "--documents needs a folder, not an empty path";
                return std::nullopt;
            }
        } else if (option == "--tap") {
            ScriptedTap tap;
            if (!parseTap(argv[++i], tap)) {
                error = std::string("--tap needs FRAME:X,Y (a frame from 1, two numbers), not ") + argv[i];
                return std::nullopt;
            }
            options.taps.push_back(tap);
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    // level is 0 unless --level was given, so this rejects the pair in either order.
    if (options.testScene && options.level) {
        error = "--level and --test-scene exclude each other";
        return std::nullopt;
    }
    if (!options.headless && (framesGiven || !options.screenshot.empty() || !options.taps.empty())) {
        error = "--frames, --screenshot and --tap need --headless";
        return std::nullopt;
    }
    return options;
}

std::string documentsFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string named = "--documents " + folder;
    std::error_code error;
    // A file in the way is reported before anything is made. The error code from exists is
    // overwritten by create_directories, which clears it on success and when the folder already
    // exists.
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return named + " is not a folder";
    fs::create_directories(folder, error);
    if (error) return named + " cannot be made: " + error.message();
    // Writing files needs W_OK, and reaching them inside the folder needs X_OK; errno's text gives
    // the reason, such as "Permission denied".
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return named + " cannot be written: " + std::strerror(errno);
    return {};
}
