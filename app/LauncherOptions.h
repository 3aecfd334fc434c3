#pragma once
// The launcher's command line: the device profile, headless runs and where
// the documents go. The system itself reads no command line.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/DeviceProfile.h"

struct LauncherOptions {
    DeviceProfile device = DeviceProfile::phone();
    bool headless = false;
    // Frames a headless run draws before it ends.
    std::uint64_t frames = 1;
    // Headless: where the last frame goes as a PNG file.
    std::string screenshot;
    // Empty: $XDG_DATA_HOME/kestrova, else ~/.local/share/kestrova.
    std::string documents;
};

// The options, or nothing with the reason in `error`.
std::optional<LauncherOptions> parseLauncherOptions(int argc, char** argv, std::string& error);
const char* launcherUsage();

// The device profile of a --device name: phone, phone-hd, phone-tall-hd,
// tablet, tablet-hd.
std::optional<DeviceProfile> deviceProfileNamed(const std::string& name);
