// A preloaded library that stamps the frames of any SDL2/SDL 1.2 program
// drawing with EGL or GLX: the end of each buffer swap and the last return of
// SDL's event wait (or delay) on the same thread before it. Nothing is recorded until the process gets
// SIGUSR1; SIGUSR2 writes the frames recorded since to FRAME_STAMP_FILE, one a
// line: "<swap to swap ms> <event wait return to swap end ms>", the second
// "-" when no wait returned during the frame (a program that runs uncapped).
//
//   FRAME_STAMP_FILE=frames.txt LD_PRELOAD=libframe_stamp.so program ...
//   kill -USR1 <pid>; sleep 10; kill -USR2 <pid>
//
// A swap entered from another stamped swap (SDL's own swap calling the
// driver's) counts once, at the end of the outermost.

#include <dlfcn.h>
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxFrames = 1 << 18;

struct Frame {
    double sinceSwap, sinceWait;
};

Frame frames[kMaxFrames];
int recorded = 0;
volatile sig_atomic_t recording = 0;
volatile sig_atomic_t writeRequested = 0;

// Per thread: only the waits of the thread that swaps belong to its frames
// (an audio thread's delays do not).
thread_local double lastSwapEnd = 0;
thread_local double lastWaitReturn = 0;
thread_local int swapDepth = 0;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void writeFrames() {
    const char* path = std::getenv("FRAME_STAMP_FILE");
    std::FILE* out = std::fopen(path && *path ? path : "frame_stamps.txt", "w");
    if (!out) return;
    for (int i = 0; i < recorded; ++i) {
        if (frames[i].sinceWait < 0) {
            std::fprintf(out, "%.4f -\n", frames[i].sinceSwap);
        } else {
            std::fprintf(out, "%.4f %.4f\n", frames[i].sinceSwap, frames[i].sinceWait);
        }
    }
    std::fclose(out);
}

void onStart(int) {
    recorded = 0;
    recording = 1;
}

void onStop(int) {
    recording = 0;
    writeRequested = 1;
}

__attribute__((constructor)) void installSignals() {
    struct sigaction start {};
    start.sa_handler = onStart;
    sigaction(SIGUSR1, &start, nullptr);
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigaction(SIGUSR2, &stop, nullptr);
}

void waitReturned() { lastWaitReturn = nowMs(); }

// Called after the outermost swap returns.
void swapEnded() {
    double end = nowMs();
    bool waited = lastWaitReturn > lastSwapEnd;
    // The first frame after the start signal has no previous swap in the window.
    if (recording && lastSwapEnd > 0 && recorded < kMaxFrames) {
        frames[recorded++] = {end - lastSwapEnd, waited ? end - lastWaitReturn : -1};
    }
    lastSwapEnd = end;
    if (writeRequested) {
        writeRequested = 0;
        writeFrames();
    }
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Runs a swap and stamps its end when it is the outermost one.
template <typename Swap>
auto stampedSwap(Swap swap) {
    ++swapDepth;
    auto result = swap();
    if (--swapDepth == 0) swapEnded();
    return result;
}

}  // namespace

extern "C" {

using EGLBoolean = unsigned int;

EGLBoolean eglSwapBuffers(void* display, void* surface) {
    static const auto real = next<EGLBoolean (*)(void*, void*)>("eglSwapBuffers");
    return stampedSwap([&] { return real(display, surface); });
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static const auto real = next<void (*)(void*, unsigned long)>("glXSwapBuffers");
    stampedSwap([&] {
        real(display, drawable);
        return 0;
    });
}

// SDL 2.
void SDL_GL_SwapWindow(void* window) {
    static const auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    stampedSwap([&] {
        real(window);
        return 0;
    });
}

// SDL 1.2.
void SDL_GL_SwapBuffers() {
    static const auto real = next<void (*)()>("SDL_GL_SwapBuffers");
    stampedSwap([&] {
        real();
        return 0;
    });
}

int SDL_WaitEventTimeout(void* event, int timeout) {
    static const auto real = next<int (*)(void*, int)>("SDL_WaitEventTimeout");
    int result = real(event, timeout);
    waitReturned();
    return result;
}

int SDL_WaitEvent(void* event) {
    static const auto real = next<int (*)(void*)>("SDL_WaitEvent");
    int result = real(event);
    waitReturned();
    return result;
}

// The wait of a program that paces its frames by sleeping.
void SDL_Delay(unsigned int milliseconds) {
    static const auto real = next<void (*)(unsigned int)>("SDL_Delay");
    real(milliseconds);
    waitReturned();
}
}
