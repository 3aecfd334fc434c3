/*
 * Swaps the GL table's BindFramebuffer and GetIntegerv for wrappers that translate between the
 * redirected framebuffer name and the window's framebuffer 0, but only while the window's EGL
 * context is current. The file-wide state holds the window context, the redirected name and the
 * original table entries. redirect fails until install has hooked the table, and uninstall puts
 * the entries back and clears the state. colourOnly calls the saved originals, so its own binding
 * changes are not translated.
 */
#include "platform/linux/gl/InPlaceFrame.h"

#include <EGL/egl.h>

#include <initializer_list>

#include "platform/linux/gl/GLFunctions.h"

namespace {

struct Redirect {
    EGLContext window = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    decltype(GLFunctions::BindFramebuffer) bind = nullptr;
    decltype(GLFunctions::GetIntegerv) get = nullptr;
};
// There is one state for the whole process, so only one window can be hooked at a time.
Redirect state;

// A redirected name of 0 means no redirect, so nothing is translated even on the window's context.
bool onWindow() { return state.framebuffer != 0 && eglGetCurrentContext() == state.window; }

void GL_APIENTRY bindFramebuffer(GLenum target, GLuint framebuffer) {
    // On any other context, and for any other name, the binding passes through unchanged.
    state.bind(target, framebuffer == state.framebuffer && onWindow() ? 0 : framebuffer);
}

void GL_APIENTRY getIntegerv(GLenum name, GLint* data) {
    state.get(name, data);
    bool binding = name == GL_FRAMEBUFFER_BINDING || name == GL_DRAW_FRAMEBUFFER_BINDING_APPLE ||
                   name == GL_READ_FRAMEBUFFER_BINDING_APPLE;
    // Only a real 0 reported on the window's context becomes the engine's name. Code that saves
    // this value and binds it again then reaches framebuffer 0 through bindFramebuffer.
    if (binding && *data == 0 && onWindow()) *data = static_cast<GLint>(state.framebuffer);
}

// install returns early when already hooked, so the saved originals are never overwritten with the
// hooks themselves.
bool hooked() { return gl().BindFramebuffer == bindFramebuffer && gl().GetIntegerv == getIntegerv; }

bool colourOnly(GLuint framebuffer) {
    GLint previous = 0;
    // This uses the original entries, so it inspects the engine's real framebuffer even while that
    // framebuffer is redirected.
    state.get(GL_FRAMEBUFFER_BINDING, &previous);
    state.bind(GL_FRAMEBUFFER, framebuffer);
    bool only = true;
    for (GLenum attachment : {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
        GLint type = GL_NONE;
        gl().GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        only = only && type == GL_NONE;
    }
    state.bind(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return only;
}

}  // namespace

namespace InPlaceFrame {

void install(void* windowContext) {
    if (hooked()) return;
    state = {static_cast<EGLContext>(windowContext), 0, gl().BindFramebuffer, gl().GetIntegerv};
    gl().BindFramebuffer = bindFramebuffer;
    gl().GetIntegerv = getIntegerv;
}

void uninstall() {
    if (!hooked()) return;
    gl().BindFramebuffer = state.bind;
    gl().GetIntegerv = state.get;
    state = {};
}

GLuint redirected() { return hooked() && onWindow() ? state.framebuffer : 0; }

bool redirect(GLuint framebuffer) {
    // Asking for the current name again skips the attachment check and only reports whether the
    // hooks are in place.
    if (framebuffer == state.framebuffer) return hooked();
    // A refused request also ends any earlier redirect.
    if (!hooked() || (framebuffer && !colourOnly(framebuffer))) {
        state.framebuffer = 0;
        return false;
    }
    state.framebuffer = framebuffer;
    return true;
}

}  // namespace InPlaceFrame
