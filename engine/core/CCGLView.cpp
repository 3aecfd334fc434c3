/*
 * Creates the drawing view, stores its colour, depth, backing and multisample choices, then builds
 * from them a renderer that holds the framebuffers and the GL context. Layout copies the view's
 * bounds and scale onto the drawable, lets the renderer resize to it and passes the resulting
 * pixel size to the director's projection; that size is what swapBuffers blits and what the point
 * conversions scale to. Each frame, swapBuffers resolves multisampling when it is in use, discards
 * buffers the next frame does not need, presents, and rebinds the multisample framebuffer for
 * drawing. Touches go to the delegate when one is set.
 */
#include "engine/core/CCGLView.h"

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCES2Renderer.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"

CCGLView* CCGLView::viewWithFrame(CGRect frame) {
    return createAutoreleased<CCGLView>([&](CCGLView* view) { return view->initWithFrame(frame); });
}

CCGLView* CCGLView::viewWithFrame(CGRect frame, const std::string& pixelFormat) {
    return createAutoreleased<CCGLView>([&](CCGLView* view) { return view->initWithFrame(frame, pixelFormat); });
}

CCGLView* CCGLView::viewWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat) {
    // Leaves out retained backing, a share group and multisampling.
    return viewWithFrame(frame, pixelFormat, depthFormat, false, nullptr, false, 0);
}

CCGLView* CCGLView::viewWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat,
                                  bool preserveBackbuffer, std::shared_ptr<GLSharegroup> sharegroup,
                                  bool multiSampling, uint32_t numberOfSamples) {
    return createAutoreleased<CCGLView>([&](CCGLView* view) {
        return view->initWithFrame(frame, pixelFormat, depthFormat, preserveBackbuffer, std::move(sharegroup),
                                   multiSampling, numberOfSamples);
    });
}

CCGLView::~CCGLView() = default;

bool CCGLView::initWithFrame(CGRect frame) { return initWithFrame(frame, kEAGLColorFormatRGB565); }

bool CCGLView::initWithFrame(CGRect frame, const std::string& pixelFormat) {
    return initWithFrame(frame, pixelFormat, 0, false, nullptr, false, 0);
}

bool CCGLView::initWithFrame(CGRect frame, const std::string& pixelFormat, uint32_t depthFormat,
                             bool preserveBackbuffer, std::shared_ptr<GLSharegroup> sharegroup, bool multiSampling,
                             uint32_t numberOfSamples) {
    if (!Object::init()) return false;
    // The members are set before setup because setupSurfaceWithSharegroup reads each of them.
    setFrame(frame);
    pixelformat_ = pixelFormat;
    depthFormat_ = depthFormat;
    multiSampling_ = multiSampling;
    requestedSamples_ = numberOfSamples;
    preserveBackbuffer_ = preserveBackbuffer;
    return setupSurfaceWithSharegroup(std::move(sharegroup));
}

bool CCGLView::setupSurfaceWithSharegroup(std::shared_ptr<GLSharegroup> sharegroup) {
    layer_.setOpaque(true);
    layer_.setRetainedBacking(preserveBackbuffer_);
    layer_.setColorFormat(pixelformat_);
    // The renderer gets the depth format as given and the colour format as the GL enum from
    // convertPixelFormat; a failed renderer init leaves renderer_ empty and the view answers
    // false.
    renderer_ = newObject<CCES2Renderer>([&](CCES2Renderer* renderer) {
        return renderer->initWithDepthFormat(depthFormat_, convertPixelFormat(pixelformat_), std::move(sharegroup),
                                             multiSampling_, requestedSamples_);
    });
    if (!renderer_) return false;
    // The view keeps the renderer's context pointer for presenting in swapBuffers.
    context_ = renderer_->context();
    discardFramebufferSupported_ = CCConfiguration::sharedConfiguration()->supportsDiscardFramebuffer();
    return true;
}

void CCGLView::syncLayer() {
    layer_.setBoundsSize(bounds().size);
    layer_.setContentsScale(contentScaleFactor());
}

void CCGLView::layoutSubviews() {
    // The drawable gets the new bounds and scale before the renderer resizes from it, so the
    // framebuffers follow the new layout.
    syncLayer();
    renderer_->resizeFromLayer(layer_);
    size_ = renderer_->backingSize();
    CCDirector::sharedDirector()->reshapeProjection(size_);
}

void CCGLView::bindFrameFramebuffer() { gl().BindFramebuffer(GL_FRAMEBUFFER, renderer_->frameFramebuffer()); }

void CCGLView::swapBuffers() {
    // A view made without multisample buffers has nothing to resolve, whatever
    // setMultiSampling says.
    bool multiSampled = multiSampling_ && renderer_->msaaFrameBuffer() != 0 && gl().BlitFramebuffer;
    GLuint defaultFramebuffer = renderer_->defaultFrameBuffer();
    GLuint msaaFramebuffer = renderer_->msaaFrameBuffer();
    if (multiSampled) {
        // The blit covers the whole surface at the size from the last layout; source and target
        // are the same size, so GL_NEAREST does no filtering.
        int width = static_cast<int>(size_.width), height = static_cast<int>(size_.height);
        gl().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, msaaFramebuffer);
        gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, defaultFramebuffer);
        gl().BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (discardFramebufferSupported_ && gl().DiscardFramebufferEXT) {
        if (multiSampled) {
            GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
            // After the resolve the multisample colour and, when there is depth, depth attachments
            // hold nothing the next frame needs; a count of 2 takes both array entries, 1 only
            // colour.
            gl().DiscardFramebufferEXT(GL_READ_FRAMEBUFFER_APPLE, depthFormat_ ? 2 : 1, attachments);
        } else if (depthFormat_) {
            GLenum attachments[] = {GL_DEPTH_ATTACHMENT};
            // Without multisampling only depth is discarded, since the colour buffer is about to
            // be presented.
            gl().DiscardFramebufferEXT(GL_FRAMEBUFFER, 1, attachments);
        }
    }
    // The context's present call takes no buffer argument, so the colour renderbuffer is bound
    // just before it.
    gl().BindRenderbuffer(GL_RENDERBUFFER, renderer_->colorRenderBuffer());
    context_->presentRenderbuffer();
    // The blit left the default framebuffer bound for drawing, so the multisample one is bound
    // again for the next frame.
    if (multiSampled) gl().BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
}

uint32_t CCGLView::convertPixelFormat(const std::string& pixelFormat) {
    return pixelFormat == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8_OES;
}

CGPoint CCGLView::convertPointFromViewToSurface(CGPoint point) const {
    CGRect b = bounds();
    // Maps bounds coordinates to surface pixels: with bounds at 0,0 of size 320×480 and a surface
    // of 640×960, the point (10, 20) becomes (20, 40).
    return {(point.x - b.origin.x) / b.size.width * size_.width, (point.y - b.origin.y) / b.size.height * size_.height};
}

CGRect CCGLView::convertRectFromViewToSurface(CGRect rect) const {
    CGRect b = bounds();
    // The origin goes through the point conversion, but the size is only scaled, because a size
    // does not move with the bounds origin.
    return {convertPointFromViewToSurface(rect.origin),
            {rect.size.width * size_.width / b.size.width, rect.size.height * size_.height / b.size.height}};
}

void CCGLView::touchesBegan(const TouchSet& touches, const TouchEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesBegan(touches, event);
}

void CCGLView::touchesMoved(const TouchSet& touches, const TouchEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesMoved(touches, event);
}

void CCGLView::touchesEnded(const TouchSet& touches, const TouchEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesEnded(touches, event);
}

void CCGLView::touchesCancelled(const TouchSet& touches, const TouchEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches, event);
}
