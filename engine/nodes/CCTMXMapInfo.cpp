/*
 * Reads a TMX map description with expat into tilesets, layers, object groups and property
 * dictionaries. The static handlers forward each element to parserDidStartElement and
 * parserDidEndElement. These create records and track parentElement_, so that later property
 * elements land on the right owner. Base64 text is collected between a data element's start and
 * end, then decoded into the last layer's cells. A tileset element with a source parses that file
 * through the same handlers, one level deep only. Limits on file size, record count, text length
 * and cells log and drop whatever passes them.
 */
#include "engine/nodes/CCTMXMapInfo.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/CCFileUtils.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/ZipUtils.h"
#include "engine/core/base64.h"
#include "engine/nodes/TMXAttributeNumbers.h"
#include "platform/foundation/ByteReader.h"
#include "platform/foundation/Log.h"

namespace {

// Expat passes attributes as a null-terminated array of name, value pairs. Returns the first value
// whose name matches, or null when the name is absent or the array is null.
const char* attribute(const char* const* attributes, const char* name) {
    for (const char* const* pair = attributes; pair && pair[0]; pair += 2) {
        if (std::strcmp(pair[0], name) == 0) return pair[1];
    }
    return nullptr;
}

std::string stringAttribute(const char* const* attributes, const char* name) {
    const char* value = attribute(attributes, name);
    return value ? value : "";
}

// A missing attribute reads as 0; a present one goes through tmxIntValue.
int32_t intAttribute(const char* const* attributes, const char* name) {
    const char* value = attribute(attributes, name);
    return value ? tmxIntValue(value) : 0;
}

// A size in tiles or pixels: 0 to kTMXMaxSide; anything else reads 0, logged.
int32_t sideAttribute(const char* const* attributes, const char* name, const char* element) {
    const int32_t side = intAttribute(attributes, name);
    if (side >= 0 && side <= kTMXMaxSide) return side;
    systemLog("CCTMXMapInfo: %s %s %d is out of range 0..%d; read as 0", element, name, side, kTMXMaxSide);
    return 0;
}

// A value truncated toward zero to a whole number, kept far inside 64 bits.
int64_t truncatedWhole(double value) {
    // Clamping before the cast keeps every input defined: NaN fails the first test and becomes
    // -4e18, 1e30 becomes 4e18, and -3.7 becomes -3.
    constexpr double limit = 4.0e18;
    if (!(value > -limit)) return static_cast<int64_t>(-limit);
    if (value > limit) return static_cast<int64_t>(limit);
    return static_cast<int64_t>(value);
}

// Gives the base64 length for that many bytes, padding included: 4 bytes gives 8 characters, 6
// gives 8, and 7 gives 12.
size_t base64Length(uint64_t bytes) { return static_cast<size_t>((bytes + 2) / 3 * 4); }

// The parser's events go to the map info that runs it; handlers receive the
// parser itself so that they can stop it.
CCTMXMapInfo* infoOf(void* parser) {
    return static_cast<CCTMXMapInfo*>(XML_GetUserData(static_cast<XML_Parser>(parser)));
}

void startElement(void* parser, const XML_Char* name, const XML_Char** attributes) {
    infoOf(parser)->parserDidStartElement(name, attributes);
}

void endElement(void* parser, const XML_Char* name) { infoOf(parser)->parserDidEndElement(name); }

void characters(void* parser, const XML_Char* text, int length) {
    infoOf(parser)->parserFoundCharacters(text, static_cast<size_t>(length));
}

// Entity declarations have no place in a map and are how small files grow huge.
void refuseEntityDeclaration(void* parser, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                             const XML_Char*, const XML_Char*, const XML_Char*) {
    // Aborts the whole parse at the first entity declaration; parseXMLData reports the resulting
    // XML_ERROR_ABORTED as refused entity declarations.
    XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

}  // namespace

CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const std::string& tmxFile) {
    return createAutoreleased<CCTMXMapInfo>([&](CCTMXMapInfo* info) { return info->initWithTMXFile(tmxFile); });
}

CCTMXMapInfo* CCTMXMapInfo::formatWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<CCTMXMapInfo>(
        [&](CCTMXMapInfo* info) { return info->initWithXML(tmxString, resourcePath); });
}

// Resets every parse result and the per-element state. filesRead_, records_, mapCells_ and
// fileDepth_ are not reset here, so their limits span every parse one info object runs.
void CCTMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    tilesets_.clear();
    layers_.clear();
    objectGroups_.clear();
    properties_ = PlistDictionary{};
    tileProperties_.clear();
    filename_ = tmxFileName;
    resources_ = resourcePath;
    currentString_.clear();
    storingCharacters_ = false;
    layerAttribs_ = TMXLayerAttribNone;
    parentElement_ = TMXPropertyNone;
    currentFirstGID_ = 0;
}

// Always reports success: a failed parse is logged and keeps whatever was read before it stopped.
// With no file name, tilesets and images are resolved against resourcePath.
bool CCTMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    parseXMLString(tmxString);
    return true;
}

// Returns true even when the file cannot be read or parsed.
bool CCTMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    parseXMLFile(tmxFile);
    return true;
}

// Each resolved path is parsed at most once per info, so a map that names the same tileset file
// twice reads it only once. Files over kTMXMaxFileBytes are refused before they are read.
bool CCTMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    if (!path.empty() && !filesRead_.insert(path).second) {
        systemLog("CCTMXMapInfo: %s is named a second time; read once only", xmlFilename.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    std::error_code error;
    // The size check is skipped when file_size reports an error, and the read below then decides.
    if (!path.empty() && std::filesystem::file_size(path, error) > kTMXMaxFileBytes && !error) {
        systemLog("CCTMXMapInfo: the map file %s is larger than %zu bytes", xmlFilename.c_str(), kTMXMaxFileBytes);
        return false;
    }
    if (path.empty() || loadFileIntoMemory(path, bytes) < 0) {
        systemLog("CCTMXMapInfo: the map file %s could not be read", xmlFilename.c_str());
        return false;
    }
    return parseXMLData(bytes.data(), bytes.size());
}

bool CCTMXMapInfo::parseXMLString(const std::string& xmlString) {
    return parseXMLData(reinterpret_cast<const uint8_t*>(xmlString.data()), xmlString.size());
}

// Builds a fresh expat parser on each call, so a nested tileset parse runs on its own parser while
// the outer one waits inside a handler. Parameter entities are never parsed and entity
// declarations abort the parse, so no entity can expand the input.
bool CCTMXMapInfo::parseXMLData(const uint8_t* bytes, size_t length) {
    if (length > kTMXMaxFileBytes) {
        systemLog("CCTMXMapInfo: a map description of %zu bytes is larger than %zu", length, kTMXMaxFileBytes);
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return false;
    XML_SetUserData(parser, this);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(parser, &startElement, &endElement);
    XML_SetCharacterDataHandler(parser, &characters);
    XML_SetEntityDeclHandler(parser, &refuseEntityDeclaration);
    // Handlers then receive the parser itself rather than the user data, and infoOf reads the map
    // info back from it.
    XML_UseParserAsHandlerArg(parser);
    // Is 1 while the map parses and 2 inside a tileset file it names; startTileset refuses sources
    // at depth 2.
    ++fileDepth_;
    const bool parsed =
        XML_Parse(parser, reinterpret_cast<const char*>(bytes), static_cast<int>(length), XML_TRUE) == XML_STATUS_OK;
    --fileDepth_;
    if (!parsed) {
        const XML_Error error = XML_GetErrorCode(parser);
        systemLog("CCTMXMapInfo: the map description stops at line %lu: %s",
                  static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                  error == XML_ERROR_ABORTED ? "entity declarations are not accepted" : XML_ErrorString(error));
    }
    XML_ParserFree(parser);
    return parsed;
}

// Accepts only names isContainedRelativeName allows, joined to the map file's folder, or to
// resourcePath when parsing a string. Anything else returns empty with a log line, and callers
// treat empty as ignored.
std::string CCTMXMapInfo::resolvedPath(const char* relative) const {
    if (!relative || !isContainedRelativeName(relative)) {
        systemLog("CCTMXMapInfo: the file name \"%s\" is not a file beside the map; ignored",
                  relative ? relative : "");
        return "";
    }
    const std::string folder = filename_.empty() ? resources_ : deletingLastPathComponent(filename_);
    return appendingPathComponent(folder, relative);
}

// Counts tilesets, layers, tiles, object groups, objects and properties against one budget. The
// first refusal logs once and sets recordsExhausted_, after which parserDidStartElement ignores
// every element.
bool CCTMXMapInfo::admitRecord() {
    if (records_ < kTMXMaxRecords) {
        ++records_;
        return true;
    }
    if (!recordsExhausted_) {
        systemLog("CCTMXMapInfo: the map makes more than %zu records; the rest is ignored", kTMXMaxRecords);
        recordsExhausted_ = true;
    }
    return false;
}

// Dispatches by element name. Elements that depend on an enclosing record (tileoffset, tile,
// image, polygon, polyline, property) attach to the last one created and are dropped when there is
// none. Unknown elements are ignored.
void CCTMXMapInfo::parserDidStartElement(const std::string& elementName, const char* const* attributes) {
    if (recordsExhausted_) return;
    if (elementName == "map") {
        startMap(attributes);
    } else if (elementName == "tileset") {
        startTileset(attributes);
    } else if (elementName == "tileoffset") {
        if (tilesets_.empty()) return;
        tilesets_.back()->setTileOffset(
            {tmxFloatValue(stringAttribute(attributes, "x")), tmxFloatValue(stringAttribute(attributes, "y"))});
    } else if (elementName == "tile") {
        if (tilesets_.empty() || !admitRecord()) return;
        // A tile's id is local to its tileset, so its GID is firstgid plus id: firstgid 1 and id 4
        // give GID 5. A later tile element with the same GID replaces the earlier properties.
        parentGID_ = tilesets_.back()->firstGid() + static_cast<uint32_t>(intAttribute(attributes, "id"));
        tileProperties_[parentGID_] = PlistDictionary{};
        parentElement_ = TMXPropertyTile;
    } else if (elementName == "layer") {
        startLayer(attributes);
    } else if (elementName == "image") {
        const char* source = attribute(attributes, "source");
        if (tilesets_.empty() || !source) return;
        const std::string path = resolvedPath(source);
        if (!path.empty()) tilesets_.back()->setSourceImage(path);
    } else if (elementName == "data") {
        startData(attributes);
    } else if (elementName == "objectgroup") {
        startObjectGroup(attributes);
    } else if (elementName == "object") {
        startObject(attributes);
    } else if (elementName == "property") {
        startProperty(attributes);
    } else if (elementName == "polygon" || elementName == "polyline") {
        const char* points = attribute(attributes, "points");
        if (!points || objectGroups_.empty() || objectGroups_.back()->objects().empty()) return;
        // Stores the points text unparsed on the last object of the last group.
        objectGroups_.back()->objects().back().set(elementName == "polygon" ? "polygonPoints" : "polylinePoints",
                                                   points);
    }
}

// An unrecognised orientation leaves orientation_ as it was, and out-of-range sides read as 0.
void CCTMXMapInfo::startMap(const char* const* attributes) {
    const std::string orientation = stringAttribute(attributes, "orientation");
    if (orientation == "orthogonal") {
        orientation_ = CCTMXOrientationOrtho;
    } else if (orientation == "hexagonal") {
        orientation_ = CCTMXOrientationHex;
    } else if (orientation == "isometric") {
        orientation_ = CCTMXOrientationIso;
    }
    mapSize_ = {static_cast<double>(sideAttribute(attributes, "width", "map")),
                static_cast<double>(sideAttribute(attributes, "height", "map"))};
    tileSize_ = {static_cast<double>(sideAttribute(attributes, "tilewidth", "map")),
                 static_cast<double>(sideAttribute(attributes, "tileheight", "map"))};
    parentElement_ = TMXPropertyMap;
}

void CCTMXMapInfo::startTileset(const char* const* attributes) {
    if (const char* source = attribute(attributes, "source")) {
        // A tileset file names no further files: one level, so files cannot chain or loop.
        if (fileDepth_ > 1) {
            systemLog("CCTMXMapInfo: the tileset file %s inside a tileset file is ignored", source);
            return;
        }
        const std::string path = resolvedPath(source);
        if (path.empty()) return;
        // Is set before the nested parse, so the tileset element inside that file picks it up when
        // it is created.
        currentFirstGID_ = static_cast<uint32_t>(intAttribute(attributes, "firstgid"));
        parseXMLFile(path);
        return;
    }
    if (!admitRecord()) return;
    Ref<CCTMXTilesetInfo> tileset = newObject<CCTMXTilesetInfo>();
    tileset->setName(stringAttribute(attributes, "name"));
    // A parked firstgid is used once and cleared, so the next inline tileset reads its own
    // attribute. A referring firstgid of 0 is treated like none.
    if (currentFirstGID_ != 0) {
        tileset->setFirstGid(currentFirstGID_);
        currentFirstGID_ = 0;
    } else {
        tileset->setFirstGid(static_cast<uint32_t>(intAttribute(attributes, "firstgid")));
    }
    tileset->setSpacing(static_cast<uint32_t>(sideAttribute(attributes, "spacing", "tileset")));
    tileset->setMargin(static_cast<uint32_t>(sideAttribute(attributes, "margin", "tileset")));
    tileset->setTileSize({static_cast<double>(sideAttribute(attributes, "tilewidth", "tileset")),
                          static_cast<double>(sideAttribute(attributes, "tileheight", "tileset"))});
    tileset->setTileOffset({0, 0});
    tilesets_.push_back(tileset);
}

void CCTMXMapInfo::startLayer(const char* const* attributes) {
    if (!admitRecord()) return;
    Ref<CCTMXLayerInfo> layer = newObject<CCTMXLayerInfo>();
    layer->setName(stringAttribute(attributes, "name"));
    layer->setLayerSize({static_cast<double>(sideAttribute(attributes, "width", "layer")),
                         static_cast<double>(sideAttribute(attributes, "height", "layer"))});
    const char* visible = attribute(attributes, "visible");
    // The layer is visible unless the attribute is exactly "0".
    layer->setVisible(!visible || std::strcmp(visible, "0") != 0);
    // A missing opacity is full, 255; "0.5" gives 127.5, which truncates to 127.
    const char* opacity = attribute(attributes, "opacity");
    // The low 8 bits of the truncated value, as the format's writers expect.
    layer->setOpacity(opacity ? static_cast<uint8_t>(truncatedWhole(tmxFloatValue(opacity) * 255)) : 255);
    // The offset stays in tiles; CCTMXLayer converts it to pixels.
    layer->setOffset({static_cast<double>(intAttribute(attributes, "x")),
                      static_cast<double>(intAttribute(attributes, "y"))});
    layers_.push_back(layer);
    parentElement_ = TMXPropertyLayer;
}

// Only base64 data is collected; any other encoding leaves the layer without cells. For a 100×100
// layer of 40000 bytes, the limit is 2 × 53336 + 4096 = 110768 characters.
void CCTMXMapInfo::startData(const char* const* attributes) {
    if (layers_.empty() || stringAttribute(attributes, "encoding") != "base64") return;
    layerAttribs_ |= TMXLayerAttribBase64;
    storingCharacters_ = true;
    const std::string compression = stringAttribute(attributes, "compression");
    if (compression == "gzip") {
        layerAttribs_ |= TMXLayerAttribGzip;
    } else if (compression == "zlib") {
        layerAttribs_ |= TMXLayerAttribZlib;
    }
    // Room for the layer's cells in base64 twice over: line breaks, indentation
    // and compressed data that came out larger than the cells.
    const CGSize size = layers_.back()->layerSize();
    const uint64_t cells = std::min<uint64_t>(static_cast<uint64_t>(size.width * size.height), kTMXMaxLayerCells);
    textLimit_ = 2 * base64Length(cells * 4) + 4096;
}

void CCTMXMapInfo::startObjectGroup(const char* const* attributes) {
    if (!admitRecord()) return;
    Ref<CCTMXObjectGroup> group = newObject<CCTMXObjectGroup>();
    group->setGroupName(stringAttribute(attributes, "name"));
    // Group offsets are given in tiles and stored in pixels: x 2 with 32-pixel tiles gives 64.
    group->setPositionOffset({intAttribute(attributes, "x") * tileSize_.width,
                              intAttribute(attributes, "y") * tileSize_.height});
    objectGroups_.push_back(group);
    parentElement_ = TMXPropertyObjectGroup;
}

// An object is a dictionary of string attributes plus x and y, each shifted by the group's offset.
// On a 10-row map of 32-pixel tiles, an object at y 40 and 16 high gets y 320 - 40 - 16 = 264.
void CCTMXMapInfo::startObject(const char* const* attributes) {
    if (objectGroups_.empty() || !admitRecord()) return;
    CCTMXObjectGroup& group = *objectGroups_.back();
    PlistDictionary object;
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        if (const char* value = attribute(attributes, key)) object.set(key, value);
    }
    const CGPoint offset = group.positionOffset();
    if (const char* x = attribute(attributes, "x")) object.set("x", truncatedWhole(tmxIntValue(x) + offset.x));
    if (const char* y = attribute(attributes, "y")) {
        // Objects are given from the top edge; the map counts y upward from its bottom.
        const int64_t top = truncatedWhole(tmxIntValue(y) + offset.y);
        object.set("y", truncatedWhole(mapSize_.height * tileSize_.height - static_cast<double>(top) -
                                       intAttribute(attributes, "height")));
    }
    group.objects().push_back(std::move(object));
    parentElement_ = TMXPropertyObject;
}

// The owner is chosen by the last map, layer, object group, object or tile element opened. End
// tags of map, layer, objectgroup and object reset the choice, so a property after them lands
// nowhere.
PlistDictionary* CCTMXMapInfo::propertyOwner() {
    switch (parentElement_) {
        case TMXPropertyMap:
            return &properties_;
        case TMXPropertyLayer:
            return layers_.empty() ? nullptr : &layers_.back()->properties();
        case TMXPropertyObjectGroup:
            return objectGroups_.empty() ? nullptr : &objectGroups_.back()->properties();
        case TMXPropertyObject:
            if (objectGroups_.empty() || objectGroups_.back()->objects().empty()) return nullptr;
            return &objectGroups_.back()->objects().back();
        case TMXPropertyTile: {
            const auto found = tileProperties_.find(parentGID_);
            return found == tileProperties_.end() ? nullptr : &found->second;
        }
        default:
            return nullptr;
    }
}

void CCTMXMapInfo::startProperty(const char* const* attributes) {
    const char* name = attribute(attributes, "name");
    const char* value = attribute(attributes, "value");
    PlistDictionary* owner = propertyOwner();
    // Properties missing a name, value or owner are dropped before they count against the record
    // budget.
    if (!name || !value || !owner || !admitRecord()) return;
    owner->set(name, value);
}

// Text can arrive in several pieces per element. Once the total would pass textLimit_, the
// collected text is dropped, and textRefused_ tells endData to discard the layer.
void CCTMXMapInfo::parserFoundCharacters(const char* text, size_t length) {
    if (!storingCharacters_) return;
    if (currentString_.size() + length > textLimit_) {
        systemLog("CCTMXMapInfo: layer data is longer than %zu characters; the layer keeps no cells", textLimit_);
        storingCharacters_ = false;
        textRefused_ = true;
        currentString_.clear();
        return;
    }
    currentString_.append(text, length);
}

void CCTMXMapInfo::parserDidEndElement(const std::string& elementName) {
    if (elementName == "data") {
        if (layerAttribs_ & TMXLayerAttribBase64) endData();
    } else if (elementName == "map" || elementName == "layer" || elementName == "objectgroup" ||
               elementName == "object") {
        parentElement_ = TMXPropertyNone;
    }
}

// Checks the cell counts before decoding: the layer needs at least one cell and no more than
// kTMXMaxLayerCells, and the map total must stay within kTMXMaxMapCells. mapCells_ grows only
// after decoding succeeds.
void CCTMXMapInfo::endData() {
    storingCharacters_ = false;
    const bool refused = textRefused_;
    textRefused_ = false;
    // Emptied at every end, so a layer that fails leaves nothing for the next one.
    std::string text;
    text.swap(currentString_);
    if (refused || layers_.empty()) return;
    CCTMXLayerInfo& layer = *layers_.back();
    const CGSize size = layer.layerSize();
    // Both sides come from sideAttribute as non-negative 32-bit values, so their 64-bit product
    // cannot wrap.
    const auto cells = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    if (cells == 0 || cells > kTMXMaxLayerCells || mapCells_ + cells > kTMXMaxMapCells) {
        systemLog("CCTMXMapInfo: layer %s of %llu cells is empty or past the limits (%llu a layer, %llu a map)",
                  layer.name().c_str(), static_cast<unsigned long long>(cells),
                  static_cast<unsigned long long>(kTMXMaxLayerCells), static_cast<unsigned long long>(kTMXMaxMapCells));
        return;
    }
    uint32_t* tiles = decodedCells(layer, text, cells);
    if (!tiles) return;
    mapCells_ += cells;
    layer.setTiles(tiles);
}

// Returns a new uint32_t[] of exactly cells entries, which setTiles takes over. Returns null, with
// a log line, when the text is not base64, does not inflate within the cell size, or does not hold
// 4 bytes a cell: a 3×2 layer needs exactly 24 bytes.
uint32_t* CCTMXMapInfo::decodedCells(const CCTMXLayerInfo& layer, const std::string& text, uint64_t cells) {
    std::vector<uint8_t> bytes;
    if (base64Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), bytes) == 0) {
        systemLog("CCTMXMapInfo: the data of layer %s is not base64", layer.name().c_str());
        return nullptr;
    }
    const size_t expected = static_cast<size_t>(cells * 4);
    if (layerAttribs_ & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        std::vector<uint8_t> inflated;
        // The expected size serves as both hint and cap, so compressed data cannot inflate past
        // the cells it should hold.
        if (inflateMemoryWithHint(bytes.data(), bytes.size(), inflated, expected, expected) == 0) {
            systemLog("CCTMXMapInfo: the data of layer %s does not inflate to at most %zu bytes",
                      layer.name().c_str(), expected);
            return nullptr;
        }
        bytes.swap(inflated);
    }
    if (bytes.size() != expected) {
        systemLog("CCTMXMapInfo: layer %s holds %zu bytes of data where its cells take %zu", layer.name().c_str(),
                  bytes.size(), expected);
        return nullptr;
    }
    auto* tiles = new uint32_t[cells];
    ByteReader gids(bytes);  // one little-endian global tile id a cell
    for (size_t i = 0; i < cells; ++i) tiles[i] = gids.uint32LE();
    return tiles;
}
