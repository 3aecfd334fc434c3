// PVR texture files, versions 2 and 3, through the texture cache, as a file
// of the bundle whose name ends in KESTROVA_PVR_EXTENSION: ".pvr" plain,
// ".pvr.gz" gzip-compressed, ".pvr.ccz" in the compressed container.

#include <cstdint>
#include <string>

#include "engine/render/CCTextureCache.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = std::string("texture") + KESTROVA_PVR_EXTENSION;
    writeBundleFile(name, data, size);
    CCTextureCache::sharedTextureCache()->addImage(name);
    finishGLInput();
    return 0;
}
