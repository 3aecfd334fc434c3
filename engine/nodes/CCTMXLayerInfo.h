#pragma once
// CCTMXLayerInfo: one tile layer as the map reader found it: its name, size in
// tiles, cells, visibility, opacity, offset and properties.
//
// The cells are layerSize.width x layerSize.height GIDs (flag bits included),
// row after row from the top row, in an array made with new uint32_t[]. While
// ownTiles is true the info deletes the array; whoever takes the cells over
// clears ownTiles.

#include <cstdint>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/PlistValue.h"

class CCTMXLayerInfo : public Object {
public:
    ~CCTMXLayerInfo() override;
    const char* className() const override { return "CCTMXLayerInfo"; }

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    uint32_t* tiles() const { return tiles_; }
    // Takes the array; an array this info still owns is deleted first.
    void setTiles(uint32_t* tiles);
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    bool ownTiles() const { return ownTiles_; }
    void setOwnTiles(bool own) { ownTiles_ = own; }
    uint32_t minGID() const { return minGID_; }
    void setMinGID(uint32_t gid) { minGID_ = gid; }
    uint32_t maxGID() const { return maxGID_; }
    void setMaxGID(uint32_t gid) { maxGID_ = gid; }
    PlistDictionary& properties() { return properties_; }
    const PlistDictionary& properties() const { return properties_; }
    void setProperties(PlistDictionary properties) { properties_ = std::move(properties); }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }

private:
    std::string name_;
    CGSize layerSize_{0, 0};
    uint32_t* tiles_ = nullptr;
    bool visible_ = false;
    uint8_t opacity_ = 0;
    bool ownTiles_ = true;
    uint32_t minGID_ = 100000;
    uint32_t maxGID_ = 0;
    PlistDictionary properties_;
    CGPoint offset_{0, 0};
};
