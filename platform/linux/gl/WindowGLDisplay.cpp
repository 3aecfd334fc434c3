#include "platform/linux/gl/WindowGLDisplay.h"

#include <EGL/egl.h>
#include <SDL.h>

#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/Letterbox.h"

namespace {

// SDL's context of the window, made current with the window's surface; while
// it lives, further contexts share with it.
class WindowContext : public NativeGLContext {
public:
    WindowContext(SDL_GLContext context, EGLDisplay display, EGLSurface surface, void*& slot)
        : context_(context), display_(display), surface_(surface), egl_(eglGetCurrentContext()), slot_(slot) {}
    ~WindowContext() override {
        if (eglGetCurrentContext() == egl_) releaseCurrent();
        SDL_GL_DeleteContext(context_);
        slot_ = nullptr;
    }
    bool makeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, egl_); }
    void releaseCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
    EGLContext egl() const { return egl_; }

private:
    SDL_GLContext context_;
    EGLDisplay display_;
    EGLSurface surface_;
    EGLContext egl_;
    void*& slot_;
};

// A surfaceless context on the window's EGL display.
class SharedContext : public NativeGLContext {
public:
    SharedContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~SharedContext() override {
        if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    bool makeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    void releaseCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
    EGLContext egl() const { return context_; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

EGLContext eglOf(NativeGLContext* context) {
    if (auto* window = dynamic_cast<WindowContext*>(context)) return window->egl();
    if (auto* shared = dynamic_cast<SharedContext*>(context)) return shared->egl();
    return EGL_NO_CONTEXT;
}

void* lookupGL(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

void WindowGLDisplay::prepareHints() {
    // EGL on X11 too, so that contexts of the loader can share with the window's.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
}

void WindowGLDisplay::prepareAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // 8 bits a channel: SDL's defaults would accept a 16-bit surface, which bands gradients.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The engine draws into framebuffers of its own; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<NativeGLContext> WindowGLDisplay::createContext(NativeGLContext* sharePartner) {
    if (!windowContext_) {
        SDL_GLContext context = SDL_GL_CreateContext(window_);
        if (!context) {
            systemLog("zandrel: could not create the window's OpenGL ES context: %s", SDL_GetError());
            return nullptr;
        }
        windowContext_ = context;
        eglDisplay_ = eglGetCurrentDisplay();
        eglSurface_ = eglGetCurrentSurface(EGL_DRAW);
        EGLint configId = 0;
        eglQueryContext(eglDisplay_, eglGetCurrentContext(), EGL_CONFIG_ID, &configId);
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (eglChooseConfig(eglDisplay_, byId, &config, 1, &found) && found == 1) eglConfig_ = config;
        // Vsync when the driver offers it; the run loop's 60 Hz clock paces frames either way.
        SDL_GL_SetSwapInterval(1);
        auto made = std::make_unique<WindowContext>(context, eglDisplay_, eglSurface_, windowContext_);
        if (!loadGLFunctions(lookupGL)) return nullptr;
        windowEGLContext_ = made->egl();
        return made;
    }
    if (!eglDisplay_) return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(eglDisplay_, static_cast<EGLConfig>(eglConfig_), eglOf(sharePartner), attributes);
    if (context == EGL_NO_CONTEXT) {
        systemLog("zandrel: could not create a shared OpenGL ES context (EGL error 0x%04X)", eglGetError());
        return nullptr;
    }
    auto shared = std::make_unique<SharedContext>(eglDisplay_, context);
    if (!shared->makeCurrent()) return nullptr;
    return shared;
}

bool WindowGLDisplay::present(const PresentedFrame& frame) {
    if (!eglSurface_) return false;
    // Whichever context presents, the window's surface is where the frame goes.
    EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentSurface(EGL_DRAW) != eglSurface_ && !eglMakeCurrent(eglDisplay_, eglSurface_, eglSurface_, current)) {
        return false;
    }
    if (!frame.inPlace) {
        if (!gl().BlitFramebuffer) return false;
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        blitToWindow(frame, width, height);
    }
    return eglSwapBuffers(eglDisplay_, eglSurface_);
}

bool WindowGLDisplay::drawsInPlace(int width, int height) {
    if (!windowContext_ || eglGetCurrentContext() != windowEGLContext_) return false;
    if (eglGetCurrentSurface(EGL_DRAW) != eglSurface_) return false;
    // The surface's own size, asked at the start of the frame: after a resize
    // the back buffer has the new size already, and a frame drawn into it at
    // the old one would show for one frame.
    EGLint surfaceWidth = 0, surfaceHeight = 0;
    eglQuerySurface(eglDisplay_, eglSurface_, EGL_WIDTH, &surfaceWidth);
    eglQuerySurface(eglDisplay_, eglSurface_, EGL_HEIGHT, &surfaceHeight);
    return surfaceWidth == width && surfaceHeight == height;
}

void WindowGLDisplay::blitToWindow(const PresentedFrame& frame, int width, int height) {
    CGRect placed = letterboxRect({static_cast<double>(frame.width), static_cast<double>(frame.height)},
                                  {static_cast<double>(width), static_cast<double>(height)});
    auto left = static_cast<GLint>(placed.origin.x);
    auto top = static_cast<GLint>(placed.origin.y);
    auto placedWidth = static_cast<GLint>(placed.size.width);
    auto placedHeight = static_cast<GLint>(placed.size.height);
    // GL rows run from the bottom up.
    GLint bottom = height - top - placedHeight;

    // The scissor test and the colour mask would cut into the blit and the
    // clear; the engine's state is put back afterwards.
    GLboolean scissor = gl().IsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl().GetBooleanv(GL_COLOR_WRITEMASK, mask);
    gl().Disable(GL_SCISSOR_TEST);
    gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, 0);
    if (placedWidth != width || placedHeight != height) {
        GLfloat clearColor[4] = {};
        gl().GetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        gl().ClearColor(0, 0, 0, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        gl().ClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    }
    gl().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, frame.framebuffer);
    bool scaled = placedWidth != frame.width || placedHeight != frame.height;
    gl().BlitFramebuffer(0, 0, frame.width, frame.height, left, bottom, left + placedWidth, bottom + placedHeight,
                         GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);

    gl().ColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) gl().Enable(GL_SCISSOR_TEST);
}
