/*
 * Tests the TMX map reader. Small string helpers build map text, which goes through
 * CCTMXMapInfo::formatWithXML or formatWithTMXFile, and the tests check the resulting map,
 * tileset, layer and object-group records field by field. Layer cells are written as little-endian
 * 32-bit words and base64-encoded with plistBase64Encode, optionally after zlib or gzip deflation,
 * so the same six cells can be compared after each kind of decoding. Failure cases use LogCapture
 * to check the logged reason and expect the reader to still return a map info, with the bad
 * layer's tiles left null. The last tests check tileset tile rects and the attribute number
 * parsers on their own.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nodes/CCTMXMapInfo.h"
#include "engine/nodes/TMXAttributeNumbers.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PlistBase64.h"
#include "tests/support/LogCapture.h"

namespace {

// Writes each cell low byte first, four bytes per cell; for example 0x80000003 becomes 03 00 00
// 80, the order the reader has to decode for cellsOf to match kCells.
std::vector<uint8_t> cellBytes(const std::vector<uint32_t>& cells) {
    std::vector<uint8_t> bytes;
    for (uint32_t cell : cells) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(cell >> shift));
    }
    return bytes;
}

// zlib or (with gzip set) gzip framing around the bytes.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& bytes, bool gzip) {
    // Zero-initialised so zalloc, zfree and opaque are null and zlib falls back to its default
    // allocator.
    z_stream stream{};
    // Window bits 15 give a zlib header, while 31 (15 plus 16) asks zlib for a gzip header and
    // trailer instead. EXPECT is used rather than ASSERT because gtest's ASSERT only works in
    // functions returning void.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case output size for this input, so a single Z_FINISH call can
    // finish the stream; the 32 extra bytes are slack.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<uint8_t*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Trims the buffer to the bytes deflate actually wrote.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An empty compression leaves the attribute out. The text is wrapped in a newline and spaces, so
// the reader has to strip surrounding whitespace before it decodes base64.
std::string layerXml(const std::string& name, int width, int height, const std::string& compression,
                     const std::string& text) {
    const std::string compressionAttribute = compression.empty() ? "" : " compression=\"" + compression + "\"";
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"><data encoding=\"base64\"" + compressionAttribute + ">\n   " + text + "\n  </data></layer>";
}

// Every map built here is isometric, 10 by 10 tiles of 32 points, so it is 320 points high; object
// y coordinates below are flipped against that height.
std::string mapXml(const std::string& body) {
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"isometric\" width=\"10\" height=\"10\" "
           "tilewidth=\"32\" tileheight=\"32\">" +
           body + "</map>";
}

// Answers no cells when the layer kept no tiles, otherwise width times height cells, e.g. 6 for a
// 3 by 2 layer.
std::vector<uint32_t> cellsOf(const CCTMXLayerInfo& layer) {
    if (!layer.tiles()) return {};
    const auto count = static_cast<size_t>(layer.layerSize().width * layer.layerSize().height);
    return {layer.tiles(), layer.tiles() + count};
}

// Binary mode writes the text byte for byte.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Six cells fill a 3 by 2 layer. Two of them carry high bits, and the reader must keep those bits
// in the stored cells because results are compared against this list as it stands.
const std::vector<uint32_t> kCells = {1, 2, 0x80000003u, 0, 5, 0x20000006u};

}  // namespace

// The same cells are encoded three ways so the plain, zlib and gzip layers can be checked for
// identical results.
TEST(TMXMapInfoTest, ReadsMapTilesetsLayersObjectsAndProperties) {
    const std::string plain = plistBase64Encode(cellBytes(kCells));
    const std::string zlib = plistBase64Encode(deflated(cellBytes(kCells), false));
    const std::string gzip = plistBase64Encode(deflated(cellBytes(kCells), true));
    const std::string xml = mapXml(
        "<tileset name=\"ground\" firstgid=\"1\" tilewidth=\"32\" tileheight=\"16\" spacing=\"2\" margin=\"1\">"
        "<tileoffset x=\"8\" y=\"-4\"/><image source=\"ground.png\"/>"
        "<tile id=\"3\"><properties><property name=\"kind\" value=\"water\"/></properties></tile></tileset>"
        "<property name=\"after tileset\" value=\"goes to the tile\"/>"
        "<properties><property name=\"title\" value=\"test\"/></properties>" +
        layerXml("plain", 3, 2, "", plain) +
        "<layer name=\"hidden\" width=\"1\" height=\"1\" visible=\"0\" opacity=\"0.5\" x=\"2\" y=\"3\">"
        "<properties><property name=\"cc_vertexz\" value=\"-3\"/><property name=\"no value\"/></properties></layer>"
        "<layer name=\"shown\" width=\"1\" height=\"1\" visible=\"false\"/>" +
        layerXml("zlib", 3, 2, "zlib", zlib) + layerXml("gzip", 3, 2, "gzip", gzip) +
        "<objectgroup name=\"things\" x=\"1\" y=\"0\"><properties><property name=\"g\" value=\"1\"/></properties>"
        "<object name=\"box\" type=\"crate\" x=\"4\" y=\"32\" width=\"8\" height=\"16\">"
        "<properties><property name=\"weight\" value=\"3\"/></properties></object>"
        "<object name=\"line\" x=\"0\" y=\"0\"><polyline points=\"0,0 5,5\"/></object>"
        "<object><polygon points=\"0,0 1,1 2,0\"/></object></objectgroup>");

    // The second argument is the folder against which relative sources such as the tileset image
    // are resolved.
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(xml, "maps");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->orientation(), CCTMXOrientationIso);
    EXPECT_EQ(info->mapSize(), (CGSize{10, 10}));
    EXPECT_EQ(info->tileSize(), (CGSize{32, 32}));

    ASSERT_EQ(info->tilesets().size(), 1u);
    const CCTMXTilesetInfo& tileset = *info->tilesets()[0];
    EXPECT_EQ(tileset.name(), "ground");
    EXPECT_EQ(tileset.firstGid(), 1u);
    EXPECT_EQ(tileset.tileSize(), (CGSize{32, 16}));
    EXPECT_EQ(tileset.spacing(), 2u);
    EXPECT_EQ(tileset.margin(), 1u);
    EXPECT_EQ(tileset.tileOffset(), (CGPoint{8, -4}));
    // The anchor is the tile offset divided by the tileset's tile size: 8 / 32 = 0.25 and -4 / 16
    // = -0.25.
    EXPECT_EQ(tileset.tileAnchorPoint(), (CGPoint{0.25, -0.25}));
    EXPECT_EQ(tileset.sourceImage(), "maps/ground.png");

    // The end of a tile leaves it the owner of following properties.
    ASSERT_EQ(info->tileProperties().count(4u), 1u);
    // Tile id 3 in a tileset whose first GID is 1 is stored under GID 4.
    EXPECT_EQ(info->tileProperties().at(4).stringFor("kind"), "water");
    // The loose property after the tileset lands on that same tile.
    EXPECT_EQ(info->tileProperties().at(4).stringFor("after tileset"), "goes to the tile");
    // Even the properties element after the tileset does not reach the map, which ends up with
    // none.
    EXPECT_EQ(info->properties().size(), 0u);

    ASSERT_EQ(info->layers().size(), 5u);
    // Layers 0, 3 and 4 are the plain, zlib and gzip ones, and all three must decode to kCells.
    for (size_t i : {0u, 3u, 4u}) EXPECT_EQ(cellsOf(*info->layers()[i]), kCells) << info->layers()[i]->name();
    const CCTMXLayerInfo& plainLayer = *info->layers()[0];
    EXPECT_TRUE(plainLayer.visible());
    EXPECT_EQ(plainLayer.opacity(), 255);
    EXPECT_TRUE(plainLayer.ownTiles());
    // Reading the cells leaves minGID and maxGID at 100000 and 0, so the reader does not work them
    // out from the cells.
    EXPECT_EQ(plainLayer.minGID(), 100000u);
    EXPECT_EQ(plainLayer.maxGID(), 0u);
    const CCTMXLayerInfo& hidden = *info->layers()[1];
    EXPECT_FALSE(hidden.visible());
    // Opacity 0.5 times 255 is 127.5, kept as 127.
    EXPECT_EQ(hidden.opacity(), 127);
    EXPECT_EQ(hidden.offset(), (CGPoint{2, 3}));
    EXPECT_EQ(hidden.properties().stringFor("cc_vertexz"), "-3");
    // Only cc_vertexz is stored; the property without a value is dropped.
    EXPECT_EQ(hidden.properties().size(), 1u);
    EXPECT_EQ(hidden.tiles(), nullptr);
    // visible="false" leaves the layer visible, while visible="0" above hides it.
    EXPECT_TRUE(info->layers()[2]->visible());

    ASSERT_EQ(info->objectGroups().size(), 1u);
    const CCTMXObjectGroup& group = *info->objectGroups()[0];
    EXPECT_EQ(group.groupName(), "things");
    // The group's x of 1 is in tiles and becomes 1 x 32 = 32 points.
    EXPECT_EQ(group.positionOffset(), (CGPoint{32, 0}));
    ASSERT_NE(group.propertyNamed("g"), nullptr);
    EXPECT_EQ(group.propertyNamed("g")->asString(), "1");
    EXPECT_EQ(group.propertyNamed("none"), nullptr);
    ASSERT_EQ(group.objects().size(), 3u);
    const PlistDictionary* box = group.objectNamed("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->stringFor("type"), "crate");
    EXPECT_EQ(box->stringFor("width"), "8");
    // Object x 4 plus the group offset of 32 gives 36.
    EXPECT_EQ(box->intFor("x"), 36);
    // y is flipped against the map height: 320 minus y 32 minus height 16 gives 272.
    EXPECT_EQ(box->intFor("y"), 320 - 32 - 16);
    EXPECT_EQ(box->stringFor("weight"), "3");
    EXPECT_EQ(group.objectNamed("line")->stringFor("polylinePoints"), "0,0 5,5");
    // An object with y 0 and no height flips to the full 320.
    EXPECT_EQ(group.objectNamed("line")->intFor("y"), 320);
    // The unnamed polygon object is reached by index, since it has no name to look up.
    EXPECT_EQ(group.objects()[2].stringFor("polygonPoints"), "0,0 1,1 2,0");
    EXPECT_EQ(group.objectNamed("missing"), nullptr);
}

// With no tile element open, a loose property after the tileset goes to the map instead of to a
// tile.
TEST(TMXMapInfoTest, PropertyAfterTilesetWithoutTilesGoesToTheMap) {
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(
        mapXml("<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/><property name=\"a\" value=\"b\"/>"), "");
    EXPECT_EQ(info->properties().stringFor("a"), "b");
}

TEST(TMXMapInfoTest, DataWithoutEncodingKeepsNoCellsAndItsTilesReplaceTheFirstTileProperties) {
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(
        mapXml("<tileset firstgid=\"7\" tilewidth=\"8\" tileheight=\"8\"><tile id=\"0\">"
               "<properties><property name=\"old\" value=\"1\"/></properties></tile></tileset>"
               "<layer name=\"l\" width=\"2\" height=\"1\"><data><tile gid=\"1\"/><tile gid=\"2\"/></data>"
               "<property name=\"p\" value=\"v\"/></layer>"),
        "");
    ASSERT_EQ(info->layers().size(), 1u);
    // Without an encoding attribute the data is not decoded, so the layer keeps no cells.
    EXPECT_EQ(info->layers()[0]->tiles(), nullptr);
    ASSERT_EQ(info->tileProperties().count(7u), 1u);
    // The earlier "old" property is gone: GID 7 now holds only the layer's property p.
    EXPECT_EQ(info->tileProperties().at(7).size(), 1u);
    EXPECT_EQ(info->tileProperties().at(7).stringFor("p"), "v");
}

TEST(TMXMapInfoTest, CompressionFlagStaysSetForLaterLayers) {
    const std::string zlib = plistBase64Encode(deflated(cellBytes(kCells), false));
    const std::string plain = plistBase64Encode(cellBytes(kCells));
    CCTMXMapInfo* info =
        CCTMXMapInfo::formatWithXML(mapXml(layerXml("a", 3, 2, "zlib", zlib) + layerXml("b", 3, 2, "", plain)), "");
    ASSERT_EQ(info->layers().size(), 2u);
    EXPECT_EQ(cellsOf(*info->layers()[0]), kCells);
    // The compression set by layer a is still in force for b, so b's plain bytes are taken as zlib
    // data, fail to inflate and leave no tiles.
    EXPECT_EQ(info->layers()[1]->tiles(), nullptr);
}

TEST(TMXMapInfoTest, FailedLayerLeavesNoTextForTheNext) {
    const std::string plain = plistBase64Encode(cellBytes(kCells));
    LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(
        mapXml(layerXml("short", 3, 2, "", plistBase64Encode(cellBytes({1, 2}))) + layerXml("good", 3, 2, "", plain)),
        "");
    ASSERT_EQ(info->layers().size(), 2u);
    EXPECT_EQ(info->layers()[0]->tiles(), nullptr);
    // Two cells are 8 bytes, while a 3 by 2 layer needs 6 x 4 = 24.
    EXPECT_TRUE(log.contains("layer short holds 8 bytes of data where its cells take 24"));
    // The next layer decodes in full, so nothing from the failed layer carries over into it.
    EXPECT_EQ(cellsOf(*info->layers()[1]), kCells);
}

TEST(TMXMapInfoTest, RefusesHostileLayerData) {
    const std::string plain = plistBase64Encode(cellBytes(kCells));
    struct Case {
        const char* what;
        std::string layer;
        const char* logged;
    };
    // Each case builds one bad layer, which must still be recorded, with null tiles and the
    // expected log text. A 2 by 2 layer needs 4 x 4 = 16 bytes: fewer than the 24 bytes of kCells
    // and far fewer than the 1 << 20 zero bytes that the deflated case inflates to. 65535 x 65535
    // cells are refused as a whole, although 65535 alone passes as a side, unlike 70000.
    const Case cases[] = {
        {"longer than the cells", layerXml("l", 2, 2, "", plain), "holds 24 bytes of data where its cells take 16"},
        {"not base64", layerXml("l", 3, 2, "", "!!!!"), "is not base64"},
        {"inflates past the cells",
         layerXml("l", 2, 2, "zlib", plistBase64Encode(deflated(std::vector<uint8_t>(1 << 20), false))),
         "does not inflate to at most 16 bytes"},
        {"not zlib", layerXml("l", 3, 2, "zlib", plain), "does not inflate"},
        {"no cells", layerXml("l", 0, 2, "", plain), "is empty or past the limits"},
        {"side out of range", layerXml("l", 70000, 2, "", plain), "layer width 70000 is out of range"},
        {"too many cells", layerXml("l", 65535, 65535, "", plain), "is empty or past the limits"},
        {"text past its bound", layerXml("l", 1, 1, "", std::string(10000, 'A')), "longer than 4112 characters"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(mapXml(c.layer), "");
        ASSERT_EQ(info->layers().size(), 1u) << c.what;
        EXPECT_EQ(info->layers()[0]->tiles(), nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST(TMXMapInfoTest, RefusesBrokenAndEntityLadenText) {
    const char* texts[] = {
        "not xml at all",
        "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<map width=\"&b;\"><layer name=\"x\"/></map>",
    };
    // Neither text yields any layer. One is not XML and the other declares entities that expand
    // one another; both end with a logged line position.
    for (const char* text : texts) {
        LogCapture log;
        CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(text, "");
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->layers().empty()) << text;
        EXPECT_TRUE(log.contains("the map description stops at line")) << text;
    }
}

TEST(TMXMapInfoTest, ExternalTilesetsAreReadOnceOneLevelDeepAndInsideTheMapFolder) {
    const std::string folder = documentsDirectory();
    // This tileset file states firstgid 1 and nests a reference to another file inside itself.
    writeFile(folder + "/outer.tsx",
              "<tileset name=\"outer\" firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\">"
              "<tileset source=\"map.tmx\" firstgid=\"50\"/><image source=\"sheet.png\"/></tileset>");
    writeFile(folder + "/map.tmx", mapXml("<tileset source=\"outer.tsx\" firstgid=\"5\"/>"
                                          "<tileset name=\"a\" firstgid=\"20\" tilewidth=\"8\" tileheight=\"8\"/>"
                                          "<tileset name=\"b\" firstgid=\"30\" tilewidth=\"8\" tileheight=\"8\"/>"
                                          "<tileset source=\"outer.tsx\" firstgid=\"40\"/>"
                                          "<tileset source=\"../escape.tsx\" firstgid=\"60\"/>"
                                          "<tileset source=\"missing.tsx\" firstgid=\"70\"/>"));
    LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(folder + "/map.tmx");
    // Of the six tileset elements only three are kept: outer.tsx at 5, a and b. The second use of
    // outer.tsx, the path leading out of the folder and the missing file are each refused with a
    // log line.
    ASSERT_EQ(info->tilesets().size(), 3u);
    EXPECT_EQ(info->tilesets()[0]->name(), "outer");
    // The referring element's firstgid of 5 replaces the 1 written inside outer.tsx.
    EXPECT_EQ(info->tilesets()[0]->firstGid(), 5u);
    // The image named inside outer.tsx is resolved in the map's folder.
    EXPECT_EQ(info->tilesets()[0]->sourceImage(), folder + "/sheet.png");
    EXPECT_EQ(info->tilesets()[1]->firstGid(), 20u);
    EXPECT_EQ(info->tilesets()[2]->firstGid(), 30u);
    EXPECT_TRUE(log.contains("the tileset file map.tmx inside a tileset file is ignored"));
    EXPECT_TRUE(log.contains("outer.tsx is named a second time"));
    EXPECT_TRUE(log.contains("\"../escape.tsx\" is not a file beside the map"));
    EXPECT_TRUE(log.contains("missing.tsx could not be read"));
}

TEST(TMXMapInfoTest, MissingFileGivesAnEmptyMapInfo) {
    LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(documentsDirectory() + "/none.tmx");
    // A missing file still gives an empty map info rather than null.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->layers().empty());
    EXPECT_TRUE(info->tilesets().empty());
    EXPECT_TRUE(log.contains("none.tmx could not be read"));
}

TEST(TMXMapInfoTest, OutOfRangeSizesAndOpacitiesAreBounded) {
    LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(
        "<map width=\"-5\" height=\"99999999999\" tilewidth=\"16\" tileheight=\"16\" orientation=\"diagonal\">"
        "<tileset firstgid=\"1\" spacing=\"-1\" tilewidth=\"0\" tileheight=\"8\">"
        "<tileoffset x=\"4\" y=\"4\"/></tileset>"
        "<layer opacity=\"1.5\"/><layer opacity=\"1e300\"/><layer opacity=\"-0.5\"/></map>",
        "");
    // An unknown orientation falls back to orthogonal.
    EXPECT_EQ(info->orientation(), CCTMXOrientationOrtho);
    // Width -5 and the height, clamped to INT32_MAX, are both refused, leaving a 0 by 0 map.
    EXPECT_EQ(info->mapSize(), (CGSize{0, 0}));
    EXPECT_TRUE(log.contains("map height 2147483647 is out of range"));
    ASSERT_EQ(info->tilesets().size(), 1u);
    // Negative spacing becomes 0.
    EXPECT_EQ(info->tilesets()[0]->spacing(), 0u);
    // With tile width 0 the x anchor stays 0 instead of dividing by zero; y is 4 / 8 = 0.5.
    EXPECT_EQ(info->tilesets()[0]->tileAnchorPoint(), (CGPoint{0, 0.5}));
    ASSERT_EQ(info->layers().size(), 3u);
    // 1.5 x 255 = 382.5 is not clamped; only its low byte, 126, is kept.
    EXPECT_EQ(info->layers()[0]->opacity(), 382 & 0xFF);
    // -0.5 x 255 = -127.5 truncates to -127, which wraps to 129 as a byte.
    EXPECT_EQ(info->layers()[2]->opacity(), static_cast<uint8_t>(-127));
}

TEST(TMXTilesetInfoTest, RectForGID) {
    struct Case {
        uint32_t gid;
        uint32_t firstGid, spacing, margin;
        double imageWidth;
        CGRect rect;
    };
    // Every case uses 32 by 32 tiles in an image 64 high. Flag bits are ignored, so GID 6 is tile
    // index 5; with 96 / 32 = 3 columns that is column 2, row 1, at 64, 32. With margin 1 and
    // spacing 2 in a 104 wide image, GID 5 lands at 1 + 34 = 35 on both axes. An image narrower
    // than a tile, or a margin of 20 in a 64 wide image, gives an empty rect.
    const Case cases[] = {
        {6 | kCCTMXTileHorizontalFlag, 1, 0, 0, 96, {{64, 32}, {32, 32}}},
        {1, 1, 0, 0, 96, {{0, 0}, {32, 32}}},
        {5, 1, 2, 1, 104, {{35, 35}, {32, 32}}},
        {5, 1, 0, 0, 31, {}},
        {5, 1, 0, 20, 64, {}},
    };
    for (const Case& c : cases) {
        Ref<CCTMXTilesetInfo> tileset = newObject<CCTMXTilesetInfo>();
        tileset->setFirstGid(c.firstGid);
        tileset->setSpacing(c.spacing);
        tileset->setMargin(c.margin);
        tileset->setTileSize({32, 32});
        tileset->setImageSize({c.imageWidth, 64});
        EXPECT_EQ(tileset->rectForGID(c.gid), c.rect) << c.gid << " in " << c.imageWidth;
    }
}

TEST(TMXAttributeNumbersTest, LeadingNumbers) {
    // Leading whitespace is skipped, and parsing stops at the first character that is not a digit.
    EXPECT_EQ(tmxIntValue("  42px"), 42);
    EXPECT_EQ(tmxIntValue("+7"), 7);
    // Fractions are cut toward zero.
    EXPECT_EQ(tmxIntValue("-12.9"), -12);
    EXPECT_EQ(tmxIntValue("abc"), 0);
    // Only one sign is accepted; a second one makes the value 0.
    EXPECT_EQ(tmxIntValue("+-5"), 0);
    // Values past the int32 range saturate at its ends.
    EXPECT_EQ(tmxIntValue("99999999999999999999"), INT32_MAX);
    EXPECT_EQ(tmxIntValue("-99999999999"), INT32_MIN);
    EXPECT_DOUBLE_EQ(tmxFloatValue(" 0.5x"), 0.5);
    EXPECT_DOUBLE_EQ(tmxFloatValue("1e3"), 1000);
    // NaN and infinities are read as 0, as is empty text.
    EXPECT_EQ(tmxFloatValue("nan"), 0);
    EXPECT_EQ(tmxFloatValue("inf"), 0);
    EXPECT_EQ(tmxFloatValue(""), 0);
}
