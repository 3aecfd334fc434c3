/*
 * A thread-local mark, set for the life of a BackgroundTextureUploads, tells each helper whether
 * to use plain GL and the loader's program or the main thread's state cache and shader cache.
 */
#include "engine/render/TextureUploadThread.h"

#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

struct LoaderThreadState {
    bool active = false;
    CCGLProgram* program = nullptr;
};

thread_local LoaderThreadState loaderThread;

}  // namespace

// Not nested: destruction clears the mark rather than restoring an earlier one, and only the
// constructing thread is marked.
BackgroundTextureUploads::BackgroundTextureUploads(CCGLProgram* program) { loaderThread = {true, program}; }

BackgroundTextureUploads::~BackgroundTextureUploads() { loaderThread = {}; }

bool isBackgroundTextureThread() { return loaderThread.active; }

void bindTextureForUpload(uint32_t name) {
    if (loaderThread.active) {
        gl().BindTexture(GL_TEXTURE_2D, name);
    } else {
        stateCacheBindTexture2D(name);
    }
}

void deleteTextureName(uint32_t name) {
    if (loaderThread.active) {
        gl().DeleteTextures(1, &name);
    } else {
        stateCacheDeleteTexture(name);
    }
}

CCGLProgram* programForNewTextures() {
    if (loaderThread.active) return loaderThread.program;
    return CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
}
