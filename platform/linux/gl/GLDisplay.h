#pragma once
// Where GL contexts come from and where finished frames go: the window (SDL)
// or, headless, EGL's surfaceless platform. The shell installs one before the
// system starts; without one the headless display serves (tests).

#include <memory>

#include <GLES2/gl2.h>

// A context of the display's own kind.
class NativeGLContext {
public:
    virtual ~NativeGLContext() = default;
    // Makes the context current on the calling thread.
    virtual bool makeCurrent() = 0;
    // Leaves the calling thread without a current context.
    virtual void releaseCurrent() = 0;
};

// A finished frame: the framebuffer whose colour attachment holds it, and
// whether it was drawn straight into the window's own framebuffer instead
// (see drawsInPlace), where presenting only swaps.
struct PresentedFrame {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    bool inPlace = false;
};

class GLDisplay {
public:
    virtual ~GLDisplay() = default;
    // A new ES 2.0 context, current on the calling thread, sharing objects with
    // the given partner when there is one; nothing when that fails.
    virtual std::unique_ptr<NativeGLContext> createContext(NativeGLContext* sharePartner) = 0;
    // Shows the frame; called with the frame's context current.
    virtual bool present(const PresentedFrame& frame) = 0;
    // Whether a frame of this pixel size, drawn on the current context, can
    // be drawn straight into the window's own framebuffer (0): only on the
    // window's context while the window has exactly that size.
    virtual bool drawsInPlace(int /*width*/, int /*height*/) { return false; }
};

// The installed display (not owned); null puts the headless one back.
void setGLDisplay(GLDisplay* display);
GLDisplay& glDisplay();
