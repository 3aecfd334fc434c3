// A soak of the game in one headless process, with the bundle of the source
// tree and a temporary documents folder. Not a test: it runs for minutes and
// prints what the process holds (resident memory, open files, threads).
//
//   game_soak [--device NAME] [CYCLES]
//                             the way a player goes round, CYCLES times (1000):
//                             the title, the level list, the steering choice
//                             (tilt and buttons in turn), level 1 driven for a
//                             second and then failed on time, passed, or
//                             paused (its button, the back key) and left, and
//                             back to the title;
//                             a line every 100 cycles
//   game_soak [--device NAME] --idle [FRAMES]
//                             level 1 left alone for FRAMES frames (100000):
//                             its clock runs out and its end screen stays over
//                             it; a line at 1,000 frames and every 10,000
//
// The device is a name of the launcher's --device (phone unless given).
//
// Exit status 0 when every cycle went round; 1, with the step that did not
// come, when a screen never showed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/LauncherOptions.h"
#include "engine/audio/AudioOutput.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/PedalKeys.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/Keyboard.h"
#include "tests/game/screens/ScreenItems.h"

namespace {

constexpr int kSecond = 60;
// Long enough for a scene fade (1.2 s) to finish.
constexpr int kSettle = 80;

struct ProcessFigures {
    long residentKb = 0;
    long threads = 0;
    long openFiles = 0;
};

ProcessFigures processFigures() {
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) figures.residentKb = std::stol(line.substr(6));
        if (line.rfind("Threads:", 0) == 0) figures.threads = std::stol(line.substr(8));
    }
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored))
        ++figures.openFiles;
    return figures;
}

void report(const char* what, long count) {
    const ProcessFigures figures = processFigures();
    std::printf("%s %7ld: RSS %7ld kB, %3ld open files, %3ld threads\n", what, count, figures.residentKb,
                figures.openFiles, figures.threads);
    std::fflush(stdout);
}

// The game launched headless, with a finger and the pedal keys of its own.
class SoakRun {
public:
    explicit SoakRun(int firstLevel) : app_(firstLevel), shell_(app_) {
        setKeyHeldReader([this](char key) {
            return (key == kAcceleratorKey && keys.accelerator) || (key == kBrakeKey && keys.brake);
        });
        shell_.launch();
    }
    ~SoakRun() {
        shell_.terminate();
        setKeyHeldReader({});
        AutoreleasePool::drainCurrent();
    }
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    bool launched() const { return app_.launched(); }
    void frames(int count) { shell_.runFrames(static_cast<std::uint64_t>(count)); }
    CCScene* scene() const { return CCDirector::sharedDirector()->runningScene(); }
    template <class T>
    T* shown() const {
        return firstNodeOf<T>(scene());
    }
    // Frames until `shown` holds, for at most ten seconds; whether it did.
    bool waitFor(const std::function<bool()>& shown) {
        for (int frame = 0; frame < 10 * kSecond; ++frame) {
            if (shown()) return true;
            frames(1);
        }
        return shown();
    }
    // A tap in the middle of the node where it is drawn, then the fade it starts.
    bool tap(CCNode* node) {
        if (!node) return false;
        const CGSize size = node->contentSize();
        const CGPoint gl = node->convertToWorldSpace({size.width * 0.5, size.height * 0.5});
        const CGPoint at{gl.x, CCDirector::sharedDirector()->winSize().height - gl.y};
        shell_.touchBegan(0, at);
        frames(1);
        shell_.touchEnded(0, at);
        frames(kSettle);
        return true;
    }
    void back() {
        shell_.requestBack();
        frames(kSettle);
    }

    PedalKeys keys;

private:
    AppController app_;
    HeadlessShell shell_;
};

bool missing(const char* step, long cycle) {
    std::fprintf(stderr, "game_soak: cycle %ld: %s never showed\n", cycle, step);
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: game_soak [--device NAME] [CYCLES] | game_soak [--device NAME] --idle [FRAMES]\n");
    return 2;
}

int notLaunched() {
    std::fprintf(stderr, "game_soak: the game could not launch (no headless GL)\n");
    return 1;
}

enum class LevelEnd { failedOnTime, passed, pausedAndLeft };

// From the title round to the title again.
bool goRound(SoakRun& run, long cycle) {
    if (!run.waitFor([&] { return run.shown<mainMenuScene>() && itemShowing(run.scene(), "play.png"); }))
        return missing("the title", cycle);
    run.tap(itemShowing(run.scene(), "play.png"));
    if (!run.waitFor([&] { return run.shown<levelScene>() && buttonReading(run.scene(), "1"); }))
        return missing("the level list", cycle);
    run.tap(buttonReading(run.scene(), "1"));
    const char* steering = cycle % 2 ? "choose_steer_touch.png" : "choose_steer_tilt.png";
    if (!run.waitFor([&] { return run.shown<ChooseSteerLayer>() && itemShowing(run.scene(), steering); }))
        return missing("the steering choice", cycle);
    run.tap(itemShowing(run.scene(), steering));
    mainSceneLayer* level = nullptr;
    if (!run.waitFor([&] { return (level = run.shown<mainSceneLayer>()) != nullptr; })) return missing("level 1", cycle);

    run.keys.accelerator = true;
    run.frames(kSecond);
    run.keys.accelerator = false;
    switch (static_cast<LevelEnd>(cycle % 3)) {
        case LevelEnd::failedOnTime:
            level->setTimeLeft(0);
            if (!run.waitFor([&] { return run.shown<PassLevelLayer>() && buttonReading(run.scene(), "Menu"); }))
                return missing("the failed level's screen", cycle);
            run.frames(kSecond + 10);  // the column comes up
            run.tap(buttonReading(run.scene(), "Menu"));
            break;
        case LevelEnd::passed:
            // The level's own end at the finish line: it records the pass and shows its screen.
            level->checkScores();
            if (!run.waitFor([&] { return run.shown<PassLevelLayer>() && buttonReading(run.scene(), "Choose Level"); }))
                return missing("the passed level's screen", cycle);
            run.frames(kSecond + 10);
            run.tap(buttonReading(run.scene(), "Choose Level"));
            if (!run.waitFor([&] { return run.shown<levelScene>() != nullptr; }))
                return missing("the level list after the pass", cycle);
            run.back();
            break;
        case LevelEnd::pausedAndLeft:
            // Paused by the HUD's button or by the back key, in turn.
            if (cycle % 2) {
                run.tap(level->hud() ? level->hud()->pauseBtn() : nullptr);
            } else {
                run.back();
            }
            if (!run.waitFor([&] { return run.shown<PauseLayer>() && buttonReading(run.scene(), "Menu"); }))
                return missing("the pause screen", cycle);
            run.tap(buttonReading(run.scene(), "Menu"));
            break;
    }
    return true;
}

int soakCycles(long cycles) {
    SoakRun run(0);
    if (!run.launched()) return notLaunched();
    report("start", 0);
    for (long cycle = 1; cycle <= cycles; ++cycle) {
        if (!goRound(run, cycle)) return 1;
        if (cycle % 100 == 0) report("cycle", cycle);
    }
    return 0;
}

int idleInLevel(long frames) {
    SoakRun run(1);
    if (!run.launched()) return notLaunched();
    if (!run.waitFor([&] { return run.shown<mainSceneLayer>() != nullptr; })) {
        missing("level 1", 0);
        return 1;
    }
    report("frame", 0);
    for (long frame = 1; frame <= frames; ++frame) {
        run.frames(1);
        if (frame == 1000 || frame % 10000 == 0) report("frame", frame);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    DeviceProfile device = DeviceProfile::phone();
    if (args.size() >= 2 && args[0] == "--device") {
        std::optional<DeviceProfile> named = deviceProfileNamed(args[1]);
        if (!named) return usage();
        device = *named;
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool idle = !args.empty() && args[0] == "--idle";
    if (idle) args.erase(args.begin());
    const long n = args.empty() ? (idle ? 100000 : 1000) : std::atol(args[0].c_str());
    if (n <= 0 || args.size() > 1) return usage();

    std::string documents = (std::filesystem::temp_directory_path() / "kestrova-soak-XXXXXX").string();
    if (!mkdtemp(documents.data())) return 1;
    setDocumentsDirectory(documents);
    setBundleDirectory(KESTROVA_RESOURCES);
    setDeviceProfile(device);
    setAudioOutputLoopback(true);
    AppController::registerClasses();
    const int result = idle ? idleInLevel(n) : soakCycles(n);
    std::error_code ignored;
    std::filesystem::remove_all(documents, ignored);
    return result;
}
