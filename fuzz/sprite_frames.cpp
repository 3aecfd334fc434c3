// Sprite-sheet property lists (formats 0 to 3) on a small sheet image; the
// frames they name are then made into sprites.

#include <cstdint>

#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("sheet.png", smallPNG(64, 32));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("sheet.plist", data, size);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("sheet.plist");
    for (const char* name : {"wheel.png", "truck.png", "alias"}) {
        if (cache->spriteFrameByName(name)) CCSprite::spriteWithSpriteFrameName(name);
    }
    cache->removeSpriteFramesFromFile("sheet.plist");
    finishGLInput();
    return 0;
}
