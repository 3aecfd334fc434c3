#pragma once
// The display of the real window: the first context is SDL's OpenGL ES
// context of the window (over EGL, so that further contexts can share with
// it); later contexts are surfaceless EGL contexts on the same display, for
// background loading. A frame as large as the window is drawn straight into
// the window's back buffer (the engine binds framebuffer 0 for it when
// drawsInPlace says so) and presenting it only swaps; a frame of another size
// is blitted to the window's framebuffer, scaled to
// fit with its aspect kept (black bars fill the rest), and swapped.
//
// Contexts are made current through EGL itself, never through SDL: SDL skips
// a make-current it believes to be in effect, which leaves the window context
// without its surface once another context was current on the thread.

#include <memory>

#include "platform/linux/gl/GLDisplay.h"

struct SDL_Window;

class WindowGLDisplay : public GLDisplay {
public:
    explicit WindowGLDisplay(SDL_Window* window) : window_(window) {}

    std::unique_ptr<NativeGLContext> createContext(NativeGLContext* sharePartner) override;
    bool present(const PresentedFrame& frame) override;
    bool drawsInPlace(int width, int height) override;

    // SDL's hints for GL; call before SDL starts its video.
    static void prepareHints();
    // SDL's GL attributes (ES 2.0, 8 bits a colour channel); call once its
    // video runs, before the window is made.
    static void prepareAttributes();

private:
    // Blits the frame into the window's framebuffer, letterboxed.
    void blitToWindow(const PresentedFrame& frame, int width, int height);

    SDL_Window* window_;
    // SDL's context of the window while one exists, and its EGL context.
    void* windowContext_ = nullptr;
    void* windowEGLContext_ = nullptr;
    void* eglDisplay_ = nullptr;
    void* eglConfig_ = nullptr;
    void* eglSurface_ = nullptr;
};
