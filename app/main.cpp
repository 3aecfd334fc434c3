// kestrova: the program. It stands in for the phone: it picks the device
// profile, the bundle and the documents folder, then runs the application in
// a window or headless.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "app/LauncherOptions.h"
#include "app/TestSceneApp.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/shell/WindowShell.h"

namespace {

namespace fs = std::filesystem;

// The installed bundle beside the program, else the source tree's.
std::string bundleFolder() {
    std::error_code ignored;
    fs::path installed = fs::read_symlink("/proc/self/exe", ignored).parent_path() / "../share/kestrova/resources";
    if (fs::is_directory(installed, ignored)) return fs::weakly_canonical(installed, ignored).string();
    return KESTROVA_SOURCE_RESOURCES;
}

std::string documentsFolder(const LauncherOptions& options) {
    if (!options.documents.empty()) return options.documents;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/kestrova";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kestrova";
}

int runHeadless(const LauncherOptions& options) {
    TestSceneApp app;
    HeadlessShell shell(app);
    shell.launch();
    if (!app.launched()) return 1;
    shell.runFrames(options.frames);
    bool written = options.screenshot.empty() || shell.screenshot(options.screenshot);
    shell.terminate();
    AutoreleasePool::drainCurrent();
    return written ? 0 : 1;
}

int runWindow(const LauncherOptions& options) {
    TestSceneApp app;
    WindowShell shell(app, options.device, "Kestrova");
    if (!shell.isOpen()) return 1;
    shell.run();
    AutoreleasePool::drainCurrent();
    return app.launched() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseLauncherOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "kestrova: %s\n%s", error.c_str(), launcherUsage());
        return 2;
    }
    // Software GL frees and faults in its per-frame memory unless glibc keeps it.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    setDeviceProfile(options->device);
    setBundleDirectory(bundleFolder());
    setDocumentsDirectory(documentsFolder(*options));
    return options->headless ? runHeadless(*options) : runWindow(*options);
}
