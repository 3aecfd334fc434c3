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
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/kmMat4.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kTextureSize = 8;
constexpr uint64_t kSystemSize = 2500;
constexpr int kSystemsPerBatch = 5;
constexpr double kFrame = 1.0 / 60;
constexpr float kLife = 2;

// The GL context, a 480 x 320 framebuffer with a 2D projection and a white
// texture, made once.
class Stage {
public:
    static Stage& shared() {
        static Stage stage;
        return stage;
    }
    bool ready() const { return context_ && framebufferComplete_ && texture_; }
    CCTexture2D* texture() const { return texture_.get(); }

private:
    Stage() {
        markCurrentThreadAsMainThread();
        context_ = GLContext::contextWithSharegroup();
        if (!context_ || !GLContext::setCurrentContext(context_.get())) return;
        GLuint framebuffer = 0, renderbuffer = 0;
        gl().GenFramebuffers(1, &framebuffer);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl().GenRenderbuffers(1, &renderbuffer);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWidth, kHeight);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        framebufferComplete_ = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().Viewport(0, 0, kWidth, kHeight);
        kmMat4 projection;
        mat4Ortho(&projection, 0, kWidth, 0, kHeight, -1024, 1024);
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackLoadIdentity();
        matrixStackMultiply(&projection);
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackLoadIdentity();

        std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4, 255);
        texture_ = Ref<CCTexture2D>::adopt(newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, kTextureSize, kTextureSize,
                                   CGSizeMake(kTextureSize, kTextureSize));
        }));
    }

    Ref<GLContext> context_;
    bool framebufferComplete_ = false;
    Ref<CCTexture2D> texture_;
};

// Replaces the GL entries that upload or draw with ones that do nothing, for
// as long as it lives.
class StubbedDrawing {
public:
    StubbedDrawing() : saved_(gl()) {
        gl().DrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        gl().BufferData = [](GLenum, GLsizeiptr, const void*, GLenum) {};
        gl().BufferSubData = [](GLenum, GLintptr, GLsizeiptr, const void*) {};
        gl().MapBufferOES = [](GLenum, GLenum) -> void* { return nullptr; };
        gl().Finish = [] {};
    }
    ~StubbedDrawing() { gl() = saved_; }

private:
    GLFunctions saved_;
};

CCParticleSystemQuad* makeSystem(uint64_t count, CGPoint position) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(count);
    system->setTexture(Stage::shared().texture());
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
                    batch = CCParticleBatchNode::batchNodeWithTexture(Stage::shared().texture(),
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

void runFrames(benchmark::State& state, bool batched, bool engineOnly) {
    if (!Stage::shared().ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Scene scene(static_cast<uint64_t>(state.range(0)), batched);
    std::optional<StubbedDrawing> stubs;
    if (engineOnly) stubs.emplace();
    for (auto _ : state) scene.frame();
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

int main(int argc, char** argv) {
    // llvmpipe frees its per-frame memory; without a high trim threshold glibc
    // hands it back to the kernel and every frame faults it in again.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
