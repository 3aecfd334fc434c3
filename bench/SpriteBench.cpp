// Headless frames of 10,000 and 50,000 32 x 32 sprites that all move every
// frame, drawn one by one (one draw call each) and through one batch node (one
// draw call: past 16,384 sprites its atlas takes 32-bit indices).
//
// Each case runs twice: the whole frame (engine work, GL upload and drawing,
// glFinish), and the engine's CPU work alone (moving, visiting, writing
// quads) with the GL calls that upload or draw stubbed out, since on a
// software GL the driver takes almost all of the frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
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
constexpr int kManySprites = 50000;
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

    Scene(bool batched, int count) {
        CCTexture2D* texture = spriteTexture();
        root = batched ? static_cast<CCNode*>(CCSpriteBatchNode::batchNodeWithTexture(texture, count))
                       : CCNode::node();
        for (int i = 0; i < count; ++i) {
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

// One scene of each kind and size, made once: sorting tens of thousands of
// new children is not what the frames measure.
Scene& sceneOf(bool batched, int count) {
    static std::map<std::pair<bool, int>, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[{batched, count}];
    if (!scene) {
        scene = std::make_unique<Scene>(batched, count);
        scene->frame(0);
    }
    return *scene;
}

// Out of line, so that callgrind can count the instructions of the measured
// frames alone (--toggle-collect='*timedFrame*').
[[gnu::noinline]] void timedFrame(Scene& scene, int number) { scene.frame(number); }

void runFrames(benchmark::State& state, bool batched, bool engineOnly) {
    if (!prepareBenchStage()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const auto count = static_cast<int>(state.range(0));
    Scene& scene = sceneOf(batched, count);
    std::optional<StubbedDrawing> stubs;
    if (engineOnly) stubs.emplace();
    int number = 1;
    for (auto _ : state) timedFrame(scene, number++);
    reportTimePerItem(state, "ns_per_sprite", count);
}

// 100 of the batch's 10,000 sprites move each frame (every 100th sprite, or a
// run of 100 neighbours), the others stand still: the atlas sends the changed
// quads alone, or, marked all changed, its whole used range. Drawing is
// stubbed out so the frame is the engine's work and the upload.
void runHundredMove(benchmark::State& state, bool scattered, bool wholeUpload) {
    if (!prepareBenchStage()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Scene scene(true, kSprites);
    scene.frame(0);
    auto* batch = static_cast<CCSpriteBatchNode*>(scene.root.get());
    const StubbedDrawing stubs(StubbedDrawing::Uploads::kept);
    const AllocationsPerIteration allocations;
    int number = 1;
    for (auto _ : state) {
        const double dx = std::sin(number * 0.1) * 8;
        for (std::size_t i = 0; i < 100; ++i) {
            const std::size_t moved = scattered ? i * 100 : 5000 + i;
            scene.sprites[moved]->setPosition({scene.homes[moved].x + dx, scene.homes[moved].y});
        }
        if (wholeUpload) batch->textureAtlas()->quads();
        batch->visit();
        ++number;
    }
    allocations.report(state);
}

void BM_HundredOfTenThousandMove_Scattered_ChangedQuads(benchmark::State& state) { runHundredMove(state, true, false); }
void BM_HundredOfTenThousandMove_Scattered_WholeAtlas(benchmark::State& state) { runHundredMove(state, true, true); }
void BM_HundredOfTenThousandMove_Neighbours_ChangedQuads(benchmark::State& state) { runHundredMove(state, false, false); }
void BM_HundredOfTenThousandMove_Neighbours_WholeAtlas(benchmark::State& state) { runHundredMove(state, false, true); }

BENCHMARK(BM_HundredOfTenThousandMove_Scattered_ChangedQuads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HundredOfTenThousandMove_Scattered_WholeAtlas)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HundredOfTenThousandMove_Neighbours_ChangedQuads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HundredOfTenThousandMove_Neighbours_WholeAtlas)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SpritesOneByOne_Frame(benchmark::State& state) { runFrames(state, false, false); }
void BM_SpritesOneByOne_EngineOnly(benchmark::State& state) { runFrames(state, false, true); }
void BM_SpritesInOneBatch_Frame(benchmark::State& state) { runFrames(state, true, false); }
void BM_SpritesInOneBatch_EngineOnly(benchmark::State& state) { runFrames(state, true, true); }

BENCHMARK(BM_SpritesOneByOne_Frame)->Arg(kSprites)->Arg(kManySprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesOneByOne_EngineOnly)
    ->Arg(kSprites)
    ->Arg(kManySprites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpritesInOneBatch_Frame)->Arg(kSprites)->Arg(kManySprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesInOneBatch_EngineOnly)
    ->Arg(kSprites)
    ->Arg(kManySprites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
