// Tile maps as nodes: layers built from a small map written by the test,
// tile positions per orientation, vertex z, flags, changing and removing
// cells with the atlas kept in cell order, and the map's lookups.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCTMXLayer.h"
#include "engine/nodes/CCTMXObjectGroup.h"
#include "engine/nodes/CCTMXTiledMap.h"
#include "engine/nodes/CCTMXTilesetInfo.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PlistBase64.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

// Describes one layer for layerXml. extra is pasted inside the layer's opening tag, e.g. "
// visible=\"0\"", so it has to start with a space.
struct LayerSpec {
    std::string name;
    int width;
    int height;
    std::vector<uint32_t> cells;
    std::string extra = {};
};

// Encodes the cells four bytes each, low byte first, as uncompressed base64, which the reader
// decodes when no compression attribute is given.
std::string layerXml(const LayerSpec& layer) {
    std::vector<uint8_t> bytes;
    for (uint32_t cell : layer.cells) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(cell >> shift));
    }
    return "<layer name=\"" + layer.name + "\" width=\"" + std::to_string(layer.width) + "\" height=\"" +
           std::to_string(layer.height) + "\"" + layer.extra + "><data encoding=\"base64\">" +
           plistBase64Encode(bytes) + "</data></layer>";
}

// Each test first writes tiles.png into the documents folder, and the maps built by mapOf name
// that file as their tileset image.
class TMXTiledMapTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Two 32 x 32 tiles side by side: red (GID 1) and green (GID 2).
        std::vector<uint8_t> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[(y * 64 + x) * 4];
                // Columns 0 to 31 are red and 32 to 63 green, so GID 1 is the left tile and GID 2
                // the right one.
                p[0] = x < 32 ? 255 : 0;
                p[1] = x < 32 ? 0 : 255;
                p[3] = 255;
            }
        }
        writePNGFile(documentsDirectory() + "/tiles.png", 64, 32, rgba.data());
    }

    // Builds a map with one tileset, first GID 1, over tiles.png, resolved in the documents
    // folder. extra goes after the map tag and before the tileset, where map properties and object
    // groups can be placed.
    static Ref<CCTMXTiledMap> mapOf(const std::string& orientation, int width, int height, int tileWidth,
                                    int tileHeight, const std::vector<LayerSpec>& layers,
                                    const std::string& extra = {}) {
        std::string xml = "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"" + orientation +
                          "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                          "\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
                          std::to_string(tileHeight) + "\">" + extra +
                          "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                          "<image source=\"tiles.png\" width=\"64\" height=\"32\"/></tileset>";
        for (const LayerSpec& layer : layers) xml += layerXml(layer);
        xml += "</map>";
        return Ref<CCTMXTiledMap>(CCTMXTiledMap::tiledMapWithXML(xml, documentsDirectory()));
    }

    static std::vector<uint32_t> filled(int count, uint32_t gid) { return std::vector<uint32_t>(count, gid); }
};

TEST_F(TMXTiledMapTest, OrthogonalLayerPlacesTilesFromTheTopRow) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 10, 10, 32, 32, {{"ground", 10, 10, filled(100, 1)}});
    ASSERT_TRUE(map);
    CCTMXLayer* layer = map->layerNamed("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->positionAt({0, 0}).x, 0);
    // Row 0 is the top row: y = (10 - 1 - 0) x 32 = 288, and the last row sits at 0.
    EXPECT_EQ(layer->positionAt({0, 0}).y, 288);
    EXPECT_EQ(layer->positionAt({9, 9}).x, 288);
    EXPECT_EQ(layer->positionAt({9, 9}).y, 0);
    EXPECT_EQ(layer->contentSize().width, 320);
    EXPECT_EQ(layer->contentSize().height, 320);
    EXPECT_EQ(map->contentSize().width, 320);
    // All 100 cells hold GID 1, so each of them gets a quad.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 100u);
    EXPECT_EQ(layer->tileGIDAt({3, 4}), 1u);
}

TEST_F(TMXTiledMapTest, IsometricAndHexagonalPositions) {
    Ref<CCTMXTiledMap> iso = mapOf("isometric", 4, 4, 64, 32, {{"iso", 4, 4, filled(16, 1)}});
    CCTMXLayer* isoLayer = iso->layerNamed("iso");
    // Cell (0,0) is the top of the diamond and (3,3) the bottom. Both share x 96, and y drops by
    // 32 for each diagonal step: 96 - 3 x 32 = 0.
    EXPECT_EQ(isoLayer->positionAt({0, 0}).x, 96);
    EXPECT_EQ(isoLayer->positionAt({0, 0}).y, 96);
    EXPECT_EQ(isoLayer->positionAt({3, 3}).x, 96);
    EXPECT_EQ(isoLayer->positionAt({3, 3}).y, 0);

    Ref<CCTMXTiledMap> hex = mapOf("hexagonal", 5, 5, 32, 32, {{"hex", 5, 5, filled(25, 1)}});
    CCTMXLayer* hexLayer = hex->layerNamed("hex");
    // Columns advance by three quarters of the tile width, 24 points, and odd columns sit half a
    // tile (16 points) lower than even ones: 112 against 128.
    EXPECT_EQ(hexLayer->positionAt({1, 0}).x, 24);
    EXPECT_EQ(hexLayer->positionAt({1, 0}).y, 112);
    EXPECT_EQ(hexLayer->positionAt({2, 0}).x, 48);
    EXPECT_EQ(hexLayer->positionAt({2, 0}).y, 128);
}

TEST_F(TMXTiledMapTest, VertexZFromTheLayerProperty) {
    LayerSpec autoLayer{"auto", 10, 10, filled(100, 1)};
    LayerSpec fixedLayer{"fixed", 10, 10, filled(100, 1)};
    // The properties element goes inside the layer, before its data.
    std::string autoXml = layerXml(autoLayer);
    // Splices the properties element in before the data element, inside the layer.
    autoXml.insert(autoXml.find("<data"), "<properties><property name=\"cc_vertexz\" value=\"automatic\"/></properties>");
    std::string fixedXml = layerXml(fixedLayer);
    fixedXml.insert(fixedXml.find("<data"), "<properties><property name=\"cc_vertexz\" value=\"-3\"/></properties>");
    const std::string xml =
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"10\" height=\"10\" tilewidth=\"32\" "
        "tileheight=\"32\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"tiles.png\" width=\"64\" height=\"32\"/></tileset>" +
        autoXml + fixedXml + "</map>";
    Ref<CCTMXTiledMap> map(CCTMXTiledMap::tiledMapWithXML(xml, documentsDirectory()));
    ASSERT_TRUE(map);
    CCTMXLayer* autoZ = map->layerNamed("auto");
    EXPECT_TRUE(autoZ->useAutomaticVertexZ());
    // In column 4, row 0 gives -10 and row 9 gives -1, i.e. -(10 - row).
    EXPECT_EQ(autoZ->vertexZForPos({4, 0}), -10);
    EXPECT_EQ(autoZ->vertexZForPos({4, 9}), -1);
    // The sprite made for the cell carries the same z.
    EXPECT_EQ(autoZ->tileAt({4, 0})->vertexZ(), -10);
    CCTMXLayer* fixedZ = map->layerNamed("fixed");
    EXPECT_FALSE(fixedZ->useAutomaticVertexZ());
    // A numeric value fixes one z for every cell: -3.
    EXPECT_EQ(fixedZ->vertexZForPos({0, 0}), -3);
    EXPECT_EQ(fixedZ->tileAt({7, 7})->vertexZ(), -3);
}

TEST_F(TMXTiledMapTest, TileSpritesCarryTheCellFlags) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 2, 1, 32, 32,
                                   {{"flags", 2, 1, {1u | kCCTMXTileDiagonalFlag, 2u | kCCTMXTileHorizontalFlag}}});
    CCTMXLayer* layer = map->layerNamed("flags");
    CCSprite* diagonal = layer->tileAt({0, 0});
    ASSERT_NE(diagonal, nullptr);
    // The diagonal flag alone turns into a 270 degree rotation together with a horizontal flip.
    EXPECT_EQ(diagonal->rotation(), 270);
    EXPECT_TRUE(diagonal->flipX());
    EXPECT_FALSE(diagonal->flipY());
    // The anchor moves to the centre and the position by half a tile, 16 points, so the sprite
    // turns about its centre yet still covers its cell.
    EXPECT_EQ(diagonal->anchorPoint().x, 0.5);
    EXPECT_EQ(diagonal->anchorPoint().y, 0.5);
    EXPECT_EQ(diagonal->position().x, 16);
    EXPECT_EQ(diagonal->position().y, 16);
    CCSprite* flipped = layer->tileAt({1, 0});
    EXPECT_TRUE(flipped->flipX());
    EXPECT_EQ(flipped->rotation(), 0);
    uint32_t flags = 0;
    // The GID comes back without flag bits, which are written to flags instead.
    EXPECT_EQ(layer->tileGIDAt({1, 0}, &flags), 2u);
    EXPECT_EQ(flags, static_cast<uint32_t>(kCCTMXTileHorizontalFlag));
    // Asking again returns the same sprite rather than a new one.
    EXPECT_EQ(layer->tileAt({1, 0}), flipped);
}

TEST_F(TMXTiledMapTest, ChangingCellsKeepsTheAtlasInCellOrder) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 3, 1, 32, 32, {{"row", 3, 1, {1, 0, 2}}});
    CCTMXLayer* layer = map->layerNamed("row");
    CCSprite* right = layer->tileAt({2, 0});
    ASSERT_NE(right, nullptr);
    // The atlas holds only non-empty cells, in cell order, so after the empty middle cell the
    // third cell is quad 1.
    EXPECT_EQ(right->atlasIndex(), 1u);

    layer->setTileGID(2, {1, 0});
    // Filling the empty middle cell inserts its quad between the other two and moves the right
    // sprite to index 2.
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 3u);
    EXPECT_EQ(right->atlasIndex(), 2u);
    EXPECT_EQ(layer->tileGIDAt({1, 0}), 2u);

    const ccV3F_C4B_T2F_Quad before = layer->textureAtlas()->quads()[0];
    layer->setTileGID(1, {0, 0});
    // Setting a cell to the GID it already holds leaves its quad unchanged byte for byte.
    EXPECT_EQ(std::memcmp(&before, &layer->textureAtlas()->quads()[0], sizeof before), 0);

    layer->setTileGID(1, {2, 0});
    // A cell that has a sprite gets the new GID's rect: GID 1 is the left tile, at x 0.
    EXPECT_EQ(right->textureRect().origin.x, 0);
    EXPECT_EQ(layer->tileGIDAt({2, 0}), 1u);

    layer->setTileGID(0, {1, 0});
    EXPECT_EQ(layer->tileGIDAt({1, 0}), 0u);
    // Setting GID 0 empties the cell, removing its quad and moving later quads down by one.
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 2u);
    EXPECT_EQ(right->atlasIndex(), 1u);

    layer->removeTileAt({2, 0});
    // Only the right cell ever had a sprite asked for, so removing it leaves the layer with no
    // children.
    EXPECT_EQ(layer->children()->count(), 0u);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 1u);
}

TEST_F(TMXTiledMapTest, LayerDrawsItsCellsAndChangedCells) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 1, 1, 32, 32, {{"one", 1, 1, {2}}});
    CCTMXLayer* layer = map->layerNamed("one");
    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    map->visit();
    // Pixel (4,4) lies inside the single 32-point tile: GID 2 draws green, GID 1 red, and an
    // emptied cell leaves the cleared black.
    EXPECT_EQ(target.pixel(4, 4), (std::array<int, 3>{0, 255, 0}));
    layer->setTileGID(1, {0, 0});
    target.clear();
    map->visit();
    EXPECT_EQ(target.pixel(4, 4), (std::array<int, 3>{255, 0, 0}));
    layer->removeTileAt({0, 0});
    target.clear();
    map->visit();
    EXPECT_EQ(target.pixel(4, 4), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(TMXTiledMapTest, RemovingATileSpriteEmptiesItsCell) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 2, 1, 32, 32, {{"row", 2, 1, {1, 2}}});
    CCTMXLayer* layer = map->layerNamed("row");
    CCSprite* left = layer->tileAt({0, 0});
    // Removing a tile sprite as a child also clears its cell and its quad.
    layer->removeChild(left, true);
    EXPECT_EQ(layer->tileGIDAt({0, 0}), 0u);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 1u);
    LogCapture log;
    // The layer accepts no child added from outside; the call is logged and ignored.
    layer->addChild(CCSprite::node(), 0, 0);
    EXPECT_EQ(layer->children()->count(), 0u);
    EXPECT_TRUE(log.contains("addChild is not supported"));
}

TEST_F(TMXTiledMapTest, InvisibleLayersMakeNoNodeAndNamesFindTheFirst) {
    Ref<CCTMXTiledMap> map = mapOf("orthogonal", 2, 1, 32, 32,
                                   {{"same", 2, 1, {1, 1}},
                                    {"hidden", 2, 1, {1, 1}, " visible=\"0\""},
                                    {"same", 2, 1, {2, 2}}},
                                   "<properties><property name=\"mood\" value=\"calm\"/></properties>"
                                   "<objectgroup name=\"spawns\"><object name=\"start\" x=\"4\" y=\"8\"/>"
                                   "</objectgroup>");
    // The hidden layer gets no node, so only two layers become children.
    ASSERT_EQ(map->children()->count(), 2u);
    for (int64_t i = 0; i < 2; ++i) {
        auto* layer = static_cast<CCTMXLayer*>(map->children()->objectAtIndex(static_cast<uint64_t>(i)));
        // z order and tag count only the layers that were created, so the second "same" gets 1
        // although it is the third layer in the map.
        EXPECT_EQ(layer->zOrder(), i);
        EXPECT_EQ(layer->tag(), i);
    }
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    // With two layers named "same", the first one, holding GID 1, is found.
    EXPECT_EQ(map->layerNamed("same")->tileGIDAt({0, 0}), 1u);
    ASSERT_NE(map->propertyNamed("mood"), nullptr);
    EXPECT_EQ(map->propertyNamed("mood")->asString(), "calm");
    EXPECT_EQ(map->propertyNamed("none"), nullptr);
    ASSERT_NE(map->objectGroupNamed("spawns"), nullptr);
    EXPECT_NE(map->objectGroupNamed("spawns")->objectNamed("start"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("other"), nullptr);
    // No tile in this map has properties, so there is nothing for GID 1.
    EXPECT_EQ(map->propertiesForGID(1), nullptr);
}

TEST_F(TMXTiledMapTest, RefusedCellWorkIsLogged) {
    Ref<CCTMXTiledMap> map =
        mapOf("orthogonal", 2, 1, 32, 32, {{"row", 2, 1, {1, 0}}, {"empty", 2, 1, {0, 0}}});
    CCTMXLayer* layer = map->layerNamed("row");
    LogCapture log;
    // Column 2 lies past the 2 wide layer and -1 before it; such lookups answer null or 0.
    EXPECT_EQ(layer->tileAt({2, 0}), nullptr);
    EXPECT_EQ(layer->tileGIDAt({-1, 0}), 0u);
    layer->setTileGID(1, {0, 5});
    layer->removeTileAt({9, 9});
    // The out-of-range set and remove leave the atlas at its single quad.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 1u);

    CCTMXLayer* empty = map->layerNamed("empty");
    // A layer whose cells are all 0 gets no tileset, so setting a GID in it is refused.
    EXPECT_EQ(empty->tileset(), nullptr);
    EXPECT_EQ(empty->tileAt({0, 0}), nullptr);
    empty->setTileGID(1, {0, 0});
    EXPECT_EQ(empty->tileGIDAt({0, 0}), 0u);

    // After releaseMap the layer answers 0 and null for its cells but keeps its quad.
    layer->releaseMap();
    EXPECT_EQ(layer->tileGIDAt({0, 0}), 0u);
    EXPECT_EQ(layer->tileAt({0, 0}), nullptr);
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 1u);
    // The refused calls above are logged.
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
