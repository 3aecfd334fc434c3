/*
 * Renders into a texture through a framebuffer generated in init() and deleted with the grabber.
 * beforeRender() and afterRender() must be called as a pair, because the second restores the
 * binding and clear colour that the first saved.
 */
#include "engine/actions/CCGrabber.h"

#include "engine/render/CCTexture2D.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

int32_t currentFramebuffer() {
    GLint binding = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return binding;
}

}  // namespace

bool CCGrabber::init() {
    gl().GenFramebuffers(1, &FBO_);
    return true;
}

// Zero means init() never generated a framebuffer, so there is nothing to delete.
CCGrabber::~CCGrabber() {
    if (FBO_) gl().DeleteFramebuffers(1, &FBO_);
}

void CCGrabber::grab(CCTexture2D* texture) {
    oldFBO_ = currentFramebuffer();
    gl().BindFramebuffer(GL_FRAMEBUFFER, FBO_);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    const GLenum status = gl().CheckFramebufferStatus(GL_FRAMEBUFFER);
    // The caller's binding is restored before the status check can throw, so a failed attach
    // leaves GL bound as it was.
    gl().BindFramebuffer(GL_FRAMEBUFFER, oldFBO_);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw EngineException("Frame Grabber", "Could not attach texture to framebuffer");
}

void CCGrabber::beforeRender(CCTexture2D*) {
    oldFBO_ = currentFramebuffer();
    gl().BindFramebuffer(GL_FRAMEBUFFER, FBO_);
    gl().GetFloatv(GL_COLOR_CLEAR_VALUE, oldClearColor_);
    gl().ClearColor(0, 0, 0, 0);
    gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D*) {
    gl().BindFramebuffer(GL_FRAMEBUFFER, oldFBO_);
    gl().ClearColor(oldClearColor_[0], oldClearColor_[1], oldClearColor_[2], oldClearColor_[3]);
}
