#pragma once
// CCTMXLayer: one tile layer of a map as a sprite batch node. Every nonempty
// cell is one quad of the batch's atlas, written through a single reused
// sprite; the quads stay in ascending order of cell number (x + y × width),
// and a real sprite is made for a cell only when tileAt() asks for it.
//
// Tile coordinates outside the layer, and any cell work on a layer without a
// tileset or after releaseMap(), are refused with a log line (null / 0).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/CCSpriteBatchNode.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/Ref.h"

class CCSprite;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXTilesetInfo;

class CCTMXLayer : public CCSpriteBatchNode {
public:
    static CCTMXLayer* layerWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCTMXLayer();
    ~CCTMXLayer() override;
    const char* className() const override { return "CCTMXLayer"; }

    // Takes the layer info's cells over (ownership passes when the caller
    // clears the info's ownTiles); tiles are added by setupTiles().
    bool initWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Frees the cells and the cell-to-quad index; the quads still draw.
    void releaseMap();
    void setupTiles();

    const PlistValue* propertyNamed(const std::string& name) const;
    // The cell's sprite, made on first request; null for an empty cell.
    CCSprite* tileAt(CGPoint pos);
    uint32_t tileGIDAt(CGPoint pos);
    uint32_t tileGIDAt(CGPoint pos, uint32_t* flags);
    void setTileGID(uint32_t gid, CGPoint pos);
    void setTileGID(uint32_t gid, CGPoint pos, uint32_t flags);
    void removeTileAt(CGPoint pos);

    CGPoint calculateLayerOffset(CGPoint offset) const;
    CGPoint positionAt(CGPoint pos) const;
    CGPoint positionForOrthoAt(CGPoint pos) const;
    CGPoint positionForIsoAt(CGPoint pos) const;
    CGPoint positionForHexAt(CGPoint pos) const;
    int64_t vertexZForPos(CGPoint pos) const;

    using CCSpriteBatchNode::addChild;
    // Ignored: tile sprites are made only by tileAt().
    void addChild(CCNode* child, int64_t zOrder, int64_t tag) override;
    using CCSpriteBatchNode::removeChild;
    // Empties the sprite's cell and removes its quad.
    void removeChild(CCNode* child, bool cleanup) override;

    const std::string& layerName() const { return layerName_; }
    void setLayerName(const std::string& name) { layerName_ = name; }
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    CGSize mapTileSize() const { return mapTileSize_; }
    void setMapTileSize(CGSize size) { mapTileSize_ = size; }
    uint32_t* tiles() const { return tiles_; }
    CCTMXTilesetInfo* tileset() const;
    void setTileset(CCTMXTilesetInfo* tileset);
    int layerOrientation() const { return layerOrientation_; }
    void setLayerOrientation(int orientation) { layerOrientation_ = orientation; }
    PlistDictionary& properties() { return properties_; }
    const PlistDictionary& properties() const { return properties_; }
    void setProperties(PlistDictionary properties) { properties_ = std::move(properties); }
    uint32_t minGID() const { return minGID_; }
    uint32_t maxGID() const { return maxGID_; }
    int64_t vertexZValue() const { return vertexZvalue_; }
    bool useAutomaticVertexZ() const { return useAutomaticVertexZ_; }
    const std::vector<uint32_t>& atlasIndexArray() const { return atlasIndexArray_; }

private:
    void parseInternalProperties();
    CCSprite* reusedTileWithRect(CGRect rect);
    void setupTileSprite(CCSprite* sprite, CGPoint pos, uint32_t gid);
    CCSprite* insertTileForGID(uint32_t gid, CGPoint pos);
    CCSprite* updateTileForGID(uint32_t gid, CGPoint pos);
    CCSprite* appendTileForGID(uint32_t gid, CGPoint pos);
    // Where the quad of a filled cell sits; false when the cell has none.
    bool atlasIndexForExistantZ(uint32_t z, uint64_t* index) const;
    uint64_t atlasIndexForNewZ(uint32_t z) const;
    // The tile's rectangle in points.
    CGRect tileRect(uint32_t gid) const;
    // The cell number, or false (logged) for a position outside the layer or
    // a layer whose cells cannot be worked on.
    bool cellIndex(CGPoint pos, uint32_t* z) const;
    // Moves the atlas index of every tile sprite at or above `from` by delta.
    void shiftChildAtlasIndexes(uint64_t from, int delta);
    void freeTiles();

    Ref<CCTMXTilesetInfo> tileset_;
    std::string layerName_;
    CGSize layerSize_{0, 0};
    CGSize mapTileSize_{0, 0};
    uint32_t* tiles_ = nullptr;
    int layerOrientation_ = 0;
    PlistDictionary properties_;
    uint8_t opacity_ = 255;
    uint32_t minGID_ = 0;
    uint32_t maxGID_ = 0;
    int64_t vertexZvalue_ = 0;
    bool useAutomaticVertexZ_ = false;
    Ref<CCSprite> reusedTile_;
    std::vector<uint32_t> atlasIndexArray_;
    bool mapReleased_ = false;
};
