#pragma once
// An OpenGL ES 2.0 rendering context as the engine uses it: made in a share
// group (contexts of one group see each other's textures and buffers), made
// current per thread, able to give the bound renderbuffer its storage from a
// drawable and to present that renderbuffer.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <GLES2/gl2.h>

#include "platform/foundation/Object.h"

class GLDrawable;
class NativeGLContext;

// The group of contexts that share GL objects. Contexts join and leave it
// from any thread (the texture loader makes its context on its own).
class GLSharegroup {
private:
    friend class GLContext;
    std::mutex mutex_;
    std::vector<NativeGLContext*> members_;
};

class GLContext : public Object {
public:
    // A new context in the given share group (a new group when null), current
    // on the calling thread; nothing (null) when the display cannot make one.
    static GLContext* contextWithSharegroup(std::shared_ptr<GLSharegroup> sharegroup = nullptr);
    ~GLContext() override;
    const char* className() const override { return "EAGLContext"; }

    const std::shared_ptr<GLSharegroup>& sharegroup() const { return sharegroup_; }

    // The calling thread's current context (not retained), and setting it;
    // null leaves the thread without one.
    static GLContext* currentContext();
    static bool setCurrentContext(GLContext* context);

    // Gives the renderbuffer bound to GL_RENDERBUFFER storage of the
    // drawable's pixel size, 8 bits a channel whatever colour format the
    // drawable asks for, and remembers it for presenting. Answers false without a bound renderbuffer.
    bool renderbufferStorageFromDrawable(const GLDrawable& drawable);
    // Whether the frame of this renderbuffer (with drawable storage) can be
    // drawn on this context straight into the window's own framebuffer (0)
    // instead: the window and the renderbuffer have the same size. Asked
    // before each frame; the answer holds until the frame is presented.
    bool drawsInPlace(GLuint renderbuffer);
    // Presents the renderbuffer bound to GL_RENDERBUFFER, which must have its
    // storage from a drawable; when its frame was to be drawn in place and
    // framebuffer 0 is bound, presenting only swaps. The GL bindings are
    // left as they were.
    bool presentRenderbuffer();

private:
    std::shared_ptr<GLSharegroup> sharegroup_;
    std::unique_ptr<NativeGLContext> native_;
    // Renderbuffers with drawable storage and their sizes.
    struct Backing {
        int width;
        int height;
    };
    std::map<GLuint, Backing> drawableRenderbuffers_;
    // The renderbuffer whose current frame goes straight into the window.
    GLuint inPlaceRenderbuffer_ = 0;
    // A framebuffer of our own that presents the renderbuffer attached to it.
    GLuint presentFramebuffer_ = 0;
    GLuint presentAttachment_ = 0;
};
