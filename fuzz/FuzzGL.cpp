/*
 * Sets up GL once per run and clears the texture-holding caches between inputs.
 */
#include "fuzz/FuzzGL.h"

#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCTextureCache.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"

void startFuzzingWithGL() {
    startFuzzing();
    static Ref<GLContext> context(GLContext::contextWithSharegroup());
    if (!context) fuzzFailure("no headless GL context on this machine");
    CCTextureCache::sharedTextureCache();
}

// finishInput runs again at the end to drain what the purges released.
void finishGLInput() {
    finishInput();
    purgeSharedCache(CCSharedCache::animations);
    purgeSharedCache(CCSharedCache::spriteFrames);
    purgeSharedCache(CCSharedCache::bitmapFontConfigurations);
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    finishInput();
}
