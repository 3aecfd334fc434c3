#pragma once
// CCTMXTiledMap: a node built from a tile-map description: one CCTMXLayer
// child per visible layer (z-order and tag 0, 1, 2, ... in file order), plus
// the map's object groups, properties and per-tile properties.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/Ref.h"

class CCTMXLayer;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXObjectGroup;
class CCTMXTilesetInfo;

class CCTMXTiledMap : public CCNode {
public:
    static CCTMXTiledMap* tiledMapWithTMXFile(const std::string& tmxFile);
    static CCTMXTiledMap* tiledMapWithXML(const std::string& tmxString, const std::string& resourcePath);

    const char* className() const override { return "CCTMXTiledMap"; }

    // False when the description cannot be read.
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool initWithTMXFile(const std::string& tmxFile);

    // The first layer child with the name, in child order; null when none.
    CCTMXLayer* layerNamed(const std::string& layerName) const;
    CCTMXObjectGroup* objectGroupNamed(const std::string& groupName) const;
    const PlistValue* propertyNamed(const std::string& name) const;
    const PlistDictionary* propertiesForGID(uint32_t gid) const;

    CGSize mapSize() const { return mapSize_; }
    CGSize tileSize() const { return tileSize_; }
    int mapOrientation() const { return mapOrientation_; }
    const std::vector<Ref<CCTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    void setObjectGroups(std::vector<Ref<CCTMXObjectGroup>> groups) { objectGroups_ = std::move(groups); }
    const PlistDictionary& properties() const { return properties_; }
    void setProperties(PlistDictionary properties) { properties_ = std::move(properties); }

private:
    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) const;

    CGSize mapSize_{0, 0};
    CGSize tileSize_{0, 0};
    int mapOrientation_ = 0;
    std::vector<Ref<CCTMXObjectGroup>> objectGroups_;
    PlistDictionary properties_;
    std::map<uint32_t, PlistDictionary> tileProperties_;
};
