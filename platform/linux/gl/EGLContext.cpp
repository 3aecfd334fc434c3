#include "platform/linux/gl/EGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

EGLDisplay surfacelessDisplay() {
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay found = getPlatformDisplay
                               ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                               : EGL_NO_DISPLAY;
        if (found == EGL_NO_DISPLAY || !eglInitialize(found, nullptr, nullptr)) return EGL_NO_DISPLAY;
        return found;
    }();
    return display;
}

void* lookupGL(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace

std::unique_ptr<EGLHeadlessContext> EGLHeadlessContext::create(const EGLHeadlessContext* sharePartner) {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        systemLog("zandrel: no surfaceless EGL display");
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext share = sharePartner ? static_cast<EGLContext>(sharePartner->context_) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        systemLog("zandrel: could not create an OpenGL ES 2.0 context (EGL error 0x%04X)", eglGetError());
        return nullptr;
    }
    std::unique_ptr<EGLHeadlessContext> made(new EGLHeadlessContext);
    made->display_ = display;
    made->context_ = context;
    if (!made->makeCurrent() || !loadGLFunctions(lookupGL)) return nullptr;
    return made;
}

EGLHeadlessContext::~EGLHeadlessContext() {
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) releaseCurrent();
    eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
}

bool EGLHeadlessContext::makeCurrent() const {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_));
}

void EGLHeadlessContext::releaseCurrent() {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
