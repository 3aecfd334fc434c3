// One physics step of a level-sized world at the level's fixed step (1/60 s,
// 3 velocity and 2 position iterations): the truck with nine goods in its bed
// driving over a hilly terrain of 200 edges. The world is built again, untimed,
// every 600 steps (10 s), so the truck never runs out of terrain.

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <memory>

#include "bench/BenchStage.h"
#include "engine/core/CCNode.h"
#include "game/save/GameState.h"
#include "game/world/GoodsBodies.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "platform/foundation/AutoreleasePool.h"

namespace {

constexpr float kStep = static_cast<float>(1.0 / 60);
constexpr int kTerrainEdges = 200;
constexpr int kGoods = 9;
constexpr int kStepsPerWorld = 600;

class BenchLevel {
public:
    // Terrain, truck and goods, settled, with the motor on; false without the images.
    bool build() {
        layer_ = nullptr;
        world_ = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        world_->SetAllowSleeping(true);
        world_->SetContinuousPhysics(true);
        layer_ = CCNode::node();
        addTerrain();
        Truck* truck = Truck::truckWithWorld(world_.get(), {240, 200});
        if (!truck) return false;
        layer_->addChild(truck);
        for (int i = 0; i < kGoods; ++i) {
            const CGPoint bed = pointsFromMetres(truck->body()->GetWorldPoint(b2Vec2(-1.0f, 2.0f)));
            makeGoods(*world_, layer_, bed, 1 + i * 2);
            for (int settle = 0; settle < 20; ++settle) step();
        }
        truck->setMotorSpeed(-2 * b2_pi);
        AutoreleasePool::drainCurrent();
        return true;
    }

    void step() { world_->Step(kStep, 3, 2); }

private:
    void addTerrain() {
        b2BodyDef def;
        b2Body* ground = world_->CreateBody(&def);
        auto height = [](float x) { return 2.0f + 1.5f * std::sin(x / 8.0f); };
        for (int i = 0; i < kTerrainEdges; ++i) {
            const float x = -10.0f + 2.0f * static_cast<float>(i);
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(x, height(x)), b2Vec2(x + 2, height(x + 2)));
            ground->CreateFixture(&edge, 0.0f);
        }
    }

    std::unique_ptr<b2World> world_;
    Ref<CCNode> layer_;
};

void BM_LevelWorldStep(benchmark::State& state) {
    if (!prepareBenchStage()) return state.SkipWithError("no headless GL context");
    BenchLevel level;
    if (!level.build()) return state.SkipWithError("the truck's images are missing");
    int steps = 0;
    for (auto _ : state) {
        level.step();
        if (++steps == kStepsPerWorld) {
            state.PauseTiming();
            level.build();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LevelWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
