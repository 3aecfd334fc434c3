#pragma once
// The view the director draws into. It picks the colour and depth formats,
// optional multisampling and retained backing, owns the renderer, re-sizes the
// framebuffers whenever it is laid out (which also reshapes the director's
// projection), presents each finished frame and hands every touch to its
// touch delegate (the director's touch dispatcher).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/ui/PlatformView.h"

class CCES2Renderer;
class GLContext;
class GLSharegroup;

// What the view hands its touches to.
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent* event) = 0;
};

class CCGLView : public Object, public PlatformView {
public:
    static CCGLView* viewWithFrame(CGRect frame);
    static CCGLView* viewWithFrame(CGRect frame, const std::string& pixelFormat);
    static CCGLView* viewWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat);
    static CCGLView* viewWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat,
                                   bool preserveBackbuffer, std::shared_ptr<GLSharegroup> sharegroup,
                                   bool multiSampling, uint32_t numberOfSamples);

    ~CCGLView() override;
    const char* className() const override { return "CCGLView"; }

    // RGB565, no depth, no retained backing, no share group, no multisampling.
    bool initWithFrame(CGRect frame);
    bool initWithFrame(CGRect frame, const std::string& pixelFormat);
    bool initWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat,
                       bool preserveBackbuffer, std::shared_ptr<GLSharegroup> sharegroup, bool multiSampling,
                       uint32_t numberOfSamples);

    // Makes the drawable opaque with the view's format, creates the renderer
    // and reads the configuration's discard support; false when the renderer
    // cannot be made.
    bool setupSurfaceWithSharegroup(std::shared_ptr<GLSharegroup> sharegroup);

    // Re-sizes the framebuffers to the drawable and reshapes the director's
    // projection with the new surface size.
    void layoutSubviews() override;
    // Binds the framebuffer the coming frame is drawn into (straight into the
    // window when it can); the director calls it before each frame.
    void bindFrameFramebuffer();
    // Presents the finished frame; the director calls it once per frame.
    void swapBuffers();
    void lockOpenGLContext() {}
    void unlockOpenGLContext() {}

    // GL_RGB565 for "EAGLColorFormat565", otherwise GL_RGBA8_OES.
    static uint32_t convertPixelFormat(const std::string& pixelFormat);
    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    CGRect convertRectFromViewToSurface(CGRect rect) const;

    // Forwarded to the touch delegate when there is one, otherwise dropped.
    void touchesBegan(const TouchSet& touches, const TouchEvent* event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent* event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent* event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent* event) override;

    // The surface size in pixels, as of the last layout.
    CGSize surfaceSize() const { return size_; }
    const std::string& pixelFormat() const { return pixelformat_; }
    uint32_t depthFormat() const { return depthFormat_; }
    GLContext* context() const { return context_; }
    CCES2Renderer* renderer() const { return renderer_.get(); }
    const GLDrawable& layer() const { return layer_; }
    CCTouchDelegate* touchDelegate() const { return touchDelegate_; }
    void setTouchDelegate(CCTouchDelegate* delegate) { touchDelegate_ = delegate; }
    bool multiSampling() const { return multiSampling_; }
    // Only changes what swapBuffers reads.
    void setMultiSampling(bool multiSampling) { multiSampling_ = multiSampling; }

private:
    void syncLayer();

    std::string pixelformat_;
    uint32_t depthFormat_ = 0;
    bool multiSampling_ = false;
    uint32_t requestedSamples_ = 0;
    bool preserveBackbuffer_ = false;
    CGSize size_;
    Ref<CCES2Renderer> renderer_;
    GLContext* context_ = nullptr;
    bool discardFramebufferSupported_ = false;
    CCTouchDelegate* touchDelegate_ = nullptr;
    GLDrawable layer_;
};
