#pragma once
// The launcher's command line: the device profile, headless runs, where the
// documents go, a level to play at once and the developers' test scene. The
// system itself reads no command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Geometry.h"

// A tap of a headless run: pressed at the start of a frame's turn, released
// at the start of the next one.
struct ScriptedTap {
    std::uint64_t frame = 1;
    // Window points from the top-left corner.
    CGPoint location;
};

struct LauncherOptions {
    DeviceProfile device = DeviceProfile::phone();
    bool headless = false;
    // Frames a headless run draws before it ends.
    std::uint64_t frames = 1;
    // Headless: where the last frame goes as a PNG file.
    std::string screenshot;
    // Empty: $XDG_DATA_HOME/kestrova, else ~/.local/share/kestrova.
    std::string documents;
    std::vector<ScriptedTap> taps;
    // The level (1..60) played at once; 0 opens the title.
    std::int32_t level = 0;
    // The engine's test scene instead of the game (for developers).
    bool testScene = false;
    // --help or --version: print and end; nothing else is read after them.
    bool help = false;
    bool version = false;
};

// The options, or nothing with the reason in `error`.
std::optional<LauncherOptions> parseLauncherOptions(int argc, char** argv, std::string& error);
// Why the folder given with --documents cannot hold the saved game (it is not
// a folder, cannot be made or cannot be written), or "" when it can. A missing
// folder is made.
std::string documentsFolderProblem(const std::string& folder);
// The usage text of --help.
const char* launcherUsage();
// "kestrova VERSION".
const char* launcherVersion();

// The device profile of a --device name: phone, phone-hd, phone-tall-hd,
// tablet, tablet-hd.
std::optional<DeviceProfile> deviceProfileNamed(const std::string& name);
