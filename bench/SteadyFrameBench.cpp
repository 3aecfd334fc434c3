// A steady frame of the director as the frame loop runs it: 1,000 batched
// sprites each running an action and a timer that hands the sprite out
// autoreleased (as convenience getters do), the scheduler tick, the visit,
// the upload and draw, and the autorelease pool's drain of 1,000 objects;
// with the operator new calls of a frame, which must be none once the frame
// is steady.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCRepeat.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

constexpr int kSprites = 1000;

// A sprite whose timer counts time and hands the sprite out autoreleased.
class TimedSprite : public CCSprite {
public:
    const char* className() const override { return "TimedSprite"; }
    void tick(double dt) {
        elapsed += dt;
        retain()->autorelease();
    }
    double elapsed = 0;
};

void BM_SteadyDirectorFrame(benchmark::State& state) {
    if (!prepareBenchStage()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const Ref<CCTexture2D> texture = makeBenchTexture(std::vector<uint8_t>(16 * 16 * 4, 200), 16);
    CCDirector* director = CCDirector::sharedDirector();
    director->reshapeProjection({kStageWidth, kStageHeight});
    CCScene* scene = CCScene::node();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get(), kSprites);
    scene->addChild(batch);
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = createAutoreleased<TimedSprite>([&](TimedSprite* s) { return s->initWithTexture(texture.get()); });
        sprite->setPosition({static_cast<double>((i * 37) % kStageWidth), static_cast<double>((i * 53) % kStageHeight)});
        batch->addChild(sprite);
        sprite->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(1 + i % 3, 360)));
        sprite->schedule(SEL(TimedSprite, tick));
    }
    director->runWithScene(scene);
    // Past the first rounds of every timer and repeated action.
    for (int frame = 0; frame < 240; ++frame) {
        director->drawScene();
        AutoreleasePool::drainCurrent();
    }

    const AllocationsPerIteration allocations;
    for (auto _ : state) {
        director->drawScene();
        gl().Finish();
        AutoreleasePool::drainCurrent();
    }
    allocations.report(state);
    director->end();
    director->drawScene();
    AutoreleasePool::drainCurrent();
}

BENCHMARK(BM_SteadyDirectorFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
