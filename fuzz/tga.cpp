// TGA map images, read by the tile-map atlas that is built on them (every
// depth is read; only 24-bit maps make an atlas, whose cells pick tiles of a
// small tile image).

#include <cstdint>

#include "engine/nodes/CCTileMapAtlas.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/EngineException.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("tiles.png", smallPNG(32, 32));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("map.tga", data, size);
    try {
        if (CCTileMapAtlas* atlas = CCTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "map.tga", 8, 8)) {
            atlas->tileAt({0, 0});
            atlas->tileAt({3, 2});
        }
    } catch (const EngineException&) {
        // A map image that cannot be read raises, as the atlas documents.
    }
    finishGLInput();
    return 0;
}
