/*
 * Tests the GL view and its ES2 renderer on a headless display. They check how the renderer sizes
 * and attaches its colour, depth-stencil and multisample buffers from the view's frame and scale,
 * and how swapBuffers presents a frame: resolved first when multisampled, or drawn straight into a
 * window-sized framebuffer. They also cover pixel-format names, touch forwarding and shared
 * contexts. The fixture installs its own display for each test, and on teardown puts the
 * director's size back and detaches the display. Frames are checked by reading the last presented
 * image back from the display.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCES2Renderer.h"
#include "engine/core/CCGLView.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"

namespace {

struct GLView : testing::Test {
    HeadlessGLDisplay display;
    // Laying a view out reshapes the shared director; the other tests find it as it was.
    CGSize directorSize = CCDirector::sharedDirector()->winSize();
    // Installed before any view is made, so the views in each test are created on this display.
    GLView() { setGLDisplay(&display); }
    ~GLView() override {
        CCDirector::sharedDirector()->reshapeProjection(directorSize);
        setGLDisplay(nullptr);
    }

    // Binds the framebuffer only for the query and then restores the previous binding, so the
    // test's framebuffer state is left unchanged.
    static GLint attachment(GLuint framebuffer, GLenum point) {
        GLint bound = 0, name = 0;
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl().GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        return name;
    }
    // Leaves the renderbuffer bound; only the value read matters here.
    static GLint renderbufferValue(GLuint renderbuffer, GLenum name) {
        GLint value = 0;
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
        return value;
    }
    // Clears whatever framebuffer the view draws into, as the director does.
    void drawFrame(CCGLView* view, float r, float g, float b) {
        // The view's context is made current so the clear reaches its framebuffer and not another
        // view's.
        GLContext::setCurrentContext(view->context());
        gl().ClearColor(r, g, b, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        view->swapBuffers();
    }
    std::vector<int> centrePixel() {
        FrameImage frame = display.readLastFrame();
        // Byte offset of the centre pixel, 4 bytes a pixel: for a 40 x 30 frame, row 15 and column
        // 20 give (15 * 40 + 20) * 4 = 2480.
        std::size_t at = (static_cast<std::size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
        return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2], frame.rgba[at + 3]};
    }
};

// Records each touch callback in order; began also records the number of touches.
class RecordingTouchDelegate : public CCTouchDelegate {
public:
    std::vector<std::string> calls;
    void touchesBegan(const TouchSet& t, const TouchEvent*) override { calls.push_back("began " + std::to_string(t.count())); }
    void touchesMoved(const TouchSet&, const TouchEvent*) override { calls.push_back("moved"); }
    void touchesEnded(const TouchSet&, const TouchEvent*) override { calls.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const TouchEvent*) override { calls.push_back("cancelled"); }
};

}  // namespace

TEST_F(GLView, FramebuffersFollowTheViewsSizeAndScale) {
    CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 48, 32));
    ASSERT_NE(view, nullptr);
    // A view made from a frame alone asks for RGB565 colour.
    EXPECT_EQ(view->pixelFormat(), kEAGLColorFormatRGB565);
    CCES2Renderer* renderer = view->renderer();
    EXPECT_EQ(view->context(), renderer->context());
    // No storage exists until the first layout, so the surface size is still zero.
    EXPECT_EQ(view->surfaceSize(), CGSizeZero);

    view->layoutIfNeeded();
    EXPECT_EQ(view->surfaceSize(), CGSizeMake(48, 32));
    // The view asks for 16-bit colour; its storage has 8 bits a channel.
    EXPECT_EQ(renderbufferValue(renderer->colorRenderbuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT), GL_RGBA8_OES);
    EXPECT_EQ(attachment(renderer->defaultFramebuffer(), GL_COLOR_ATTACHMENT0),
              static_cast<GLint>(renderer->colorRenderbuffer()));

    // Scale 2 doubles the backing, turning 48 x 32 points into 96 x 64 pixels; points convert by
    // the same factor, so (12, 8) becomes (24, 16).
    view->setContentScaleFactor(2);
    view->layoutIfNeeded();
    EXPECT_EQ(view->surfaceSize(), CGSizeMake(96, 64));
    EXPECT_EQ(renderer->backingSize(), CGSizeMake(96, 64));
    // The description gives the renderer's address in hex and the backing size.
    EXPECT_TRUE(std::regex_match(renderer->description(), std::regex("<CCES2Renderer = 0x[0-9a-f]+ \\| size = 96x64>")))
        << renderer->description();
    EXPECT_EQ(view->convertPointFromViewToSurface({12, 8}), CGPointMake(24, 16));
    EXPECT_EQ(view->convertRectFromViewToSurface({{12, 8}, {4, 2}}), (CGRect{{24, 16}, {8, 4}}));
}

TEST_F(GLView, PixelFormatNames) {
    EXPECT_EQ(CCGLView::convertPixelFormat("EAGLColorFormat565"), static_cast<uint32_t>(GL_RGB565));
    EXPECT_EQ(CCGLView::convertPixelFormat(kEAGLColorFormatRGBA8), static_cast<uint32_t>(GL_RGBA8_OES));
    // Any name other than the 565 one falls back to 8-bit RGBA.
    EXPECT_EQ(CCGLView::convertPixelFormat("anything"), static_cast<uint32_t>(GL_RGBA8_OES));
}

TEST_F(GLView, PackedDepthStencilIsAttachedAsBoth) {
    struct Case {
        uint32_t depthFormat;
        bool stencil;
    };
    // A packed depth-stencil format is attached at both the depth and the stencil point; a
    // depth-only format leaves the stencil point empty (0).
    for (const Case& c : {Case{GL_DEPTH24_STENCIL8_OES, true}, Case{GL_DEPTH_COMPONENT24_OES, false}}) {
        CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 16, 16), kEAGLColorFormatRGBA8, c.depthFormat);
        ASSERT_NE(view, nullptr);
        view->layoutIfNeeded();
        CCES2Renderer* renderer = view->renderer();
        ASSERT_NE(renderer->depthBuffer(), 0u);
        EXPECT_EQ(renderbufferValue(renderer->depthBuffer(), GL_RENDERBUFFER_WIDTH), 16);
        EXPECT_EQ(attachment(renderer->defaultFramebuffer(), GL_DEPTH_ATTACHMENT),
                  static_cast<GLint>(renderer->depthBuffer()));
        EXPECT_EQ(attachment(renderer->defaultFramebuffer(), GL_STENCIL_ATTACHMENT),
                  c.stencil ? static_cast<GLint>(renderer->depthBuffer()) : 0);
    }
}

TEST_F(GLView, MultisamplingUsesAtMostTheSamplesTheGLAllows) {
    // A view is made first so a context is current for the query below.
    CCGLView* probe = CCGLView::viewWithFrame(CGRectMake(0, 0, 8, 8));
    ASSERT_NE(probe, nullptr);
    GLint maxSamples = 0;
    // The value read here is the cap the requested sample counts are checked against; it must be
    // above 1 for the two cases to differ.
    gl().GetIntegerv(0x8D57, &maxSamples);
    ASSERT_GT(maxSamples, 1);
    for (uint32_t requested : {2u, 1000u}) {
        CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 32, 16), kEAGLColorFormatRGBA8, 0, false, nullptr,
                                                 true, requested);
        ASSERT_NE(view, nullptr);
        CCES2Renderer* renderer = view->renderer();
        // The renderer keeps the smaller of the request and the cap: 2 stays 2 when the cap is
        // higher, and 1000 drops to the cap.
        EXPECT_EQ(renderer->samplesToUse(), std::min<uint32_t>(requested, maxSamples));
        view->layoutIfNeeded();
        // Resizing again from the same layer must succeed, and the multisample colour buffer takes
        // the frame's 32-pixel width.
        EXPECT_TRUE(renderer->resizeFromLayer(view->layer()));
        EXPECT_EQ(renderbufferValue(renderer->msaaColorbuffer(), GL_RENDERBUFFER_WIDTH), 32);
    }
}

TEST_F(GLView, SwapBuffersPresentsTheFrame) {
    CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 40, 30));
    ASSERT_NE(view, nullptr);
    view->layoutIfNeeded();
    drawFrame(view, 1, 0, 0);
    // One swap presents exactly one frame, at the view's pixel size.
    EXPECT_EQ(display.presentedCount(), 1u);
    FrameImage frame = display.readLastFrame();
    EXPECT_EQ(frame.width, 40);
    EXPECT_EQ(frame.height, 30);
    EXPECT_EQ(centrePixel(), (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(GLView, MultisampledFrameIsResolvedBeforePresenting) {
    CCGLView* view =
        CCGLView::viewWithFrame(CGRectMake(0, 0, 32, 16), kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES, false, nullptr, true, 4);
    ASSERT_NE(view, nullptr);
    view->layoutIfNeeded();
    drawFrame(view, 0, 0, 1);
    // The blue clear went into the multisample framebuffer and was resolved into the presented
    // image.
    EXPECT_EQ(centrePixel(), (std::vector<int>{0, 0, 255, 255}));
    GLint bound = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // After presenting, the multisample framebuffer is bound again, ready for the next frame's
    // drawing.
    EXPECT_EQ(static_cast<GLuint>(bound), view->renderer()->msaaFramebuffer());
}

// A view made without multisample buffers keeps presenting its own frame when
// multisampling is switched on afterwards.
TEST_F(GLView, MultiSamplingFlagWithoutBuffersIsIgnored) {
    CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 20, 20));
    ASSERT_NE(view, nullptr);
    view->layoutIfNeeded();
    view->setMultiSampling(true);
    drawFrame(view, 0, 1, 0);
    EXPECT_EQ(centrePixel(), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(GLView, TouchesGoToTheDelegateOnlyWhenThereIsOne) {
    CCGLView* view = CCGLView::viewWithFrame(CGRectMake(0, 0, 20, 20));
    ASSERT_NE(view, nullptr);
    TouchSet touches(Touch::touchAt({1, 2}, 0));
    TouchEvent event(0, touches);
    // No delegate is set yet, so this touch is dropped; the recorded list below shows it never
    // arrived.
    view->touchesBegan(touches, &event);
    RecordingTouchDelegate delegate;
    view->setTouchDelegate(&delegate);
    view->touchesBegan(touches, &event);
    view->touchesMoved(touches, &event);
    view->touchesEnded(touches, &event);
    view->touchesCancelled(touches, &event);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began 1", "moved", "ended", "cancelled"}));
}

TEST_F(GLView, ViewsInOneSharegroupSeeEachOthersTextures) {
    CCGLView* first = CCGLView::viewWithFrame(CGRectMake(0, 0, 8, 8));
    ASSERT_NE(first, nullptr);
    // The texture is made in the first view's context, which is current at this point.
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    // The second view joins the first one's sharegroup and becomes current, yet the texture name
    // made earlier is still valid in it.
    CCGLView* second = CCGLView::viewWithFrame(CGRectMake(0, 0, 8, 8), kEAGLColorFormatRGBA8, 0, false,
                                               first->context()->sharegroup(), false, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GLContext::currentContext(), second->context());
    EXPECT_TRUE(gl().IsTexture(texture));
    gl().DeleteTextures(1, &texture);
}

namespace {

// A headless display that claims a window of one size, recording how frames
// come to it.
class WindowSizedDisplay : public HeadlessGLDisplay {
public:
    int width = 0, height = 0;
    std::vector<bool> presentedInPlace;
    // Answers whether a frame of this size can be drawn straight into the window.
    bool drawsInPlace(int w, int h) override { return w == width && h == height; }
    bool present(const PresentedFrame& frame) override {
        presentedInPlace.push_back(frame.inPlace);
        // An in-place frame is already in the window, so only other frames go through the headless
        // display's presenting path.
        return frame.inPlace || HeadlessGLDisplay::present(frame);
    }
};

}  // namespace

// A colour-only, single-sampled frame as large as the window is drawn into the
// window's own framebuffer and presented without a copy; any other frame goes
// through the view's framebuffers.
TEST_F(GLView, AFrameOfTheWindowsSizeIsDrawnInPlace) {
    WindowSizedDisplay window;
    window.width = 40, window.height = 30;
    // Views made in the loop use this display; the fixture's own display is put back at the end.
    setGLDisplay(&window);
    struct Case {
        const char* name;
        CGSize size;
        uint32_t depthFormat;
        bool multiSampling;
        bool inPlace;
    };
    for (const Case& c : {Case{"window's size", {40, 30}, 0, false, true}, Case{"another size", {40, 20}, 0, false, false},
                          Case{"with depth", {40, 30}, GL_DEPTH_COMPONENT24_OES, false, false},
                          Case{"multisampled", {40, 30}, 0, true, false}}) {
        SCOPED_TRACE(c.name);
        window.presentedInPlace.clear();
        CCGLView* view = CCGLView::viewWithFrame({{0, 0}, c.size}, kEAGLColorFormatRGBA8, c.depthFormat, false, nullptr,
                                                 c.multiSampling, 4);
        ASSERT_NE(view, nullptr);
        view->layoutIfNeeded();
        CCES2Renderer* renderer = view->renderer();
        // In place means framebuffer 0, the window's own; otherwise a multisampled view draws into
        // its multisample framebuffer and any other view into its default one.
        GLuint expected = c.inPlace ? 0 : c.multiSampling ? renderer->msaaFramebuffer() : renderer->defaultFramebuffer();
        view->bindFrameFramebuffer();
        GLint bound = -1;
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), expected);
        view->swapBuffers();
        // Each swap presents one frame, in place only in the window-sized, colour-only,
        // single-sampled case.
        EXPECT_EQ(window.presentedInPlace, std::vector<bool>{c.inPlace});
    }
    setGLDisplay(&display);
}
