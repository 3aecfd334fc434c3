// The real window's smoke test: it needs a display (run under xvfb-run) and
// skips without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/shell/ApplicationDelegate.h"
#include "platform/linux/shell/DisplayLink.h"
#include "platform/linux/shell/WindowShell.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa's X11 swap keeps a block that its driver never frees, and the driver is
// unloaded before the leak report could name it: blocks allocated while one of
// these lives are left out of the report.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    DriverLeaksIgnored() { __lsan_disable(); }
    ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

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
        [[maybe_unused]] const DriverLeaksIgnored ignored;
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
    app.shell = &shell;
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
