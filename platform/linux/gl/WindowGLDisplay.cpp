#include "platform/linux/gl/WindowGLDisplay.h"

#include <EGL/egl.h>
#include <SDL.h>

#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// SDL's context of the window; while it lives, further contexts share with it.
class WindowContext : public NativeGLContext {
public:
    WindowContext(SDL_Window* window, SDL_GLContext context, void*& slot)
        : window_(window), context_(context), egl_(eglGetCurrentContext()), slot_(slot) {}
    ~WindowContext() override {
        SDL_GL_DeleteContext(context_);
        slot_ = nullptr;
    }
    bool makeCurrent() override {
        // SDL skips the call when it believes this context is current already; a
        // surfaceless context made current through EGL since then has replaced it.
        if (eglGetCurrentContext() != egl_) SDL_GL_MakeCurrent(window_, nullptr);
        return SDL_GL_MakeCurrent(window_, context_) == 0;
    }
    void releaseCurrent() override { SDL_GL_MakeCurrent(window_, nullptr); }
    EGLContext egl() const { return egl_; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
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
        EGLint configId = 0;
        eglQueryContext(eglDisplay_, eglGetCurrentContext(), EGL_CONFIG_ID, &configId);
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (eglChooseConfig(eglDisplay_, byId, &config, 1, &found) && found == 1) eglConfig_ = config;
        // Vsync when the driver offers it; the run loop's 60 Hz clock paces frames either way.
        SDL_GL_SetSwapInterval(1);
        auto made = std::make_unique<WindowContext>(window_, context, windowContext_);
        if (!loadGLFunctions(lookupGL)) return nullptr;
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
    if (!gl().BlitFramebuffer) return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    bool scaled = width != frame.width || height != frame.height;
    gl().BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, frame.framebuffer);
    gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, 0);
    gl().BlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                         scaled ? GL_LINEAR : GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    return true;
}
