#pragma once
// The renderer behind the GL view: it owns the GL context and the framebuffer
// objects: the default framebuffer with its colour renderbuffer (whose storage
// comes from the view's drawable), an optional depth or packed depth-stencil
// renderbuffer, and an optional multisample framebuffer with its own colour
// renderbuffer that is resolved into the default one when a frame is shown.

#include <cstdint>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class GLContext;
class GLDrawable;
class GLSharegroup;

// What the view needs of a renderer.
class CCESRenderer {
public:
    virtual ~CCESRenderer() = default;
    virtual bool resizeFromLayer(const GLDrawable& layer) = 0;
    virtual GLContext* context() const = 0;
    virtual CGSize backingSize() const = 0;
    virtual uint32_t colorRenderBuffer() const = 0;
    virtual uint32_t defaultFrameBuffer() const = 0;
    virtual uint32_t msaaFrameBuffer() const = 0;
    virtual uint32_t msaaColorBuffer() const = 0;
};

class CCES2Renderer : public Object, public CCESRenderer {
public:
    ~CCES2Renderer() override;
    const char* className() const override { return "CCES2Renderer"; }
    // "<CCES2Renderer = 0x... | size = WxH>"
    std::string description() const override;

    // Makes an ES 2.0 context (in the share group when given) current and the
    // default framebuffer with its colour renderbuffer; with multisampling,
    // also the multisample framebuffer, left bound. False when the context
    // cannot be made or made current.
    bool initWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat, std::shared_ptr<GLSharegroup> sharegroup,
                             bool multiSampling, uint32_t requestedSamples);

    // Sizes every buffer to the layer; false when a framebuffer is incomplete.
    bool resizeFromLayer(const GLDrawable& layer) override;

    GLContext* context() const override { return context_; }
    CGSize backingSize() const override { return {double(backingWidth_), double(backingHeight_)}; }
    uint32_t colorRenderBuffer() const override { return colorRenderbuffer_; }
    uint32_t defaultFrameBuffer() const override { return defaultFramebuffer_; }
    uint32_t msaaFrameBuffer() const override { return msaaFramebuffer_; }
    uint32_t msaaColorBuffer() const override { return msaaColorbuffer_; }

    uint32_t defaultFramebuffer() const { return defaultFramebuffer_; }
    // The framebuffer the next frame is drawn into: the multisample one when
    // there is one, else the window's own (0) when the context can draw the
    // frame there in place (a colour-only frame as large as the window), else
    // the default one.
    uint32_t frameFramebuffer() const;
    uint32_t colorRenderbuffer() const { return colorRenderbuffer_; }
    uint32_t msaaFramebuffer() const { return msaaFramebuffer_; }
    uint32_t msaaColorbuffer() const { return msaaColorbuffer_; }
    uint32_t depthBuffer() const { return depthBuffer_; }
    uint32_t samplesToUse() const { return samplesToUse_; }

private:
    Ref<GLContext> context_;
    uint32_t depthFormat_ = 0;
    uint32_t pixelFormat_ = 0;
    bool multiSampling_ = false;
    uint32_t defaultFramebuffer_ = 0;
    uint32_t colorRenderbuffer_ = 0;
    uint32_t samplesToUse_ = 0;
    uint32_t msaaFramebuffer_ = 0;
    int32_t backingWidth_ = 0;
    int32_t backingHeight_ = 0;
    uint32_t msaaColorbuffer_ = 0;
    uint32_t depthBuffer_ = 0;
};
