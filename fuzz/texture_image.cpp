// PNG and JPEG images (told apart by their content) loaded by name through
// the texture cache, as sprites and menus load theirs.

#include <cstdint>

#include "engine/render/CCTextureCache.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("image.png", data, size);
    CCTextureCache::sharedTextureCache()->addImage("image.png");
    finishGLInput();
    return 0;
}
