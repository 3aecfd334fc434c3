#include "platform/linux/gl/EGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLDriverLibraries.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// The surfaceless display lives while a context of ours does: the first
// context initialises it, the last one terminates it. Terminating is what
// ends the driver's worker threads (llvmpipe keeps a rasteriser and a compute
// pool per display), so nothing of the driver is left running at exit, when
// the leak checker stops and scans every thread. The driver's library itself
// stays loaded (see GLDriverLibraries.h).
struct SurfacelessDisplay {
    std::mutex mutex;
    EGLDisplay display = EGL_NO_DISPLAY;
    int contexts = 0;
};

SurfacelessDisplay& surfaceless() {
    static SurfacelessDisplay shared;
    return shared;
}

EGLDisplay findSurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                              : EGL_NO_DISPLAY;
}

// The display, initialised, counting one more context of it; nothing when
// there is no surfaceless display here.
EGLDisplay retainSurfacelessDisplay() {
    SurfacelessDisplay& shared = surfaceless();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.contexts == 0) {
        EGLDisplay display = findSurfacelessDisplay();
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
        shared.display = display;
    }
    ++shared.contexts;
    return shared.display;
}

void releaseSurfacelessDisplay() {
    SurfacelessDisplay& shared = surfaceless();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (--shared.contexts > 0) return;
    keepGLDriversLoaded();
    eglTerminate(shared.display);
    eglReleaseThread();
    shared.display = EGL_NO_DISPLAY;
}

void* lookupGL(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace

std::unique_ptr<EGLHeadlessContext> EGLHeadlessContext::create(const EGLHeadlessContext* sharePartner) {
    EGLDisplay display = retainSurfacelessDisplay();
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
        releaseSurfacelessDisplay();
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
    releaseSurfacelessDisplay();
}

bool EGLHeadlessContext::makeCurrent() const {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_));
}

void EGLHeadlessContext::releaseCurrent() {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
