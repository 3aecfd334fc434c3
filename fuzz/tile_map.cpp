// Tile-map descriptions: the map file and, when the map names it, an
// external tileset (the same bytes), built into a map of layers on a small
// tile image; a few cells are then read and changed.

#include <cstdint>
#include <string>

#include "engine/nodes/CCTMXLayer.h"
#include "engine/nodes/CCTMXObjectGroup.h"
#include "engine/nodes/CCTMXTiledMap.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("tiles.png", smallPNG(32, 32));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("map.tmx", data, size);
    writeBundleFile("tileset.tsx", data, size);
    if (CCTMXTiledMap* map = CCTMXTiledMap::tiledMapWithTMXFile("map.tmx")) {
        map->propertiesForGID(1);
        if (CCTMXLayer* layer = map->layerNamed("ground")) {
            for (CGPoint cell : {CGPoint{0, 0}, CGPoint{1, 1}, CGPoint{3, 2}}) {
                layer->tileAt(cell);
                layer->tileGIDAt(cell);
                layer->positionAt(cell);
            }
            layer->setTileGID(2, {1, 0});
            layer->removeTileAt({0, 1});
        }
    }
    finishGLInput();
    return 0;
}
