/*
 * Creates and sizes the framebuffer objects of one GL context. initWithDepthFormat must run first:
 * it makes the context current and generates the default framebuffer and its colour renderbuffer,
 * plus the multisample framebuffer when asked. resizeFromLayer then gives the colour renderbuffer
 * its storage from the drawable, reads the backing size back from GL, and sizes the multisample
 * colour buffer and the depth buffer to match. The destructor deletes every name in the owning
 * context.
 */
#include "engine/core/CCES2Renderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ccGLCheck.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Passed to GetIntegerv below; the integer read with it caps the requested sample count.
constexpr GLenum kMaxSamples = 0x8D57;

// Deletes only a nonzero name and then zeroes it, so a name never generated, or one already
// deleted, is skipped.
void deleteFramebuffer(uint32_t& name) {
    if (name) gl().DeleteFramebuffers(1, &name);
    name = 0;
}

void deleteRenderbuffer(uint32_t& name) {
    if (name) gl().DeleteRenderbuffers(1, &name);
    name = 0;
}

}  // namespace

CCES2Renderer::~CCES2Renderer() {
    // Without a context no names were generated; when init made a context but failed later, the
    // zero names are skipped by the helpers.
    if (!context_) return;
    // The names belong to this renderer's context: delete them there, then
    // leave the calling thread's context as it was (none when it was this one).
    GLContext* previous = GLContext::currentContext();
    GLContext::setCurrentContext(context_);
    deleteFramebuffer(defaultFramebuffer_);
    deleteRenderbuffer(colorRenderbuffer_);
    deleteRenderbuffer(depthBuffer_);
    deleteRenderbuffer(msaaColorbuffer_);
    deleteFramebuffer(msaaFramebuffer_);
    GLContext::setCurrentContext(previous == context_.get() ? nullptr : previous);
}

std::string CCES2Renderer::description() const {
    char fields[64];
    // 64 bytes hold the two sizes; snprintf truncates anything longer.
    std::snprintf(fields, sizeof fields, "size = %ix%i", backingWidth_, backingHeight_);
    return describeObject(this, fields);
}

bool CCES2Renderer::initWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat,
                                        std::shared_ptr<GLSharegroup> sharegroup, bool multiSampling,
                                        uint32_t requestedSamples) {
    if (!Object::init()) return false;
    context_ = GLContext::contextWithSharegroup(std::move(sharegroup));
    // Fails before any Gen call, since those calls act on whatever context is current.
    if (!context_ || !GLContext::setCurrentContext(context_)) return false;
    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    multiSampling_ = multiSampling;
    gl().GenFramebuffers(1, &defaultFramebuffer_);
    gl().GenRenderbuffers(1, &colorRenderbuffer_);
    gl().BindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    gl().BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    // The colour renderbuffer is attached before it has storage; the storage arrives in
    // resizeFromLayer.
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer_);
    if (multiSampling_) {
        GLint maxSamples = 0;
        gl().GetIntegerv(kMaxSamples, &maxSamples);
        // Example: a limit of 4 with 8 requested gives 4 samples; 2 requested gives 2.
        samplesToUse_ = std::min(static_cast<uint32_t>(maxSamples), requestedSamples);
        gl().GenFramebuffers(1, &msaaFramebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    }
    return true;
}

uint32_t CCES2Renderer::frameFramebuffer() const {
    if (msaaFramebuffer_) return msaaFramebuffer_;
    if (!depthFormat_ && context_->drawsInPlace(colorRenderbuffer_)) return 0;
    return defaultFramebuffer_;
}

bool CCES2Renderer::resizeFromLayer(const GLDrawable& layer) {
    // The storage comes from the drawable, so the backing size is read back from GL afterwards;
    // every later buffer is sized from these two numbers.
    gl().BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    context_->renderbufferStorageFromDrawable(layer);
    gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth_);
    gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight_);

    if (multiSampling_) {
        // Each resize replaces the multisample colour buffer, because its storage has the old
        // size.
        deleteRenderbuffer(msaaColorbuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        gl().GenRenderbuffers(1, &msaaColorbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, msaaColorbuffer_);
        gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samplesToUse_, pixelFormat_, backingWidth_,
                                            backingHeight_);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColorbuffer_);
        // Returns before the depth buffer is sized when the multisample framebuffer is incomplete.
        if (gl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    } else {
        gl().BindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    }
    checkGLError("resizeFromLayer", 1);

    // The depth renderbuffer is generated once and given new storage on each resize. It is
    // attached to whichever framebuffer the branch above left bound: the multisample one or the
    // default one.
    if (depthFormat_) {
        if (!depthBuffer_) gl().GenRenderbuffers(1, &depthBuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        if (multiSampling_) {
            gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samplesToUse_, depthFormat_, backingWidth_,
                                                backingHeight_);
        } else {
            gl().RenderbufferStorage(GL_RENDERBUFFER, depthFormat_, backingWidth_, backingHeight_);
        }
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        // A packed depth-stencil format serves as both attachments from the one renderbuffer.
        if (depthFormat_ == GL_DEPTH24_STENCIL8_OES) {
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        }
        // Leaves the colour renderbuffer bound on return, as it was after the storage call.
        gl().BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    }
    checkGLError("resizeFromLayer", 2);
    // Checks the framebuffer still bound: the multisample one with multisampling, else the default
    // one.
    return gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
