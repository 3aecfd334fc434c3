// Headless frames of 1,000, 10,000 and 50,000 live particles (gravity mode,
// steady state: as many born as die each frame), each system drawing itself
// or the systems drawn through particle batch nodes.
//
// Both ways draw the same scene: systems of at most 2,500 particles spread
// over the window (a system addresses at most 16,384 particles and a batch
// atlas 16,384 quads), each drawing itself or five to a batch node.
//
// Each case runs twice: the whole frame (particle steps, quad writing, upload,
// drawing, glFinish) and the engine's CPU work alone, with the GL calls that
// upload or draw stubbed out, since on a software GL the driver takes almost
// all of the frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/core/CCNode.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

constexpr int kTextureSize = 8;
constexpr uint64_t kSystemSize = 2500;
constexpr int kSystemsPerBatch = 5;
constexpr double kFrame = 1.0 / 60;
constexpr float kLife = 2;

// A white texture, made once on the stage.
CCTexture2D* particleTexture() {
    static const Ref<CCTexture2D> made =
        makeBenchTexture(std::vector<uint8_t>(kTextureSize * kTextureSize * 4, 255), kTextureSize);
    return made.get();
}

CCParticleSystemQuad* makeSystem(uint64_t count, CGPoint position) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(count);
    system->setTexture(particleTexture());
    system->setDuration(CCEmitterDurationEndless);
    system->setLife(kLife);
    system->setEmissionRate(static_cast<float>(count) / kLife);
    system->setPosition(position);
    system->setPosVar({20, 20});
    system->setAngle(90);
    system->setAngleVar(180);
    system->setSpeed(30);
    system->setSpeedVar(10);
    system->setGravity({0, -20});
    system->setRadialAccelVar(5);
    system->setStartSize(4);
    system->setStartSizeVar(1);
    system->setEndSize(1);
    system->setStartSpinVar(90);
    system->setEndSpinVar(90);
    system->setStartColor({1, 0.6f, 0.2f, 1});
    system->setStartColorVar({0, 0.2f, 0.2f, 0});
    system->setEndColor({0.2f, 0.2f, 0.2f, 0});
    return system;
}

// The systems of one case under one root, stepped to a steady state.
class Scene {
public:
    Scene(uint64_t particles, bool batched) : root_(CCNode::node()) {
        const uint64_t systemSize = std::min(particles, kSystemSize);
        CCParticleBatchNode* batch = nullptr;
        for (uint64_t made = 0; made < particles; made += systemSize) {
            const double x = 40 + static_cast<double>(systems_.size() % 8) * 55;
            const double y = 60 + static_cast<double>(systems_.size() / 8) * 80;
            CCParticleSystemQuad* system = makeSystem(systemSize, {x, y});
            if (!batched) {
                root_->addChild(system);
            } else {
                if (systems_.size() % kSystemsPerBatch == 0) {
                    batch = CCParticleBatchNode::batchNodeWithTexture(particleTexture(),
                                                                      systemSize * kSystemsPerBatch);
                    root_->addChild(batch);
                }
                batch->addChild(system);
            }
            systems_.push_back(system);
        }
        AutoreleasePool::drainCurrent();
        for (int i = 0; i < 180; ++i) frame();
    }
    ~Scene() {
        // The scheduler holds every system until its update is unscheduled.
        for (CCParticleSystemQuad* system : systems_) system->cleanup();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void frame() {
        for (CCParticleSystemQuad* system : systems_) system->update(kFrame);
        root_->visit();
        gl().Finish();
    }

    uint64_t liveParticles() const {
        uint64_t live = 0;
        for (const CCParticleSystemQuad* system : systems_) live += system->particleCount();
        return live;
    }

private:
    Ref<CCNode> root_;
    std::vector<CCParticleSystemQuad*> systems_;
};

// Out of line, so that callgrind can count the instructions of the measured
// frames alone (--toggle-collect='*timedFrame*').
[[gnu::noinline]] void timedFrame(Scene& scene) { scene.frame(); }

void runFrames(benchmark::State& state, bool batched, bool engineOnly) {
    if (!prepareBenchStage() || !particleTexture()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Scene scene(static_cast<uint64_t>(state.range(0)), batched);
    std::optional<StubbedDrawing> stubs;
    if (engineOnly) stubs.emplace();
    for (auto _ : state) timedFrame(scene);
    const auto live = static_cast<double>(scene.liveParticles());
    state.counters["live"] = live;
    state.counters["ns_per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * live,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParticlesSelfDrawn_Frame(benchmark::State& state) { runFrames(state, false, false); }
void BM_ParticlesSelfDrawn_EngineOnly(benchmark::State& state) { runFrames(state, false, true); }
void BM_ParticlesBatched_Frame(benchmark::State& state) { runFrames(state, true, false); }
void BM_ParticlesBatched_EngineOnly(benchmark::State& state) { runFrames(state, true, true); }

BENCHMARK(BM_ParticlesSelfDrawn_Frame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticlesSelfDrawn_EngineOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ParticlesBatched_Frame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticlesBatched_EngineOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
