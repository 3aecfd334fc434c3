#include "app/LauncherOptions.h"

#include <charconv>
#include <cstring>

namespace {

bool parseCount(const char* text, std::uint64_t& count) {
    const char* end = text + std::strlen(text);
    auto [stop, problem] = std::from_chars(text, end, count);
    return problem == std::errc() && stop == end && count > 0;
}

}  // namespace

const char* launcherUsage() {
    return "usage: kestrova [--device phone|phone-hd|phone-tall-hd|tablet|tablet-hd] [--documents DIR]\n"
           "                [--headless [--frames N] [--screenshot FILE]]\n";
}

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
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        bool takesValue = option == "--device" || option == "--frames" || option == "--screenshot" ||
                          option == "--documents";
        if (takesValue && i + 1 >= argc) {
            error = option + " needs a value";
            return std::nullopt;
        }
        if (option == "--headless") {
            options.headless = true;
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
            framesGiven = true;
        } else if (option == "--screenshot") {
            options.screenshot = argv[++i];
        } else if (option == "--documents") {
            options.documents = argv[++i];
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    if (!options.headless && (framesGiven || !options.screenshot.empty())) {
        error = "--frames and --screenshot need --headless";
        return std::nullopt;
    }
    return options;
}
