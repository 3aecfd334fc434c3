/*
 * Builds a map node from the records the map reader produces. It copies the map's size,
 * orientation, groups and properties, then makes one layer child for each visible layer whose
 * layer can be created. Each layer's tileset is chosen from the cells that layer uses. Lookups by
 * layer name, group name, property name and tile gid read back what was copied.
 */
#include "engine/nodes/CCTMXTiledMap.h"

#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCTMXLayer.h"
#include "engine/nodes/CCTMXLayerInfo.h"
#include "engine/nodes/CCTMXMapInfo.h"
#include "engine/nodes/CCTMXObjectGroup.h"
#include "engine/nodes/CCTMXTilesetInfo.h"

CCTMXTiledMap* CCTMXTiledMap::tiledMapWithTMXFile(const std::string& tmxFile) {
    return createAutoreleased<CCTMXTiledMap>([&](CCTMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

CCTMXTiledMap* CCTMXTiledMap::tiledMapWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<CCTMXTiledMap>(
        [&](CCTMXTiledMap* map) { return map->initWithXML(tmxString, resourcePath); });
}

bool CCTMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    if (!CCNode::init()) return false;
    setContentSize({0, 0});
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithXML(tmxString, resourcePath);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

bool CCTMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!CCNode::init()) return false;
    setContentSize({0, 0});
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo) {
    mapSize_ = mapInfo->mapSize();
    tileSize_ = mapInfo->tileSize();
    mapOrientation_ = mapInfo->orientation();
    objectGroups_ = mapInfo->objectGroups();
    properties_ = mapInfo->properties();
    tileProperties_ = mapInfo->tileProperties();

    // Counts only the layers actually added, so hidden or refused layers leave no gap in the
    // z-order and tag numbers.
    int64_t index = 0;
    for (const Ref<CCTMXLayerInfo>& layerInfo : mapInfo->layers()) {
        if (!layerInfo->visible()) continue;
        CCTMXLayer* layer = parseLayer(layerInfo.get(), mapInfo);
        if (!layer) continue;
        addChild(layer, index, index);
        ++index;
        const CGSize own = contentSize();
        const CGSize its = layer->contentSize();
        // Content size grows to the widest and tallest layer seen: layers of 320x240 and 160x480
        // give 320x480.
        setContentSize({std::max(own.width, its.width), std::max(own.height, its.height)});
    }
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXLayer* layer = CCTMXLayer::layerWithTilesetInfo(tilesetForLayer(layerInfo, mapInfo), layerInfo, mapInfo);
    if (!layer) return nullptr;
    // Cleared only once the layer exists and before its tiles are set up, so a layer that fails
    // leaves its info unchanged.
    layerInfo->setOwnTiles(false);
    layer->setupTiles();
    return layer;
}

CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) const {
    const uint32_t* tiles = layerInfo->tiles();
    if (!tiles) return nullptr;
    const auto width = static_cast<uint64_t>(layerInfo->layerSize().width);
    const auto height = static_cast<uint64_t>(layerInfo->layerSize().height);
    const auto& tilesets = mapInfo->tilesets();
    // Tilesets are tried last to first, each against every cell in row order; the first whose
    // firstGid some non-empty cell (flip bits masked) reaches wins. With first gids 1 and 101,
    // cells {0, 5, 120} pick the second and cells {0, 5} the first; a layer of only zeros, or one
    // without tiles, gets null.
    for (auto tileset = tilesets.rbegin(); tileset != tilesets.rend(); ++tileset) {
        for (uint64_t y = 0; y < height; ++y) {
            for (uint64_t x = 0; x < width; ++x) {
                const uint32_t gid = tiles[x + y * width] & kCCFlippedMask;
                if (gid != 0 && gid >= (*tileset)->firstGid()) return tileset->get();
            }
        }
    }
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(const std::string& layerName) const {
    if (!children()) return nullptr;
    for (Object* child : *children()) {
        // Children that are not layers are skipped.
        auto* layer = dynamic_cast<CCTMXLayer*>(child);
        if (layer && layer->layerName() == layerName) return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const std::string& groupName) const {
    for (const Ref<CCTMXObjectGroup>& group : objectGroups_) {
        if (group->groupName() == groupName) return group.get();
    }
    return nullptr;
}

const PlistValue* CCTMXTiledMap::propertyNamed(const std::string& name) const { return properties_.find(name); }

const PlistDictionary* CCTMXTiledMap::propertiesForGID(uint32_t gid) const {
    // The gid is looked up exactly as given, flip bits included.
    const auto found = tileProperties_.find(gid);
    return found == tileProperties_.end() ? nullptr : &found->second;
}
