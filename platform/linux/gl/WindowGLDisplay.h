#pragma once
// The display of the real window: the first context is SDL's OpenGL ES
// context of the window (over EGL, so that further contexts can share with
// it); later contexts are surfaceless EGL contexts on the same display, for
// background loading. Presenting blits the frame to the window's framebuffer
// and swaps.

#include <memory>

#include "platform/linux/gl/GLDisplay.h"

struct SDL_Window;

class WindowGLDisplay : public GLDisplay {
public:
    explicit WindowGLDisplay(SDL_Window* window) : window_(window) {}

    std::unique_ptr<NativeGLContext> createContext(NativeGLContext* sharePartner) override;
    bool present(const PresentedFrame& frame) override;

    // SDL's hints for GL; call before SDL starts its video.
    static void prepareHints();
    // SDL's GL attributes; call once its video runs, before the window is made.
    static void prepareAttributes();

private:
    SDL_Window* window_;
    // SDL's context of the window while one exists.
    void* windowContext_ = nullptr;
    void* eglDisplay_ = nullptr;
    void* eglConfig_ = nullptr;
};
