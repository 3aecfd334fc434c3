// The level's frame in the real window, as a player gets it: level 1 driven
// with the accelerator held, in a window of the profile's frame size, timed
// from the return of SDL's event wait to the end of the present (the busy
// part of a paced frame). Prints the median and 95th percentile of the busy
// time and its split: the level's update, visit and draw (with the rest of
// the director's tick, until the frame's pixels are drawn), and the present
// (from the drawn frame to the end of the swap).
//
//   window_frame_bench [phone-hd|tablet-hd] [--overdraw | --copy]
//
// --copy presents every frame through a copy to the window, as a window of
// another size than the frame does, for comparing with drawing in place.
// --overdraw draws one frame of the same level headless and counts the
// fragments it shades (each one increments a stencil buffer), divided by the
// frame's pixels. Needs a display large enough for the window (tablet-hd:
// 2048x1536), e.g. Xvfb.

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCES2Renderer.h"
#include "engine/core/CCGLView.h"
#include "game/levels/LevelTables.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/particleLevel.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/gl/GLDisplay.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/shell/WindowShell.h"
#include "platform/linux/ui/Keyboard.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

constexpr int kWarmUpFrames = 180;
constexpr int kMeasuredFrames = 600;

// When the run loop's last event wait returned; stamped by the wrapper below.
double waitReturned = 0;

struct FrameTimes {
    double busy, update, present;
};

// Level 1 with its update timed and its clock stopped, so that the frames
// measured are all driving frames.
class TimedLevel : public particleLevel {
public:
    TimedLevel() : particleLevel(*levelDefinition(1)) { current = this; }
    ~TimedLevel() override {
        if (current == this) current = nullptr;
    }
    void update(ccTime dt) override {
        setTimeLeft(1 << 30);
        double start = secondsNow();
        particleLevel::update(dt);
        updateSeconds += secondsNow() - start;
    }
    static inline TimedLevel* current = nullptr;
    static inline double updateSeconds = 0;
};

// Counts the fragments of one frame: every fragment that reaches the frame
// increments its pixel's stencil value.
class FragmentCounter {
public:
    // Before the frame is drawn: a stencil buffer on the engine's framebuffer,
    // incremented by every fragment.
    bool arm(GLuint framebuffer, int width, int height) {
        framebuffer_ = framebuffer, width_ = width, height_ = height;
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl().GenRenderbuffers(1, &stencil_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, stencil_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        if (gl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        gl().Disable(GL_SCISSOR_TEST);
        gl().StencilMask(0xff);
        gl().ClearStencil(0);
        gl().Clear(GL_STENCIL_BUFFER_BIT);
        gl().Enable(GL_STENCIL_TEST);
        gl().StencilFunc(GL_ALWAYS, 0, 0xff);
        gl().StencilOp(GL_KEEP, GL_INCR, GL_INCR);
        return true;
    }

    // After the frame: the stencil values written as red, bit by bit, and
    // read back; the fragments counted (at most 255 a pixel).
    double fragments() {
        static const char* vertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
        static const char* fragment = "precision mediump float; uniform float bit; void main() { gl_FragColor = vec4(bit, 0.0, 0.0, 1.0); }";
        GLuint program = gl().CreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = gl().CreateShader(type);
            gl().ShaderSource(shader, 1, &source, nullptr);
            gl().CompileShader(shader);
            gl().AttachShader(program, shader);
            gl().DeleteShader(shader);
        }
        gl().BindAttribLocation(program, 0, "p");
        gl().LinkProgram(program);
        gl().UseProgram(program);
        if (gl().BindVertexArrayOES) gl().BindVertexArrayOES(0);
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        for (GLuint attribute = 1; attribute < 8; ++attribute) gl().DisableVertexAttribArray(attribute);
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        gl().EnableVertexAttribArray(0);
        gl().VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);

        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().Viewport(0, 0, width_, height_);
        gl().Disable(GL_SCISSOR_TEST);
        gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl().ClearColor(0, 0, 0, 0);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        gl().Enable(GL_BLEND);
        gl().BlendEquation(GL_FUNC_ADD);
        gl().BlendFunc(GL_ONE, GL_ONE);
        gl().StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        GLint bitValue = gl().GetUniformLocation(program, "bit");
        for (int bit = 0; bit < 8; ++bit) {
            gl().StencilFunc(GL_EQUAL, 1 << bit, 1u << bit);
            gl().Uniform1f(bitValue, static_cast<float>(1 << bit) / 255);
            gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        gl().Disable(GL_STENCIL_TEST);
        FrameImage counts = readFramebuffer(framebuffer_, width_, height_);
        double total = 0;
        for (std::size_t i = 0; i < counts.rgba.size(); i += 4) total += counts.rgba[i];
        return total;
    }

private:
    GLuint framebuffer_ = 0;
    GLuint stencil_ = 0;
    int width_ = 0, height_ = 0;
};

// Stands between the shell's display and the engine: times each present and
// decides, frame by frame, what the bench does next.
class BenchDisplay : public GLDisplay {
public:
    BenchDisplay(GLDisplay& shown, bool countFragments, std::function<void()> done, bool copy = false)
        : shown_(shown), countFragments_(countFragments), copy_(copy), done_(std::move(done)) {}

    std::unique_ptr<NativeGLContext> createContext(NativeGLContext* sharePartner) override {
        return shown_.createContext(sharePartner);
    }

    bool drawsInPlace(int width, int height) override { return !copy_ && shown_.drawsInPlace(width, height); }

    bool present(const PresentedFrame& frame) override {
        if (finished_) return true;
        if (!TimedLevel::current) return shown_.present(frame);
        if (counter_) {
            overdraw = counter_->fragments() / (static_cast<double>(frame.width) * frame.height);
            counter_.reset();
            return finish();
        }
        // llvmpipe draws when the frame's commands are flushed: waiting for
        // them here tells drawing and presenting apart (the swap would wait
        // for them anyway).
        gl().Finish();
        double drawn = secondsNow();
        bool shown = shown_.present(frame);
        double end = secondsNow();
        ++driven_;
        if (driven_ > kWarmUpFrames) {
            frames.push_back({end - waitReturned, TimedLevel::updateSeconds, end - drawn});
            ended = ended || TimedLevel::current->exited();
        }
        TimedLevel::updateSeconds = 0;
        if (driven_ == kWarmUpFrames + (countFragments_ ? 0 : kMeasuredFrames)) {
            if (!countFragments_) return finish() && shown;
            counter_ = std::make_unique<FragmentCounter>();
            CCGLView* view = CCDirector::sharedDirector()->view();
            if (!counter_->arm(view->renderer()->defaultFrameBuffer(), frame.width, frame.height)) {
                std::fprintf(stderr, "window_frame_bench: no stencil buffer for counting fragments\n");
                counter_.reset();
                return finish() && shown;
            }
        }
        return shown;
    }

    std::vector<FrameTimes> frames;
    bool ended = false;
    double overdraw = -1;

private:
    bool finish() {
        finished_ = true;
        done_();
        return true;
    }

    GLDisplay& shown_;
    bool countFragments_;
    bool copy_;
    std::function<void()> done_;
    std::unique_ptr<FragmentCounter> counter_;
    int driven_ = 0;
    bool finished_ = false;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void printFigures(const char* profile, const BenchDisplay& bench) {
    std::vector<double> busy, update, present, draw;
    for (const FrameTimes& f : bench.frames) {
        busy.push_back(f.busy * 1000);
        update.push_back(f.update * 1000);
        present.push_back(f.present * 1000);
        draw.push_back((f.busy - f.update - f.present) * 1000);
    }
    std::printf("%s: %zu frames%s\n", profile, bench.frames.size(), bench.ended ? " (the level ended on the way)" : "");
    std::printf("  busy            median %6.2f ms  p95 %6.2f ms\n", percentile(busy, 0.5), percentile(busy, 0.95));
    std::printf("  update          median %6.2f ms  p95 %6.2f ms\n", percentile(update, 0.5), percentile(update, 0.95));
    std::printf("  visit+draw etc. median %6.2f ms  p95 %6.2f ms\n", percentile(draw, 0.5), percentile(draw, 0.95));
    std::printf("  present         median %6.2f ms  p95 %6.2f ms\n", percentile(present, 0.5), percentile(present, 0.95));
}

}  // namespace

// The run loop's event wait, stamped on its return (the executable's own
// definition comes before SDL's).
extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    using Wait = int (*)(SDL_Event*, int);
    static const auto real = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "SDL_WaitEventTimeout"));
    int result = real(event, timeout);
    waitReturned = secondsNow();
    return result;
}

int main(int argc, char** argv) {
    std::string profileName = "phone-hd";
    bool overdraw = false, copy = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--overdraw") == 0) {
            overdraw = true;
        } else if (std::strcmp(argv[i], "--copy") == 0) {
            copy = true;
        } else {
            profileName = argv[i];
        }
    }
    DeviceProfile device = profileName == "tablet-hd" ? DeviceProfile::tabletHD() : DeviceProfile::phoneHD();
    if (profileName != "phone-hd" && profileName != "tablet-hd") {
        std::fprintf(stderr, "usage: window_frame_bench [phone-hd|tablet-hd] [--overdraw | --copy]\n");
        return 2;
    }
    char documents[] = "/tmp/kestrova-window-bench-XXXXXX";
    if (!mkdtemp(documents)) return 1;
    setDocumentsDirectory(documents);
    setBundleDirectory(KESTROVA_RESOURCES);
    setAudioOutputLoopback(true);
    setDeviceProfile(device);
    AppController::registerClasses();
    registerLevelClass<TimedLevel>("particleLevel1");
    AppController app(1);

    int result = 0;
    if (overdraw) {
        HeadlessShell shell(app);
        BenchDisplay bench(glDisplay(), true, [] {});
        setGLDisplay(&bench);
        setKeyHeldReader([](char key) { return key == 'x'; });
        shell.launch();
        shell.runFrames(kWarmUpFrames + 2);
        std::printf("%s: overdraw %.2f (fragments shaded per frame pixel, one frame of level 1 headless)\n",
                    profileName.c_str(), bench.overdraw);
        result = bench.overdraw > 0 ? 0 : 1;
        shell.terminate();
    } else {
        WindowShell shell(app, device, "Kestrova bench");
        if (!shell.isOpen()) {
            std::fprintf(stderr, "window_frame_bench: %s\n", shell.openError().c_str());
            return 1;
        }
        const int width = static_cast<int>(device.windowSize.width * device.scale);
        const int height = static_cast<int>(device.windowSize.height * device.scale);
        SDL_SetWindowSize(shell.window(), width, height);
        BenchDisplay bench(glDisplay(), false, [&shell] { shell.terminate(); }, copy);
        setGLDisplay(&bench);
        setKeyHeldReader([](char key) { return key == 'x'; });
        shell.launch();
        shell.run();
        int shownWidth = 0, shownHeight = 0;
        SDL_GL_GetDrawableSize(shell.window(), &shownWidth, &shownHeight);
        std::printf("window %dx%d, frame %dx%d, %s\n", shownWidth, shownHeight, width, height,
                    copy ? "presented through a copy" : "drawn in place when the sizes match");
        printFigures(profileName.c_str(), bench);
        result = bench.frames.empty() ? 1 : 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(documents, ignored);
    return result;
}
