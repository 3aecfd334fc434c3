#pragma once
// An OpenGL ES 2.0 context without a window, on EGL's surfaceless platform
// (Mesa). Headless runs and rendering tests draw into framebuffer objects of
// their own inside it. Contexts made with a share partner see its textures,
// which is how the background texture loader works.

#include <memory>

class EGLHeadlessContext {
public:
    // Answers the context, current on the calling thread, or nothing (with a
    // log line) when EGL offers no surfaceless ES 2.0 context here.
    static std::unique_ptr<EGLHeadlessContext> create(const EGLHeadlessContext* sharePartner = nullptr);
    ~EGLHeadlessContext();
    EGLHeadlessContext(const EGLHeadlessContext&) = delete;
    EGLHeadlessContext& operator=(const EGLHeadlessContext&) = delete;

    // Makes this context current on the calling thread.
    bool makeCurrent() const;
    // Leaves the calling thread without a current context.
    static void releaseCurrent();

private:
    EGLHeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};
