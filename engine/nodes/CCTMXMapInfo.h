#pragma once
// CCTMXMapInfo: reads a tile-map description (XML: map, tilesets inline or in
// their own files, layers with base64 / zlib / gzip cell data, object groups,
// properties) into plain records for the tile-map node.
//
// Everything taken from the file is bounded: sides and tile sizes, the number
// of records, the cells of each layer and of the whole map, the collected
// layer text, the files' sizes. External tilesets are followed one level deep,
// each file once, and only to names inside the map's folder. What is refused
// is logged and left out; the rest of the map is still read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/CCTMXLayerInfo.h"
#include "engine/nodes/CCTMXObjectGroup.h"
#include "engine/nodes/CCTMXTilesetInfo.h"
#include "platform/foundation/Ref.h"

// How the data element of a layer is encoded; bits only ever add up during a read.
enum CCTMXLayerDataFlags : uint32_t {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// Which record a property element belongs to.
enum CCTMXParentElement : int {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

enum CCTMXMapOrientation : int {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// The largest side in tiles or in pixels a map may give.
constexpr int32_t kTMXMaxSide = 65535;
// The most cells one layer, and all layers together, may hold.
constexpr uint64_t kTMXMaxLayerCells = uint64_t{1} << 24;
constexpr uint64_t kTMXMaxMapCells = uint64_t{1} << 25;
// The most tilesets, layers, groups, objects, tiles and properties one map may make.
constexpr size_t kTMXMaxRecords = size_t{1} << 20;
// The largest description file read.
constexpr size_t kTMXMaxFileBytes = size_t{64} << 20;

class CCTMXMapInfo : public Object {
public:
    static CCTMXMapInfo* formatWithTMXFile(const std::string& tmxFile);
    static CCTMXMapInfo* formatWithXML(const std::string& tmxString, const std::string& resourcePath);

    const char* className() const override { return "CCTMXMapInfo"; }

    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool initWithTMXFile(const std::string& tmxFile);

    // Each answers whether the text was well-formed XML read to its end.
    bool parseXMLData(const uint8_t* bytes, size_t length);
    bool parseXMLString(const std::string& xmlString);
    bool parseXMLFile(const std::string& xmlFilename);

    // The parser's events; attributes are name/value pairs ending in null.
    void parserDidStartElement(const std::string& elementName, const char* const* attributes);
    void parserDidEndElement(const std::string& elementName);
    void parserFoundCharacters(const char* text, size_t length);

    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    CGSize mapSize() const { return mapSize_; }
    void setMapSize(CGSize size) { mapSize_ = size; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    const std::vector<Ref<CCTMXLayerInfo>>& layers() const { return layers_; }
    void setLayers(std::vector<Ref<CCTMXLayerInfo>> layers) { layers_ = std::move(layers); }
    const std::vector<Ref<CCTMXTilesetInfo>>& tilesets() const { return tilesets_; }
    void setTilesets(std::vector<Ref<CCTMXTilesetInfo>> tilesets) { tilesets_ = std::move(tilesets); }
    const std::vector<Ref<CCTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    void setObjectGroups(std::vector<Ref<CCTMXObjectGroup>> groups) { objectGroups_ = std::move(groups); }
    const std::string& filename() const { return filename_; }
    void setFilename(const std::string& name) { filename_ = name; }
    const std::string& resources() const { return resources_; }
    void setResources(const std::string& folder) { resources_ = folder; }
    PlistDictionary& properties() { return properties_; }
    const PlistDictionary& properties() const { return properties_; }
    void setProperties(PlistDictionary properties) { properties_ = std::move(properties); }
    std::map<uint32_t, PlistDictionary>& tileProperties() { return tileProperties_; }
    const std::map<uint32_t, PlistDictionary>& tileProperties() const { return tileProperties_; }
    void setTileProperties(std::map<uint32_t, PlistDictionary> properties) { tileProperties_ = std::move(properties); }

private:
    // The relative path beside the map file (or in the resources folder when
    // reading text); empty, with a log line, for a name that leaves it.
    std::string resolvedPath(const char* relative) const;
    // Counts one more record; false, logged once, past the limit.
    bool admitRecord();
    void startMap(const char* const* attributes);
    void startTileset(const char* const* attributes);
    void startLayer(const char* const* attributes);
    void startData(const char* const* attributes);
    void startObjectGroup(const char* const* attributes);
    void startObject(const char* const* attributes);
    void startProperty(const char* const* attributes);
    void endData();
    // The cells of the last layer's data, or nothing when they are refused.
    uint32_t* decodedCells(const CCTMXLayerInfo& layer, const std::string& text, uint64_t cells);
    PlistDictionary* propertyOwner();

    std::string currentString_;
    bool storingCharacters_ = false;
    uint32_t layerAttribs_ = TMXLayerAttribNone;
    int parentElement_ = TMXPropertyNone;
    uint32_t parentGID_ = 0;
    uint32_t currentFirstGID_ = 0;
    std::string filename_;
    std::string resources_;
    int orientation_ = CCTMXOrientationOrtho;
    CGSize mapSize_{0, 0};
    CGSize tileSize_{0, 0};
    std::vector<Ref<CCTMXLayerInfo>> layers_;
    std::vector<Ref<CCTMXTilesetInfo>> tilesets_;
    std::vector<Ref<CCTMXObjectGroup>> objectGroups_;
    PlistDictionary properties_;
    std::map<uint32_t, PlistDictionary> tileProperties_;

    // Read bounds: how deep external tilesets go, which files were read, how
    // much has been made, and the most text the current data element may hold.
    int fileDepth_ = 0;
    std::set<std::string> filesRead_;
    size_t records_ = 0;
    bool recordsExhausted_ = false;
    uint64_t mapCells_ = 0;
    size_t textLimit_ = 0;
    bool textRefused_ = false;
};
