// Headless frames of 10,000 32 x 32 sprites that all move every frame, drawn
// one by one (one draw call each) and through one batch node (one draw call).
//
// Each case runs twice: the whole frame (engine work, GL upload and drawing,
// glFinish), and the engine's CPU work alone (moving, visiting, writing
// quads) with the GL calls that upload or draw stubbed out, since on a
// software GL the driver takes almost all of the frame.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kSpriteSize = 32;

// The GL context and a 480 x 320 framebuffer with a 2D projection, made once.
class Stage {
public:
    static Stage& shared() {
        static Stage stage;
        return stage;
    }
    bool ready() const { return context_ && framebufferComplete_; }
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

        std::vector<uint8_t> pixels(kSpriteSize * kSpriteSize * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
        texture_ = Ref<CCTexture2D>::adopt(newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, kSpriteSize, kSpriteSize,
                                   CGSizeMake(kSpriteSize, kSpriteSize));
        }));
    }

    Ref<GLContext> context_;
    bool framebufferComplete_ = false;
    Ref<CCTexture2D> texture_;
};

// Replaces the GL entries that upload or draw with ones that do nothing,
// for as long as it lives.
class StubbedDrawing {
public:
    StubbedDrawing() : saved_(gl()) {
        gl().DrawArrays = [](GLenum, GLint, GLsizei) {};
        gl().DrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        gl().BufferData = [](GLenum, GLsizeiptr, const void*, GLenum) {};
        gl().Finish = [] {};
    }
    ~StubbedDrawing() { gl() = saved_; }

private:
    GLFunctions saved_;
};

// The sprites on a root node or in a batch, and how they move.
struct Scene {
    Ref<CCNode> root;
    std::vector<CCSprite*> sprites;
    std::vector<CGPoint> homes;

    explicit Scene(bool batched) {
        CCTexture2D* texture = Stage::shared().texture();
        root = batched ? static_cast<CCNode*>(CCSpriteBatchNode::batchNodeWithTexture(texture, kSprites))
                       : CCNode::node();
        for (int i = 0; i < kSprites; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture);
            const CGPoint home{static_cast<double>((i * 37) % kWidth), static_cast<double>((i * 53) % kHeight)};
            sprite->setPosition(home);
            root->addChild(sprite, i % 7);
            sprites.push_back(sprite);
            homes.push_back(home);
        }
        AutoreleasePool::drainCurrent();
    }

    void frame(int number) {
        const double dx = std::sin(number * 0.1) * 8, dy = std::cos(number * 0.1) * 8;
        for (std::size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition({homes[i].x + dx, homes[i].y + dy});
        root->visit();
        gl().Finish();
    }
};

void runFrames(benchmark::State& state, bool batched, bool engineOnly) {
    if (!Stage::shared().ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Scene scene(batched);
    scene.frame(0);
    std::optional<StubbedDrawing> stubs;
    if (engineOnly) stubs.emplace();
    int number = 1;
    for (auto _ : state) scene.frame(number++);
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSprites,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpritesOneByOne_Frame(benchmark::State& state) { runFrames(state, false, false); }
void BM_SpritesOneByOne_EngineOnly(benchmark::State& state) { runFrames(state, false, true); }
void BM_SpritesInOneBatch_Frame(benchmark::State& state) { runFrames(state, true, false); }
void BM_SpritesInOneBatch_EngineOnly(benchmark::State& state) { runFrames(state, true, true); }

BENCHMARK(BM_SpritesOneByOne_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesOneByOne_EngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesInOneBatch_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesInOneBatch_EngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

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
