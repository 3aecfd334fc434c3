// Animation property lists (formats 1 and 2), whose frames name sprite
// frames of a small sheet (loaded first, and again by lists that name it);
// the animations are then looked up.

#include <cstdint>

#include "engine/render/CCAnimation.h"
#include "engine/render/CCAnimationCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("sheet.png", smallPNG(64, 32));
    writeBundleFile("sheet.plist", sheetPlist());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    writeBundleFile("animations.plist", data, size);
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    cache->addAnimationsWithFile("animations.plist");
    for (const char* name : {"drive", "crash"}) {
        if (CCAnimation* animation = cache->animationByName(name)) {
            animation->duration();
        }
    }
    finishGLInput();
    return 0;
}
