/*
 * Tests the headless shell, which plays the phone's part without a screen. It drives the
 * application delegate's life cycle and delivers scripted touches to the root view. It runs frames
 * that fire display links and drain the main and autorelease queues, feeds tilt to the
 * accelerometer, and saves presented frames as PNG screenshots. RecordingDelegate and
 * RecordingView log what reaches them, and the Shell fixture builds the shell on that delegate and
 * installs the view as root view for each test. Scripts registered with at run when runFrames
 * reaches their frame number, so touches and life-cycle calls happen at chosen frames.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/shell/ApplicationDelegate.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/PlatformView.h"

namespace {

class RecordingDelegate : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    void applicationDidFinishLaunching() override { calls.push_back("launch"); }
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationDidBecomeActive() override { calls.push_back("active"); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    // The answer the shell gets to a back request; false means there is nothing to go back to.
    bool goesBack = true;
    bool applicationDidRequestBack() override {
        calls.push_back("back");
        return goesBack;
    }
};

// The window's root view, recording what reaches it.
class RecordingView : public PlatformView {
public:
    struct Event {
        std::string kind;
        Ref<Touch> touch;  // kept alive, so a new touch cannot take its address
        CGPoint location;
        // How many touches the whole event held at that moment, not just the touches in the set
        // passed.
        std::size_t onScreen;
    };
    std::vector<Event> events;
    int layouts = 0;

    void layoutSubviews() override { ++layouts; }
    void touchesBegan(const TouchSet& t, const TouchEvent* e) override { record("began", t, e); }
    void touchesMoved(const TouchSet& t, const TouchEvent* e) override { record("moved", t, e); }
    void touchesEnded(const TouchSet& t, const TouchEvent* e) override { record("ended", t, e); }
    void touchesCancelled(const TouchSet& t, const TouchEvent* e) override { record("cancelled", t, e); }

private:
    void record(const char* kind, const TouchSet& touches, const TouchEvent* event) {
        for (const Ref<Touch>& touch : touches) {
            // One entry per touch, so a call with two touches adds two events.
            events.push_back({kind, touch, touch->locationInView(), event->allTouches().count()});
        }
    }
};

class RecordingAccelerometerDelegate : public AccelerometerDelegate {
public:
    std::vector<Acceleration> samples;
    void accelerometer(Accelerometer*, const Acceleration& sample) override { samples.push_back(sample); }
};

struct Shell : testing::Test {
    RecordingDelegate delegate;
    RecordingView view;
    HeadlessShell shell{delegate};
    // setRootView is a free function, not tied to this shell, so each fixture installs its own
    // view again.
    Shell() { setRootView(&view); }
};

}  // namespace

TEST_F(Shell, LifeCycleFollowsThePhonesOrder) {
    shell.launch();
    shell.enterBackground();
    shell.enterBackground();
    shell.becomeActive();
    shell.resignActive();
    shell.terminate();
    shell.becomeActive();
    // The repeated enterBackground adds nothing. becomeActive from the background passes through
    // foreground, and the becomeActive after terminate adds nothing. launch alone produces both
    // launch and active.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground",
                                                        "active", "resign", "terminate"}));
}

// "Back" goes to the application's current screen; with nothing to go back
// to, the application quits.
TEST_F(Shell, BackGoesToTheApplicationElseQuits) {
    shell.launch();
    // The delegate handles back, so the shell keeps running.
    shell.requestBack();
    EXPECT_FALSE(shell.isTerminated());
    delegate.goesBack = false;
    shell.requestBack();
    EXPECT_TRUE(shell.isTerminated());
    // After termination, a back request no longer reaches the delegate.
    shell.requestBack();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "back", "back", "terminate"}));
}

TEST_F(Shell, ScriptedTouchesReachTheRootViewWithStableIdentities) {
    shell.launch();
    // Finger 7 begins at frame 2. At frame 4 it ends and the same finger number begins again,
    // which must give a new Touch.
    shell.at(2, [](HeadlessShell& s) { s.touchBegan(7, {10, 20}); });
    shell.at(3, [](HeadlessShell& s) {
        s.touchBegan(8, {30, 40});
        s.touchMoved(7, {11, 21});
    });
    shell.at(4, [](HeadlessShell& s) {
        s.touchEnded(7, {12, 22});
        s.touchBegan(7, {50, 60});
    });
    shell.at(5, [](HeadlessShell& s) { s.resignActive(); });
    shell.runFrames(5);

    // Frame 2 gives began 7. Frame 3 gives began 8, then moved 7. Frame 4 gives ended 7, then the
    // new began 7. Frame 5 cancels the two touches still down.
    ASSERT_EQ(view.events.size(), 7u);
    const auto& e = view.events;
    EXPECT_EQ(e[0].kind, "began");
    EXPECT_EQ(e[0].location, (CGPoint{10, 20}));
    EXPECT_EQ(e[2].kind, "moved");
    EXPECT_EQ(e[2].touch, e[0].touch);
    // The count is 2 because touch 8 began earlier in the same frame, before touch 7 moved.
    EXPECT_EQ(e[2].onScreen, 2u);
    EXPECT_EQ(e[3].kind, "ended");
    EXPECT_EQ(e[3].touch, e[0].touch);
    // A new touch from the same finger is a new object.
    EXPECT_EQ(e[4].kind, "began");
    EXPECT_NE(e[4].touch, e[0].touch);
    // Losing focus cancels every touch still on the screen.
    EXPECT_EQ(e[5].kind, "cancelled");
    EXPECT_EQ(e[6].kind, "cancelled");
    EXPECT_EQ(e[6].touch->phase(), TouchPhase::Cancelled);
}

TEST_F(Shell, TouchesWithoutARootViewAreDropped) {
    // With no root view, the touches are dropped instead of reaching the fixture's view.
    setRootView(nullptr);
    shell.touchBegan(1, {1, 1});
    shell.touchEnded(1, {1, 1});
    EXPECT_TRUE(view.events.empty());
}

TEST_F(Shell, EachTurnLaysOutFiresLinksAndDrainsTheQueues) {
    shell.launch();
    std::vector<double> timestamps;
    DisplayLink* link = DisplayLink::displayLinkWithCallback([&](DisplayLink* l) { timestamps.push_back(l->timestamp()); });
    // The link is added to the current loop, which the shell's frames advance, so it fires once
    // per frame.
    link->addToRunLoop(RunLoop::current());
    int queued = 0;
    performOnMainThread([&] { ++queued; }, false);
    // An object left pending in the autorelease pool, which one of the frames must drain.
    Object* pending = createAutoreleased<Object>();
    ASSERT_NE(pending, nullptr);
    shell.runFrames(3);
    link->invalidate();

    EXPECT_EQ(view.layouts, 1);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
    // Frame n fires the link with timestamp n/60, the same 60-per-second clock as in the
    // display-link tests.
    EXPECT_EQ(timestamps, (std::vector<double>{1.0 / 60, 2.0 / 60, 3.0 / 60}));
    EXPECT_EQ(shell.framesRun(), 3u);
}

TEST_F(Shell, TiltIsSampledAtTheAccelerometersInterval) {
    RecordingAccelerometerDelegate receiver;
    Accelerometer& accelerometer = Accelerometer::sharedAccelerometer();
    accelerometer.setDelegate(&receiver);
    // Frames are 1/60 second apart, so at a 1/30 interval six frames give three samples, one every
    // second frame, each 1/30 apart.
    accelerometer.setUpdateInterval(1.0 / 30);
    shell.setTilt(0.25, -0.5, -0.75);
    shell.runFrames(6);
    // The accelerometer is shared, so the delegate is cleared before receiver goes out of scope.
    accelerometer.setDelegate(nullptr);

    ASSERT_EQ(receiver.samples.size(), 3u);
    EXPECT_EQ(receiver.samples[1].y, -0.5);
    EXPECT_DOUBLE_EQ(receiver.samples[2].timestamp - receiver.samples[1].timestamp, 1.0 / 30);
}

namespace {

// Reads a PNG file as RGBA rows from the top down.
bool readPNG(const std::string& path, png_image& image, std::vector<png_byte>& pixels) {
    // libpng's simplified API needs a zeroed png_image with its version set before reading.
    image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asks libpng to convert whatever the file stores into 8-bit RGBA, 4 bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

}  // namespace

// A frame cleared to one colour at the top and another at the bottom, then
// presented: the screenshot has the drawable's pixel size and the rows in
// image order.
TEST_F(Shell, ScreenshotOfAPresentedFrame) {
    Ref<GLContext> context(GLContext::contextWithSharegroup());
    ASSERT_TRUE(context);
    GLDrawable drawable;
    // 48 by 32 points at scale 2 give a 96 by 64 pixel renderbuffer, the size the screenshot must
    // have.
    drawable.setBoundsSize({48, 32});
    drawable.setContentsScale(2);
    GLuint renderbuffer = 0, framebuffer = 0;
    gl().GenRenderbuffers(1, &renderbuffer);
    gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(context->renderbufferStorageFromDrawable(drawable));
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    gl().ClearColor(0, 0, 1, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    // The scissor limits the red clear to rows 32 to 63, which GL counts from the bottom.
    gl().Enable(GL_SCISSOR_TEST);
    gl().Scissor(0, 32, 96, 32);  // the top half in GL's bottom-up rows
    gl().ClearColor(1, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    gl().Disable(GL_SCISSOR_TEST);
    ASSERT_TRUE(context->presentRenderbuffer());
    // Presenting hands the frame to the shell's display, which counts it.
    EXPECT_EQ(shell.display().presentedCount(), 1u);

    std::string path = documentsDirectory() + "/frame.png";
    ASSERT_TRUE(shell.screenshot(path));
    png_image image;
    std::vector<png_byte> pixels;
    ASSERT_TRUE(readPNG(path, image, pixels));
    EXPECT_EQ(image.width, 96u);
    EXPECT_EQ(image.height, 64u);
    // Pixel (x, y) starts at byte (y*96 + x)*4; for example, (95, 63) starts at 24572.
    auto pixel = [&](int x, int y) { return std::vector<int>(pixels.begin() + (y * 96 + x) * 4, pixels.begin() + (y * 96 + x) * 4 + 4); };
    // Top-left is red because the PNG's first row is GL's row 63. Bottom-right keeps the blue of
    // the first clear.
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(95, 63), (std::vector<int>{0, 0, 255, 255}));

    gl().DeleteFramebuffers(1, &framebuffer);
    gl().DeleteRenderbuffers(1, &renderbuffer);
}

TEST_F(Shell, ScreenshotBeforeAnyFrameFails) {
    // Nothing has been presented yet, so there is no frame to save and screenshot returns false.
    EXPECT_FALSE(shell.screenshot(documentsDirectory() + "/none.png"));
}
