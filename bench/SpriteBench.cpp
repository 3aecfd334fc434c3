// Headless frames of 10,000 32 x 32 sprites that all move every frame, drawn
// one by one (one draw call each) and through one batch node (one draw call).
//
// Each case runs twice: the whole frame (engine work, GL upload and drawing,
// glFinish), and the engine's CPU work alone (moving, visiting, writing
// quads) with the GL calls that upload or draw stubbed out, since on a
// software GL the driver takes almost all of the frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/core/CCNode.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kSpriteSize = 32;

// A patterned texture, made once on the stage.
CCTexture2D* spriteTexture() {
    static const Ref<CCTexture2D> made = [] {
        std::vector<uint8_t> pixels(kSpriteSize * kSpriteSize * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
        return makeBenchTexture(pixels, kSpriteSize);
    }();
    return made.get();
}

// The sprites on a root node or in a batch, and how they move.
struct Scene {
    Ref<CCNode> root;
    std::vector<CCSprite*> sprites;
    std::vector<CGPoint> homes;

    explicit Scene(bool batched) {
        CCTexture2D* texture = spriteTexture();
        root = batched ? static_cast<CCNode*>(CCSpriteBatchNode::batchNodeWithTexture(texture, kSprites))
                       : CCNode::node();
        for (int i = 0; i < kSprites; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture);
            const CGPoint home{static_cast<double>((i * 37) % kStageWidth),
                               static_cast<double>((i * 53) % kStageHeight)};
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
    if (!prepareBenchStage()) {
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

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
