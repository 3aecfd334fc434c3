// One frame of a level at phone-hd (960 x 640 pixels), headless through the
// game application opening level 1 with the accelerator held: the whole frame (the
// scheduler's tick with the level's update, the visit and draw of the level
// scene, the present), and its parts apart: one physics step alone; the
// level's update (end tests, contact rules, motor, the physics step, sprites
// following their bodies, the camera and the terrain window); and the frame
// with the level's update held (visit and draw, actions, particles, present).
// Each benchmark starts on a new level, a long run of gentle hills with nine
// goods, and runs a fixed number of frames or steps, so the truck is still
// on its way when it ends.

#include <benchmark/benchmark.h>

#include <array>

#include "app/AppController.h"
#include "bench/BenchStage.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/LevelPhysics.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/Keyboard.h"

namespace {

constexpr int kSegments = 24;

class BenchHillsLevel : public mainSceneLayer {
public:
    void createLevel() override {
        static constexpr std::array<LevelVertex, 5> kHills{
            {{-9.375f, -1.2f}, {-4, -0.6f}, {0, -1}, {4, -0.4f}, {9.375f, -1.2f}}};
        for (int segment = 0; segment < kSegments; ++segment)
            generateHillsFromVerts(kHills.data(), kHills.size(), {600, 200});
        addGoodsRand(9);
    }
};

// The level player running level 1 with the accelerator held, its goods dropped.
class LevelRun {
public:
    LevelRun() {
        setAudioOutputLoopback(true);
        setDeviceProfile(DeviceProfile::phoneHD());
        registerLevelClass<BenchHillsLevel>("particleLevel1");
        setKeyHeldReader([](char key) { return key == 'x'; });
        shell_.launch();
        if (!app_.launched()) return;
        shell_.runFrames(1);
        settle();
    }
    // A new level, its goods dropped and the truck under way.
    void restart() {
        if (!level_) return;
        CCDirector::sharedDirector()->replaceScene(mainSceneLayer::scene2());
        shell_.runFrames(1);
        settle();
    }
    mainSceneLayer* level() const { return level_; }
    HeadlessShell& shell() { return shell_; }

private:
    void settle() {
        level_ = runningLevel();
        if (!level_) return;
        // Time never runs out here.
        level_->setTimeLeft(1 << 30);
        shell_.runFrames(10 * 60);
    }
    static mainSceneLayer* runningLevel() {
        CCScene* scene = CCDirector::sharedDirector()->runningScene();
        if (!scene) return nullptr;
        for (Object* child : *scene->children())
            if (auto* level = dynamic_cast<mainSceneLayer*>(child)) return level;
        return nullptr;
    }

    AppController app_{1};
    HeadlessShell shell_{app_};
    mainSceneLayer* level_ = nullptr;
};

// The shared level player, on a new level.
LevelRun& freshLevel() {
    static LevelRun run;
    run.restart();
    return run;
}

constexpr int kFrames = 600;
constexpr int kSteps = 3000;

void BM_LevelFrameWhole(benchmark::State& state) {
    LevelRun& run = freshLevel();
    if (!run.level()) return state.SkipWithError("the level could not be played headless");
    for (auto _ : state) run.shell().runFrames(1);
    state.counters["ended"] = run.level()->exited();
}
BENCHMARK(BM_LevelFrameWhole)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_LevelFramePhysicsStep(benchmark::State& state) {
    LevelRun& run = freshLevel();
    if (!run.level()) return state.SkipWithError("the level could not be played headless");
    for (auto _ : state) run.level()->physics()->step();
    state.counters["ended"] = run.level()->exited();
}
BENCHMARK(BM_LevelFramePhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

void BM_LevelFrameUpdate(benchmark::State& state) {
    LevelRun& run = freshLevel();
    if (!run.level()) return state.SkipWithError("the level could not be played headless");
    for (auto _ : state) run.level()->update(1.0 / 60);
    state.counters["ended"] = run.level()->exited();
}
BENCHMARK(BM_LevelFrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

void BM_LevelFrameWithoutUpdate(benchmark::State& state) {
    LevelRun& run = freshLevel();
    if (!run.level()) return state.SkipWithError("the level could not be played headless");
    CCScheduler* scheduler = CCDirector::sharedDirector()->scheduler();
    scheduler->pauseTarget(run.level());
    for (auto _ : state) run.shell().runFrames(1);
    scheduler->resumeTarget(run.level());
}
BENCHMARK(BM_LevelFrameWithoutUpdate)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
