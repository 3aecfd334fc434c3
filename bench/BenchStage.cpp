/*
 * Sets up one headless GL stage per process and the helpers that benchmarks use to report.
 * prepareBenchStage runs makeStage once through a function-local static, so later calls return
 * only the first result. StubbedDrawing copies the whole GL function table when it is made and
 * writes it back when it is destroyed, so its stubs last for one scope. AllocationsPerIteration
 * records the allocation count when it is made, and report averages the difference over the
 * iterations.
 */
#include "bench/BenchStage.h"

#include <benchmark/benchmark.h>

#include "engine/core/MatrixStack.h"
#include "engine/core/kmMat4.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/gl/GLContext.h"
#include "tests/support/AllocationCounter.h"

namespace {

bool makeStage() {
    markCurrentThreadAsMainThread();
    // The context is static, so it outlives this call and stays current; if it cannot be made or
    // bound, the framebuffer setup is skipped.
    static Ref<GLContext> context(GLContext::contextWithSharegroup());
    if (!context || !GLContext::setCurrentContext(context.get())) return false;
    GLuint framebuffer = 0, renderbuffer = 0;
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().GenRenderbuffers(1, &renderbuffer);
    gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kStageWidth, kStageHeight);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    // The framebuffer status is read here, but the rest of the setup runs anyway and only the
    // return value reports it.
    const bool complete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().Viewport(0, 0, kStageWidth, kStageHeight);
    kmMat4 projection;
    // Maps x 0..480 and y 0..320 onto the viewport, with depth from -1024 to 1024; the modelview
    // matrix is then left as identity.
    mat4Ortho(&projection, 0, kStageWidth, 0, kStageHeight, -1024, 1024);
    matrixStackSelectMode(KM_GL_PROJECTION);
    matrixStackLoadIdentity();
    matrixStackMultiply(&projection);
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackLoadIdentity();
    return complete;
}

}  // namespace

bool prepareBenchStage() {
    static const bool ready = makeStage();
    return ready;
}

Ref<CCTexture2D> makeBenchTexture(const std::vector<uint8_t>& rgba, int side) {
    return newObject<CCTexture2D>([&](CCTexture2D* t) {
        return t->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, side, side, CGSizeMake(side, side));
    });
}

StubbedDrawing::StubbedDrawing(Uploads uploads) : saved_(gl()) {
    gl().DrawArrays = [](GLenum, GLint, GLsizei) {};
    gl().DrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
    gl().Finish = [] {};
    // With Uploads::kept, only the three draw entries are stubbed, so buffer uploads still reach
    // GL.
    if (uploads == Uploads::kept) return;
    gl().BufferData = [](GLenum, GLsizeiptr, const void*, GLenum) {};
    gl().BufferSubData = [](GLenum, GLintptr, GLsizeiptr, const void*) {};
    gl().MapBufferOES = [](GLenum, GLenum) -> void* { return nullptr; };
}

StubbedDrawing::~StubbedDrawing() { gl() = saved_; }

void reportTimePerItem(benchmark::State& state, const char* name, double items) {
    // kIsRate with kInvert turns the item rate into seconds per item; for example, 100 iterations
    // of 10,000 items taking 1 s give 1 µs per item.
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

AllocationsPerIteration::AllocationsPerIteration() : start_(allocationCount()) {}

void AllocationsPerIteration::report(benchmark::State& state) const {
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(allocationCount() - start_), benchmark::Counter::kAvgIterations);
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // An unrecognized option returns status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
