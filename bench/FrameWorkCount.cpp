// What each frame of a level does besides drawing: a level driven headless
// with the accelerator held, and per frame the texture uploads (glTexImage2D,
// glTexSubImage2D), the buffer uploads (glBufferData, glBufferSubData), the
// terrain rebuilds (the fill's triangles replaced), the heap allocations of
// the main thread and the main thread's CPU time. Prints, for each kind of
// work, how many frames did it and how many times, and the main thread's CPU
// time on the frames that did it beside the quiet frames (no texture upload
// and no terrain rebuild; buffer uploads and allocations come every frame).
// The headless clock is virtual, so the same run does the same work; with a
// folder, every 300th counted frame is also saved there as a PNG, for
// comparing the pixels of two builds.
//
//   frame_work_count [phone-hd|tablet-hd] [level] [frames] [folder]

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCArray.h"
#include "game/levels/LevelTables.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/particleLevel.h"
#include "game/world/PRFilledPolygon.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/Keyboard.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GLCallCounter.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kShotEvery = 300;

int levelNumber = 1;

// The level with its clock stopped, so that every frame counted is a driving frame.
class CountedLevel : public particleLevel {
public:
    CountedLevel() : particleLevel(*levelDefinition(levelNumber)) { current = this; }
    ~CountedLevel() override {
        if (current == this) current = nullptr;
    }
    void update(ccTime dt) override {
        setTimeLeft(1 << 30);
        particleLevel::update(dt);
    }
    static inline CountedLevel* current = nullptr;
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The terrain's fill, told apart from one frame to the next by its first
// triangle corner and its size.
struct FillState {
    int corners = -1;
    CGPoint first{};
    bool operator==(const FillState& other) const {
        return corners == other.corners && first.x == other.first.x && first.y == other.first.y;
    }
};

FillState fillState() {
    if (!CountedLevel::current) return {};
    for (Object* child : *CountedLevel::current->children()) {
        if (auto* fill = dynamic_cast<PRFilledPolygon*>(child)) {
            const auto& area = fill->areaTriangles();
            return {area.count(), area.count() > 0 ? area[0].position : CGPoint{}};
        }
    }
    return {};
}

enum Work { kTexImage, kTexSubImage, kBufferData, kBufferSubData, kTerrain, kAllocation, kWorkKinds };
constexpr const char* kWorkNames[kWorkKinds] = {"glTexImage2D",    "glTexSubImage2D", "glBufferData",
                                                "glBufferSubData", "terrain rebuild", "heap allocation"};

struct Frame {
    uint64_t work[kWorkKinds];
    double cpu;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const std::vector<Frame>& frames) {
    std::vector<double> quiet;
    for (const Frame& frame : frames)
        if (frame.work[kTexImage] + frame.work[kTexSubImage] + frame.work[kTerrain] == 0)
            quiet.push_back(frame.cpu * 1e3);
    std::printf("%-18s %8s %8s %14s\n", "work", "frames", "calls", "cpu ms median");
    for (int kind = 0; kind < kWorkKinds; ++kind) {
        uint64_t calls = 0;
        std::vector<double> cpu;
        for (const Frame& frame : frames) {
            calls += frame.work[kind];
            if (frame.work[kind]) cpu.push_back(frame.cpu * 1e3);
        }
        std::printf("%-18s %8zu %8llu %14.3f\n", kWorkNames[kind], cpu.size(),
                    static_cast<unsigned long long>(calls), median(cpu));
    }
    std::printf("%-18s %8zu %8s %14.3f\n", "quiet frames", quiet.size(), "", median(quiet));
}

}  // namespace

int main(int argc, char** argv) {
    std::string profileName = argc > 1 ? argv[1] : "phone-hd";
    levelNumber = argc > 2 ? std::atoi(argv[2]) : 1;
    const int frameCount = argc > 3 ? std::atoi(argv[3]) : 1200;
    const std::string shots = argc > 4 ? argv[4] : "";
    if ((profileName != "phone-hd" && profileName != "tablet-hd") || !levelDefinition(levelNumber) ||
        frameCount <= 0) {
        std::fprintf(stderr, "usage: frame_work_count [phone-hd|tablet-hd] [level 1..60] [frames] [folder]\n");
        return 2;
    }
    char documents[] = "/tmp/kestrova-frame-work-XXXXXX";
    if (!mkdtemp(documents)) return 1;
    setDocumentsDirectory(documents);
    setBundleDirectory(KESTROVA_RESOURCES);
    setAudioOutputLoopback(true);
    setDeviceProfile(profileName == "tablet-hd" ? DeviceProfile::tabletHD() : DeviceProfile::phoneHD());
    AppController::registerClasses();
    registerLevelClass<CountedLevel>(levelClassName(levelNumber));
    AppController app(levelNumber);
    HeadlessShell shell(app);
    setKeyHeldReader([](char key) { return key == 'x'; });
    shell.launch();
    shell.runFrames(kWarmUpFrames);
    if (!CountedLevel::current) {
        std::fprintf(stderr, "frame_work_count: the level did not start\n");
        return 1;
    }

    GLCallCounter<&GLFunctions::TexImage2D> texImage;
    GLCallCounter<&GLFunctions::TexSubImage2D> texSubImage;
    GLCallCounter<&GLFunctions::BufferData> bufferData;
    GLCallCounter<&GLFunctions::BufferSubData> bufferSubData;
    std::vector<Frame> frames;
    FillState fill = fillState();
    bool ended = false;
    for (int i = 0; i < frameCount && !ended; ++i) {
        const uint64_t allocations = allocationCount();
        const double start = threadSeconds();
        shell.runFrames(1);
        const double cpu = threadSeconds() - start;
        const uint64_t allocated = allocationCount() - allocations;
        const FillState now = fillState();
        frames.push_back({{static_cast<uint64_t>(texImage.take()), static_cast<uint64_t>(texSubImage.take()),
                           static_cast<uint64_t>(bufferData.take()), static_cast<uint64_t>(bufferSubData.take()),
                           now == fill ? 0u : 1u, allocated},
                          cpu});
        fill = now;
        if (!shots.empty() && i % kShotEvery == kShotEvery - 1)
            shell.screenshot(shots + "/frame-" + std::to_string(i + 1) + ".png");
        ended = !CountedLevel::current || CountedLevel::current->exited();
    }
    std::printf("%s, level %d: %zu driving frames%s%s\n", profileName.c_str(), levelNumber, frames.size(),
                ended ? " (the level ended)" : "", allocationsCounted() ? "" : " (allocations not counted)");
    report(frames);
    shell.terminate();
    std::error_code ignored;
    std::filesystem::remove_all(documents, ignored);
    return 0;
}
