// kestrova: the program. It stands in for the phone: it picks the device
// profile, the bundle and the documents folder, then runs the application in
// a window or headless. Exit status: 0 done, 1 could not run, 2 bad command
// line; every failure says why in one line on standard error.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/LauncherOptions.h"
#include "app/TestSceneApp.h"
#include "engine/core/CCDirector.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/shell/WindowShell.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Every failure goes through here, so each message is one line on standard error, prefixed with
// the program name.
void fail(const std::string& reason) { std::fprintf(stderr, "kestrova: %s\n", reason.c_str()); }

// The bundle sits at a fixed place beside the program, installed or built.
fs::path bundleFolder() {
    std::error_code ignored;
    // The link names the running executable. If it cannot be read, the path is empty and the
    // bundle is looked up relative to the working directory.
    fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    return (program.parent_path() / KESTROVA_BUNDLE_FROM_PROGRAM).lexically_normal();
}

// Empty when the bundle holds every file the application cannot run without;
// otherwise the one-line reason.
std::string missingBundle(const fs::path& folder, const std::vector<std::string>& required) {
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        return "the game's files are missing: there is no folder " + folder.string() +
               " (install with cmake --install, or run the program where it was built)";
    }
    // Only the first missing file is named; the folder itself is checked first, so a wholly absent
    // bundle gets its own message.
    for (const std::string& file : required) {
        if (!fs::is_regular_file(folder / file, ignored)) {
            return "the game's files are incomplete: " + file + " is missing from " + folder.string();
        }
    }
    return {};
}

std::string documentsFolder(const LauncherOptions& options) {
    if (!options.documents.empty()) return options.documents;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when set to an absolute path: "/data" gives /data/kestrova. An
    // empty or relative value falls back to HOME, and to the working directory when HOME is unset.
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/kestrova";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kestrova";
}

// The application the options ask for: the game (from the title or a level),
// or the test scene.
std::unique_ptr<DirectorApp> makeApp(const LauncherOptions& options) {
    // An AppController with level 0 opens the title; main has already checked any other level with
    // levelAvailable.
    if (options.testScene) return std::make_unique<TestSceneApp>();
    return std::make_unique<AppController>(options.level);
}

int runHeadless(const LauncherOptions& options) {
    std::unique_ptr<DirectorApp> made = makeApp(options);
    DirectorApp& app = *made;
    HeadlessShell shell(app);
    shell.launch();
    if (!app.launched()) {
        fail("no OpenGL ES 2.0 context could be made for headless drawing (EGL surfaceless)");
        return kExitFailure;
    }
    // Each tap gets its own finger number, its index, so taps on nearby frames stay separate
    // touches. For example, --tap 3:10,20 presses at frame 3 and releases at frame 4.
    for (std::size_t i = 0; i < options.taps.size(); ++i) {
        const ScriptedTap& tap = options.taps[i];
        auto finger = static_cast<std::int64_t>(i);
        shell.at(tap.frame, [finger, tap](HeadlessShell& s) { s.touchBegan(finger, tap.location); });
        shell.at(tap.frame + 1, [finger, tap](HeadlessShell& s) { s.touchEnded(finger, tap.location); });
    }
    shell.runFrames(options.frames);
    // A requested level that is still not running after the frames means firstScene built nothing.
    if (options.level && !CCDirector::sharedDirector()->runningScene()) {
        fail("level " + std::to_string(options.level) + " could not be built (the log above says why)");
        shell.terminate();
        return kExitFailure;
    }
    // With no screenshot asked for, the run counts as written; either way the shell is terminated
    // before the pool is drained.
    bool written = options.screenshot.empty() || shell.screenshot(options.screenshot);
    if (!written) fail("could not write the screenshot " + options.screenshot);
    shell.terminate();
    AutoreleasePool::drainCurrent();
    return written ? 0 : kExitFailure;
}

int runWindow(const LauncherOptions& options) {
    std::unique_ptr<DirectorApp> made = makeApp(options);
    DirectorApp& app = *made;
    WindowShell shell(app, options.device, "Kestrova");
    if (!shell.isOpen()) {
        fail(shell.openError());
        return kExitFailure;
    }
    // The window's scale decides which art the engine loads.
    setDeviceProfile(shell.shownProfile());
    shell.launch();
    if (!app.launched()) {
        fail("no OpenGL ES 2.0 context could be made for the window");
        return kExitFailure;
    }
    // Returns when the window's run ends; the status is then 0 whatever scene was showing.
    shell.run();
    AutoreleasePool::drainCurrent();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseLauncherOptions(argc, argv, error);
    if (!options) {
        fail(error + " (kestrova --help lists the options)");
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(launcherUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", launcherVersion());
        return 0;
    }
    // Only a folder given on the command line is checked and made here. Its problems count as a
    // bad command line, status 2; the default folder is not checked.
    if (!options->documents.empty()) {
        if (std::string problem = documentsFolderProblem(options->documents); !problem.empty()) {
            fail(problem);
            return kExitUsage;
        }
    }
    // The registry must be filled before levelAvailable can find a level class.
    AppController::registerClasses();
    if (options->level && !AppController::levelAvailable(options->level)) {
        fail("level " + std::to_string(options->level) + " cannot be played yet: no level class is registered for it");
        return kExitFailure;
    }
    fs::path bundle = bundleFolder();
    // The test scene needs only its button image, the game its own files.
    const std::vector<std::string> required =
        options->testScene ? TestSceneApp::requiredBundleFiles() : AppController::requiredBundleFiles();
    if (std::string missing = missingBundle(bundle, required); !missing.empty()) {
        fail(missing);
        return kExitFailure;
    }
    // The globals are set only after every check has passed, just before the chosen shell launches
    // the application.
    setDeviceProfile(options->device);
    setBundleDirectory(bundle.string());
    setDocumentsDirectory(documentsFolder(*options));
    return options->headless ? runHeadless(*options) : runWindow(*options);
}
