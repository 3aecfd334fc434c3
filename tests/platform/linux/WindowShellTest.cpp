// The real window's smoke test: it needs a display (run under xvfb-run) and
// skips without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/gl/Letterbox.h"
#include "platform/linux/ui/PlatformView.h"

// Last: X11's macros would clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include "platform/linux/shell/ApplicationDelegate.h"
#include "platform/linux/shell/DisplayLink.h"
#include "platform/linux/shell/WindowShell.h"

namespace {

// Clears and presents three frames from the display link, then quits.
class ThreeFrames : public ApplicationDelegate {
public:
    WindowShell* shell = nullptr;
    std::vector<double> timestamps;
    Ref<GLContext> context;
    Ref<GLContext> loader;
    bool loaderSeesTexture = false;
    std::string version;

    void applicationDidFinishLaunching() override {
        context = GLContext::contextWithSharegroup();
        if (!context) return shell->terminate();
        version = reinterpret_cast<const char*>(gl().GetString(GL_VERSION));
        drawable_.setBoundsSize({48, 32});
        gl().GenRenderbuffers(1, &renderbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        context->renderbufferStorageFromDrawable(drawable_);
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        // A second context in the window context's share group, as the texture loader makes.
        GLuint texture = 0;
        gl().GenTextures(1, &texture);
        gl().BindTexture(GL_TEXTURE_2D, texture);
        loader = GLContext::contextWithSharegroup(context->sharegroup());
        loaderSeesTexture = loader && gl().IsTexture(texture);
        GLContext::setCurrentContext(context);
        link_ = DisplayLink::displayLinkWithCallback([this](DisplayLink* link) { frame(link); });
        link_->addToRunLoop(RunLoop::current());
    }
    void applicationWillTerminate() override {
        if (link_) link_->invalidate();
    }

private:
    void frame(DisplayLink* link) {
        timestamps.push_back(link->timestamp());
        // Only the window's own context has a default framebuffer to present into.
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        windowFramebufferComplete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().ClearColor(0.2f, 0.4f, 0.6f, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        presented += context->presentRenderbuffer() ? 1 : 0;
        if (timestamps.size() == 3) shell->terminate();
    }

    GLDrawable drawable_;
    GLuint renderbuffer_ = 0;
    GLuint framebuffer_ = 0;
    Ref<DisplayLink> link_;

public:
    int presented = 0;
    bool windowFramebufferComplete = false;
};

}  // namespace

TEST(WindowShell, OpensAWindowAndPresentsFramesOnTheDisplayClock) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    ThreeFrames app;
    WindowShell shell(app, DeviceProfile::phone(), "Kestrova test");
    ASSERT_TRUE(shell.isOpen());
    // The phone's points at the largest whole scale the screen holds, and
    // the art of that scale: -hd from twice over.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int width = 0, height = 0;
    SDL_GetWindowSize(shell.window(), &width, &height);
    const int times = width / 480;
    EXPECT_GE(times, 1);
    EXPECT_EQ(width, 480 * times);
    EXPECT_EQ(height, 320 * times);
    EXPECT_TRUE(width <= usable.w && height <= usable.h);
    EXPECT_TRUE(480 * (times + 1) > usable.w || 320 * (times + 1) > usable.h);
    EXPECT_EQ(shell.shownProfile().scale, times >= 2 ? 2 : 1);
    EXPECT_EQ(shell.shownProfile().windowSize, (CGSize{480, 320}));
    app.shell = &shell;
    shell.launch();
    shell.run();
    ASSERT_TRUE(app.context);
    EXPECT_EQ(app.version.rfind("OpenGL ES", 0), 0u) << app.version;
    EXPECT_TRUE(app.loaderSeesTexture);
    ASSERT_EQ(app.timestamps.size(), 3u);
    EXPECT_EQ(app.presented, 3);
    EXPECT_TRUE(app.windowFramebufferComplete) << "the window's context is current again after the loader's";
    EXPECT_GT(app.timestamps[1], app.timestamps[0]);
    app.loader = nullptr;
    app.context = nullptr;
}

namespace {

// Keeps the X window's contents in a picture of its own, so that reading it
// back is not disturbed by other tests' windows over it.
void keepWindowContents(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XCompositeRedirectWindow(info.info.x11.display, info.info.x11.window, CompositeRedirectAutomatic);
    }
}

// The X window's pixels as RGBA rows from the top down, read from the X
// server through SDL's own connection (so every frame sent before is in).
FrameImage captureWindow(SDL_Window* window) {
    FrameImage image;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return image;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return image;
    XImage* x = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, attributes.width, attributes.height,
                          AllPlanes, ZPixmap);
    if (!x) return image;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    image.width = attributes.width;
    image.height = attributes.height;
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            unsigned long pixel = XGetPixel(x, column, row);
            image.rgba.insert(image.rgba.end(), {channel(pixel, x->red_mask), channel(pixel, x->green_mask),
                                                 channel(pixel, x->blue_mask), 255});
        }
    }
    XDestroyImage(x);
    return image;
}

const std::uint8_t* pixelAt(const FrameImage& image, int x, int y) {
    return image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
}

// Counts the blits presenting makes.
int blitCalls = 0;
decltype(GLFunctions::BlitFramebuffer) realBlit = nullptr;
void GL_APIENTRY countedBlit(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                             GLint dstY1, GLbitfield mask, GLenum filter) {
    ++blitCalls;
    realBlit(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// Draws a picture of coloured quarters with a band of 16 greys across the
// middle into a drawable of the profile's size (or straight into the window
// when the context says it can, as the engine does), from a context made as
// the engine makes its own (a loader context in its share group in between),
// and presents it a few times, the window resized before the last when asked;
// then reads the window back.
class Picture : public ApplicationDelegate {
public:
    Picture(const DeviceProfile& device, CGSize resizeTo, CGSize resizeBeforeLast)
        : device_(device), resizeTo_(resizeTo), resizeBeforeLast_(resizeBeforeLast) {}
    WindowShell* shell = nullptr;
    FrameImage drawn, shown;
    int presented = 0;

    void applicationDidFinishLaunching() override {
        keepWindowContents(shell->window());
        if (resizeTo_.width > 0) {
            SDL_SetWindowSize(shell->window(), static_cast<int>(resizeTo_.width), static_cast<int>(resizeTo_.height));
        }
        context_ = GLContext::contextWithSharegroup();
        if (!context_) return shell->terminate();
        Ref<GLContext> loader(GLContext::contextWithSharegroup(context_->sharegroup()));
        GLContext::setCurrentContext(context_);
        blitCalls = 0;
        realBlit = std::exchange(gl().BlitFramebuffer, countedBlit);
        drawable_.setBoundsSize(device_.windowSize);
        drawable_.setContentsScale(device_.scale);
        drawable_.setColorFormat(kEAGLColorFormatRGB565);
        gl().GenRenderbuffers(1, &renderbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        context_->renderbufferStorageFromDrawable(drawable_);
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        link_ = DisplayLink::displayLinkWithCallback([this](DisplayLink*) { frame(); });
        link_->addToRunLoop(RunLoop::current());
    }
    void applicationWillTerminate() override {
        if (link_) link_->invalidate();
        if (context_) {
            gl().BlitFramebuffer = realBlit;
            gl().DeleteFramebuffers(1, &framebuffer_);
            gl().DeleteRenderbuffers(1, &renderbuffer_);
        }
        context_ = nullptr;
    }

private:
    void frame() {
        int width = drawable_.pixelWidth(), height = drawable_.pixelHeight();
        GLuint target = context_->drawsInPlace(renderbuffer_) ? 0 : framebuffer_;
        gl().BindFramebuffer(GL_FRAMEBUFFER, target);
        gl().Enable(GL_SCISSOR_TEST);
        const float quarters[4][3] = {{0.8f, 0.2f, 0.1f}, {0.1f, 0.6f, 0.3f}, {0.2f, 0.3f, 0.9f}, {0.9f, 0.8f, 0.2f}};
        for (int q = 0; q < 4; ++q) {
            gl().Scissor(q % 2 * width / 2, q / 2 * height / 2, width / 2, height / 2);
            gl().ClearColor(quarters[q][0], quarters[q][1], quarters[q][2], 1);
            gl().Clear(GL_COLOR_BUFFER_BIT);
        }
        for (int step = 0; step < 16; ++step) {
            gl().Scissor(step * width / 16, height * 3 / 8, width / 16, height / 4);
            float grey = static_cast<float>(step) / 15;
            gl().ClearColor(grey, grey, grey, 1);
            gl().Clear(GL_COLOR_BUFFER_BIT);
        }
        // The engine may leave the scissor test on: presenting must not clip to it.
        gl().Scissor(0, 0, 1, 1);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        drawn = readFramebuffer(target, width, height);
        presented += context_->presentRenderbuffer() ? 1 : 0;
        gl().Disable(GL_SCISSOR_TEST);
        if (++frames_ == 2 && resizeBeforeLast_.width > 0) {
            SDL_SetWindowSize(shell->window(), static_cast<int>(resizeBeforeLast_.width),
                              static_cast<int>(resizeBeforeLast_.height));
        }
        if (frames_ == 3) {
            shown = captureWindow(shell->window());
            shell->terminate();
        }
    }

    DeviceProfile device_;
    CGSize resizeTo_;
    CGSize resizeBeforeLast_;
    Ref<GLContext> context_;
    GLDrawable drawable_;
    GLuint renderbuffer_ = 0;
    GLuint framebuffer_ = 0;
    Ref<DisplayLink> link_;
    int frames_ = 0;
};

bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

// What the window shows is the frame the application drew, scaled to fit
// with its aspect kept and black bars beside it: compared pixel by pixel
// away from the picture's edges, within a small tolerance. A frame of the
// window's own size is drawn straight into it, with no copy; once the window
// is resized, the very next frame is copied.
TEST(WindowShell, TheWindowShowsTheDrawnFrame) {
    if (!hasDisplay()) GTEST_SKIP() << "no display to open a window on";
    struct Case {
        const char* name;
        DeviceProfile device;
        CGSize resizeTo;          // zero: the size the shell picked
        CGSize resizeBeforeLast;  // zero: none
        int blits;                // of three presents
    };
    for (const Case& c : {Case{"phone", DeviceProfile::phone(), {}, {}, 3},
                          Case{"tablet-hd", DeviceProfile::tabletHD(), {}, {}, 3},
                          Case{"phone in a wide window", DeviceProfile::phone(), {600, 300}, {}, 3},
                          Case{"phone-hd in a window of its size", DeviceProfile::phoneHD(), {960, 640}, {}, 0},
                          Case{"phone-hd resized away from its size", DeviceProfile::phoneHD(), {960, 640}, {700, 300}, 1}}) {
        SCOPED_TRACE(c.name);
        Picture picture(c.device, c.resizeTo, c.resizeBeforeLast);
        WindowShell shell(picture, c.device, "Kestrova test");
        ASSERT_TRUE(shell.isOpen()) << shell.openError();
        picture.shell = &shell;
        shell.launch();
        shell.run();
        EXPECT_EQ(picture.presented, 3);
        EXPECT_EQ(blitCalls, c.blits);
        const FrameImage& drawn = picture.drawn;
        const FrameImage& shown = picture.shown;
        ASSERT_GT(shown.width, 0) << "the window could not be read back";
        // The shell fits a frame larger than the screen into it.
        SDL_Rect screen{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
        EXPECT_LE(shown.width, screen.w);
        EXPECT_LE(shown.height, screen.h);

        CGRect placed = letterboxRect({double(drawn.width), double(drawn.height)}, {double(shown.width), double(shown.height)});
        int compared = 0, different = 0, barsLit = 0;
        for (int y = 0; y < shown.height; y += 3) {
            for (int x = 0; x < shown.width; x += 3) {
                const std::uint8_t* seen = pixelAt(shown, x, y);
                CGPoint at;
                if (!letterboxPoint({x + 0.5, y + 0.5}, placed, {double(drawn.width), double(drawn.height)}, at)) {
                    barsLit += seen[0] + seen[1] + seen[2] > 0;
                    continue;
                }
                int fx = std::min(drawn.width - 1, int(at.x)), fy = std::min(drawn.height - 1, int(at.y));
                // Only where the picture is flat around the point: edges blur when scaled.
                const std::uint8_t* expected = pixelAt(drawn, fx, fy);
                bool flat = true;
                for (int dy = -3; dy <= 3 && flat; ++dy) {
                    for (int dx = -3; dx <= 3 && flat; ++dx) {
                        int nx = std::clamp(fx + dx, 0, drawn.width - 1), ny = std::clamp(fy + dy, 0, drawn.height - 1);
                        flat = std::memcmp(pixelAt(drawn, nx, ny), expected, 3) == 0;
                    }
                }
                if (!flat) continue;
                ++compared;
                bool same = true;
                for (int k = 0; k < 3; ++k) same = same && std::abs(seen[k] - expected[k]) <= 2;
                different += !same;
            }
        }
        EXPECT_GT(compared, shown.width * shown.height / 9 / 2);
        EXPECT_EQ(different, 0) << "of " << compared << " pixels compared";
        EXPECT_EQ(barsLit, 0);
    }
}

namespace {

// Touches the root view receives, in picture points.
class TouchLog : public PlatformView {
public:
    std::vector<std::string> lines;
    void touchesBegan(const TouchSet& t, const TouchEvent*) override { log("began", t); }
    void touchesMoved(const TouchSet& t, const TouchEvent*) override { log("moved", t); }
    void touchesEnded(const TouchSet& t, const TouchEvent*) override { log("ended", t); }

private:
    void log(const char* kind, const TouchSet& touches) {
        for (const Ref<Touch>& touch : touches) {
            char line[64];
            std::snprintf(line, sizeof line, "%s %.0f,%.0f", kind, touch->locationInView().x, touch->locationInView().y);
            lines.push_back(line);
        }
    }
};

// Sends the window the player's input once launched: the answer to "back" is
// scripted, the shell ends after a few refreshes.
class Player : public ApplicationDelegate {
public:
    WindowShell* shell = nullptr;
    std::vector<bool> backAnswers;
    int backRequests = 0;
    bool fullscreenAfterKeys = false;

    void applicationDidFinishLaunching() override {
        SDL_SetWindowSize(shell->window(), 600, 300);  // the phone's 480x320 shows as 450x300 at x = 75
        link_ = DisplayLink::displayLinkWithCallback([this](DisplayLink*) { frame(); });
        link_->addToRunLoop(RunLoop::current());
    }
    bool applicationDidRequestBack() override {
        return backRequests < static_cast<int>(backAnswers.size()) && backAnswers[backRequests++];
    }
    void applicationWillTerminate() override { link_->invalidate(); }

private:
    void frame() {
        ++frames_;
        if (frames_ == 1) {
            button(SDL_MOUSEBUTTONDOWN, 10, 150);  // on the bar: no touch
            button(SDL_MOUSEBUTTONUP, 10, 150);
            button(SDL_MOUSEBUTTONDOWN, 300, 150);
            motion(0, 300);  // dragged onto the bar: held at the picture's edge
            button(SDL_MOUSEBUTTONUP, 580, 0);
            key(SDLK_F11, KMOD_NONE);
        } else if (frames_ == 3) {
            fullscreenAfterKeys = shell->isFullscreen();
            key(SDLK_RETURN, KMOD_LALT);
            key(SDLK_ESCAPE, KMOD_NONE);  // answered: stays
        } else if (frames_ == 5) {
            fullscreenAfterKeys = fullscreenAfterKeys && !shell->isFullscreen();
            key(SDLK_ESCAPE, KMOD_NONE);  // not answered: quits
        } else if (frames_ == 30) {
            shell->terminate();
        }
    }
    static void button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void motion(int x, int y) {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void key(SDL_Keycode code, Uint16 modifiers) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    Ref<DisplayLink> link_;
    int frames_ = 0;
};

}  // namespace

TEST(WindowShell, PointerKeysAndBack) {
    if (!hasDisplay()) GTEST_SKIP() << "no display to open a window on";
    TouchLog view;
    setRootView(&view);
    Player player;
    WindowShell shell(player, DeviceProfile::phone(), "Kestrova test");
    ASSERT_TRUE(shell.isOpen()) << shell.openError();
    player.shell = &shell;
    player.backAnswers = {true, false};
    shell.launch();
    shell.run();
    setRootView(nullptr);

    EXPECT_EQ(view.lines, (std::vector<std::string>{"began 240,160", "moved 0,320", "ended 480,0"}));
    EXPECT_TRUE(player.fullscreenAfterKeys) << "F11 makes the window full-screen, Alt+Enter makes it a window again";
    EXPECT_EQ(player.backRequests, 2);
    EXPECT_TRUE(shell.isTerminated());
}
