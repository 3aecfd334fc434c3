// The terrain window's rebuild on a level-sized track (eight segments of
// hills on a 480-point phone screen, stretched as in game mode 1): the window
// moved to new key points, the fill's outline cut into triangles by ear
// clipping, and the border strip laid along it. CPU only; what GL then draws
// is not measured here.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchStage.h"
#include "game/world/HillKeyPoints.h"
#include "game/world/PRRatcliffTriangulator.h"
#include "game/world/TerrainWindow.h"
#include "platform/foundation/Ref.h"

namespace {

constexpr double kWindowWidth = 480;

HillKeyPoints levelSizedHills() {
    HillKeyPoints hills;
    for (int segment = 0; segment < 8; ++segment) {
        std::vector<LevelVertex> vertices;
        for (int i = 0; i <= 20; ++i) {
            const float x = -30 + 3.0f * i;
            vertices.push_back({x, 2.5f * std::sin(0.7f * i + segment) - 1.5f});
        }
        appendHillSegment(hills, vertices, {1920, 320}, kWindowWidth);
    }
    stretchHillKeyPoints(hills, 2.0f, 1.5f);
    insertSideHillPoints(hills);
    return hills;
}

void BM_TerrainWindowRebuild(benchmark::State& state) {
    const HillKeyPoints hills = levelSizedHills();
    const Ref<PRTriangulator> triangulator = newObject<PRRatcliffTriangulator>();
    BoundedTable<TexturedVertex> strip("hill strip", kHillStripCapacity);
    TerrainWindow window;
    // Two camera places a screen apart, so every iteration rebuilds.
    double offsetX = 4000;
    for (auto _ : state) {
        offsetX = offsetX == 4000 ? 4480 : 4000;
        if (!moveTerrainWindow(window, hills.points, offsetX, kWindowWidth, 1)) state.SkipWithError("no rebuild");
        const std::vector<CGPoint> corners = triangulator->triangulateVertices(terrainFillOutline(hills.points, window));
        buildHillBorderStrip(hills.points, window, 10, 64, strip);
        benchmark::DoNotOptimize(corners.data());
        benchmark::DoNotOptimize(strip.data());
    }
    state.counters["key_points"] = window.to - window.from + 1;
    state.counters["track_key_points"] = hills.points.count();
}
BENCHMARK(BM_TerrainWindowRebuild)->Unit(benchmark::kMicrosecond);

void BM_HillBorderStrip(benchmark::State& state) {
    const HillKeyPoints hills = levelSizedHills();
    BoundedTable<TexturedVertex> strip("hill strip", kHillStripCapacity);
    TerrainWindow window;
    moveTerrainWindow(window, hills.points, 4000, kWindowWidth, 1);
    for (auto _ : state) {
        buildHillBorderStrip(hills.points, window, 10, 64, strip);
        benchmark::DoNotOptimize(strip.data());
    }
    state.counters["vertices"] = strip.count();
}
BENCHMARK(BM_HillBorderStrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
