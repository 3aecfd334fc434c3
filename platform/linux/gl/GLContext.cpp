/*
 * Tracks, per thread, the engine context current there beside the native one, and keeps each share
 * group's members so that a new native context shares with the group's first member. Renderbuffers
 * given drawable storage are remembered with their size. drawsInPlace marks one of them for
 * drawing straight into the window. presentRenderbuffer then either presents that frame as a swap,
 * or attaches the renderbuffer to a private framebuffer, presents it and restores the caller's
 * bindings.
 */
#include "platform/linux/gl/GLContext.h"

#include <algorithm>
#include <utility>

#include "platform/linux/gl/GLDisplay.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Set whenever a context is created or made current on this thread.
thread_local GLContext* currentGLContext = nullptr;

GLuint boundName(GLenum binding) {
    GLint name = 0;
    gl().GetIntegerv(binding, &name);
    return static_cast<GLuint>(name);
}

}  // namespace

GLContext* GLContext::contextWithSharegroup(std::shared_ptr<GLSharegroup> sharegroup) {
    if (!sharegroup) sharegroup = std::make_shared<GLSharegroup>();
    // The lock keeps the share partner alive until the new context exists.
    std::lock_guard<std::mutex> lock(sharegroup->mutex_);
    auto& members = sharegroup->members_;
    // The first member is the share partner; an empty group starts without one.
    auto native = glDisplay().createContext(members.empty() ? nullptr : members.front());
    if (!native) return nullptr;
    members.push_back(native.get());
    return createAutoreleased<GLContext>([&](GLContext* context) {
        context->sharegroup_ = sharegroup;
        context->native_ = std::move(native);
        // createContext left the new native context current here, so the engine's record follows
        // it.
        currentGLContext = context;
        return context->init();
    });
}

GLContext::~GLContext() {
    if (!native_) return;
    // GL deletes names on the current context only, so the private framebuffer is deleted just
    // when this context is current here.
    if (currentGLContext == this && presentFramebuffer_) gl().DeleteFramebuffers(1, &presentFramebuffer_);
    std::lock_guard<std::mutex> lock(sharegroup_->mutex_);
    auto& members = sharegroup_->members_;
    members.erase(std::remove(members.begin(), members.end(), native_.get()), members.end());
    if (currentGLContext == this) currentGLContext = nullptr;
}

GLContext* GLContext::currentContext() { return currentGLContext; }

bool GLContext::setCurrentContext(GLContext* context) {
    if (!context) {
        // Only the native context of a recorded engine context is released; with none recorded,
        // nothing is called.
        if (GLContext* previous = std::exchange(currentGLContext, nullptr)) previous->native_->releaseCurrent();
        return true;
    }
    if (!context->native_->makeCurrent()) return false;
    currentGLContext = context;
    return true;
}

bool GLContext::renderbufferStorageFromDrawable(const GLDrawable& drawable) {
    GLuint renderbuffer = boundName(GL_RENDERBUFFER_BINDING);
    if (renderbuffer == 0) return false;
    // Example: 320 by 480 points at scale 2 give storage of 640 by 960. Calling again for the same
    // renderbuffer replaces its recorded size.
    int width = drawable.pixelWidth();
    int height = drawable.pixelHeight();
    // 8 bits a channel whatever the drawable asks: 16-bit colour saves memory
    // on a phone, and on a desktop it only bands gradients.
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    drawableRenderbuffers_[renderbuffer] = {width, height};
    return true;
}

bool GLContext::drawsInPlace(GLuint renderbuffer) {
    auto backing = drawableRenderbuffers_.find(renderbuffer);
    bool inPlace = currentGLContext == this && backing != drawableRenderbuffers_.end() &&
                   glDisplay().drawsInPlace(backing->second.width, backing->second.height);
    // Storing zero on a false answer keeps an earlier frame's mark from turning this frame into a
    // swap.
    inPlaceRenderbuffer_ = inPlace ? renderbuffer : 0;
    return inPlace;
}

bool GLContext::presentRenderbuffer() {
    GLuint renderbuffer = boundName(GL_RENDERBUFFER_BINDING);
    auto backing = drawableRenderbuffers_.find(renderbuffer);
    if (backing == drawableRenderbuffers_.end()) return false;
    GLuint previousDraw = boundName(GL_DRAW_FRAMEBUFFER_BINDING_APPLE);
    if (previousDraw == 0 && inPlaceRenderbuffer_ == renderbuffer) {
        return glDisplay().present({0, backing->second.width, backing->second.height, true});
    }
    GLuint previousRead = boundName(GL_READ_FRAMEBUFFER_BINDING_APPLE);
    if (!presentFramebuffer_) gl().GenFramebuffers(1, &presentFramebuffer_);
    // Binding GL_FRAMEBUFFER sets both the draw and the read binding, which is why both were read
    // first and are restored separately.
    gl().BindFramebuffer(GL_FRAMEBUFFER, presentFramebuffer_);
    if (presentAttachment_ != renderbuffer) {
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        presentAttachment_ = renderbuffer;
    }
    bool shown = glDisplay().present({presentFramebuffer_, backing->second.width, backing->second.height, false});
    gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, previousDraw);
    gl().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, previousRead);
    return shown;
}
