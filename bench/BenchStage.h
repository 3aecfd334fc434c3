#pragma once
// What the headless benchmarks share: a GL context with a 480 x 320
// framebuffer and a 2D projection, a square RGBA texture, a scope that stubs
// out the GL calls that upload or draw, counters per item and per
// iteration, and the benchmark main.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLFunctions.h"

class CCTexture2D;

constexpr int kStageWidth = 480;
constexpr int kStageHeight = 320;

// Makes the context current with the framebuffer and projection, once, on
// the calling thread, which becomes the main thread; whether that worked.
bool prepareBenchStage();

// A side x side texture from RGBA bytes; null when it cannot be made.
Ref<CCTexture2D> makeBenchTexture(const std::vector<uint8_t>& rgba, int side);

// Replaces the GL entries that upload or draw (or only those that draw) with
// ones that do nothing, for as long as it lives.
class StubbedDrawing {
public:
    enum class Uploads { stubbed, kept };
    explicit StubbedDrawing(Uploads uploads = Uploads::stubbed);
    ~StubbedDrawing();
    StubbedDrawing(const StubbedDrawing&) = delete;
    StubbedDrawing& operator=(const StubbedDrawing&) = delete;

private:
    GLFunctions saved_;
};

// Reports the time of an iteration divided among `items` (a rate counter
// shown as time per item), e.g. "ns_per_timer".
void reportTimePerItem(benchmark::State& state, const char* name, double items);

// Counts the calls of operator new on this thread from its making, and
// reports them per iteration as "allocs_per_iteration".
class AllocationsPerIteration {
public:
    AllocationsPerIteration();
    void report(benchmark::State& state) const;

private:
    uint64_t start_;
};

// Runs the registered benchmarks with the command line's options.
int runBenchmarks(int argc, char** argv);
