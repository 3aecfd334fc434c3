// TGA reading and the TGA tile map: statuses, row order, run-length packets,
// which tile each cell shows, changing cells, and maps that must be refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nodes/CCTileMapAtlas.h"
#include "engine/nodes/TGAlib.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/DocumentsAsBundle.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

// Defaults describe an uncompressed true-colour (type 2) image of 2 x 2 pixels at 24 bits with
// descriptor 0, so each test names only the field it changes; a non-empty imageId is written
// between the header and the pixels.
struct TgaHeader {
    uint8_t type = 2;
    int16_t width = 2;
    int16_t height = 2;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    std::string imageId = {};
};

// Writes a TGA file into the documents folder; answers its full path.
std::string writeTga(const std::string& name, const TgaHeader& header, const std::vector<uint8_t>& data) {
    // The header is 18 bytes, and every byte not set below stays zero, so no colour map is
    // declared; width and height go low byte first, so a height of -2 is stored as 0xFE then 0xFF.
    std::vector<uint8_t> bytes(18, 0);
    bytes[0] = static_cast<uint8_t>(header.imageId.size());
    bytes[2] = header.type;
    bytes[12] = static_cast<uint8_t>(header.width);
    bytes[13] = static_cast<uint8_t>(header.width >> 8);
    bytes[14] = static_cast<uint8_t>(header.height);
    bytes[15] = static_cast<uint8_t>(header.height >> 8);
    bytes[16] = header.depth;
    bytes[17] = header.descriptor;
    // The image ID comes before the pixel data, so a reader has to skip bytes[0] bytes to reach
    // the pixels; the top-down test uses "id!" to check that skip.
    bytes.insert(bytes.end(), header.imageId.begin(), header.imageId.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    const std::string path = documentsDirectory() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Pixels as stored (B, G, R) for cells whose red bytes are given, bottom row first.
std::vector<uint8_t> storedCells(const std::vector<uint8_t>& reds) {
    std::vector<uint8_t> data;
    // Each cell is stored as blue 0, green 0 and the given red; in the map tests that red byte
    // picks the tile a cell shows, and 0 leaves the cell empty.
    for (uint8_t red : reds) data.insert(data.end(), {uint8_t(0), uint8_t(0), red});
    return data;
}

// Frees the image when the scope ends; pixels() reads imageData, so call it only after a TGA_OK
// load.
struct LoadedTga {
    explicit LoadedTga(const std::string& path) : image(loadTgaFile(path.c_str())) {}
    ~LoadedTga() { freeTgaImage(image); }
    std::vector<uint8_t> pixels() const {
        // The cast to size_t keeps the product in size_t; a 2 x 2 image at 24 bits gives 2 * 2 *
        // 24 / 8 = 12 bytes.
        const size_t length = size_t(image->width) * image->height * image->pixelDepth / 8;
        return {image->imageData, image->imageData + length};
    }
    sImageTGA* image;
};

}  // namespace

// Each case changes one header field from the 2 x 2, 24-bit default and appends dataBytes filler
// bytes; "short pixels" gives 11 of the 12 bytes needed, and the size-bound case expects the
// memory status with no pixel data at all.
TEST(TgaTest, StatusesOfUnreadableAndUnsupportedFiles) {
    struct Case {
        const char* what;
        TgaHeader header;
        size_t dataBytes;
        int status;
    };
    const Case cases[] = {
        {"colour-mapped", {.type = 1}, 12, TGA_ERROR_INDEXED_COLOR},
        {"run-length grey", {.type = 11}, 12, TGA_ERROR_UNSUPPORTED},
        {"no width", {.width = 0}, 12, TGA_ERROR_UNSUPPORTED},
        {"negative height", {.height = -2}, 12, TGA_ERROR_UNSUPPORTED},
        {"odd depth", {.depth = 12}, 12, TGA_ERROR_UNSUPPORTED},
        {"short pixels", {}, 11, TGA_ERROR_READING_FILE},
        {"past the size bound", {.width = 32767, .height = 32767, .depth = 32}, 0, TGA_ERROR_MEMORY},
        {"loaded", {}, 12, TGA_OK},
    };
    for (const Case& c : cases) {
        // Every case overwrites case.tga, and the loader is expected to return an image that
        // carries a status even when loading fails, which is why non-null is asserted first.
        const LoadedTga tga(writeTga("case.tga", c.header, std::vector<uint8_t>(c.dataBytes, 1)));
        ASSERT_NE(tga.image, nullptr);
        EXPECT_EQ(tga.image->status, c.status) << c.what;
    }
    const LoadedTga missing(documentsDirectory() + "/none.tga");
    EXPECT_EQ(missing.image->status, TGA_ERROR_FILE_OPEN);
    const std::string pipe = documentsDirectory() + "/pipe.tga";
    // A named pipe with no writer would block an ordinary open for reading, so the expected status
    // shows the loader refuses it instead of waiting.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(LoadedTga(pipe).image->status, TGA_ERROR_FILE_OPEN) << "refused, not waited on";
    const std::string truncatedHeader = documentsDirectory() + "/short.tga";
    // Three bytes is shorter than the 18-byte header, so the header read itself fails.
    std::ofstream(truncatedHeader) << "abc";
    EXPECT_EQ(LoadedTga(truncatedHeader).image->status, TGA_ERROR_READING_FILE);
    // Freeing a null image must simply return; the test passes only if this call does not crash.
    freeTgaImage(nullptr);
}

// Stored B, G, R becomes R, G, B; with descriptor 0 the rows stay as stored (1, 2 then 3, 4),
// while the 0x20 top-origin bit makes the loader swap them to 3, 4 then 1, 2 and leave flipped at
// 0, so the result is bottom row first either way.
TEST(TgaTest, RowsComeBottomFirstAndRedFirst) {
    const std::vector<uint8_t> stored = storedCells({1, 2, 3, 4});
    const LoadedTga bottomUp(writeTga("up.tga", {}, stored));
    EXPECT_EQ(bottomUp.pixels(), (std::vector<uint8_t>{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}));
    const LoadedTga topDown(writeTga("down.tga", {.descriptor = 0x20, .imageId = "id!"}, stored));
    EXPECT_EQ(topDown.image->status, TGA_OK);
    EXPECT_EQ(topDown.image->flipped, 0);
    EXPECT_EQ(topDown.pixels(), (std::vector<uint8_t>{3, 0, 0, 4, 0, 0, 1, 0, 0, 2, 0, 0}));
}

TEST(TgaTest, RunLengthPackets) {
    const TgaHeader header{.type = 10, .width = 7, .height = 1};
    // Packet 0x83 has its high bit set, so it is a run of (0x83 & 0x7F) + 1 = 4 copies of the next
    // pixel; 0x02 is a raw packet of 3 literal pixels; 4 + 3 fills the width of 7.
    const LoadedTga tga(writeTga("rle.tga", header, {0x83, 0, 0, 9, 0x02, 0, 0, 1, 0, 0, 2, 0, 0, 3}));
    ASSERT_EQ(tga.image->status, TGA_OK);
    EXPECT_EQ(tga.pixels(), (std::vector<uint8_t>{9, 0, 0, 9, 0, 0, 9, 0, 0, 9, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}));
    // Data that ends early leaves the rest of the image zero.
    const LoadedTga shortRun(writeTga("short-rle.tga", header, {0x81, 0, 0, 5}));
    ASSERT_EQ(shortRun.image->status, TGA_OK);
    std::vector<uint8_t> expected(21, 0);
    expected[0] = expected[3] = 5;
    EXPECT_EQ(shortRun.pixels(), expected);
}

class TileMapAtlasTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // A tile set of eight 4 x 4 tiles, four across and two down; tile i is
        // filled with red 20 + 20 i.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // With 4-pixel tiles, pixel (13, 2) lies in tile 13 / 4 + (2 / 4) * 4 = 3, whose
                // red is 20 + 20 * 3 = 80.
                const int tile = x / 4 + (y / 4) * 4;
                rgba.insert(rgba.end(), {uint8_t(20 + 20 * tile), 0, 0, 255});
            }
        }
        writePNGFile(documentsDirectory() + "/tiles.png", 16, 8, rgba.data());
        // Cells (0,0) (1,0) (0,1) (1,1), bottom row first: empty, tile 3, empty, tile 7.
        writeTga("map.tga", {}, storedCells({0, 3, 0, 7}));
    }

    // Mirrors the fill formula above, so expected colours follow any change to it.
    static int redOfTile(int tile) { return 20 + 20 * tile; }

    DocumentsAsBundle bundle;
};

TEST_F(TileMapAtlasTest, EachNonEmptyCellShowsItsTile) {
    CCTileMapAtlas* map = CCTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "map.tga", 4, 4);
    ASSERT_NE(map, nullptr);
    // Two cells of 4 pixels each way give 8 x 8; only the two cells with a non-zero red get a
    // quad.
    EXPECT_EQ(map->contentSize(), (CGSize{8, 8}));
    EXPECT_EQ(map->textureAtlas()->totalQuads(), 2u);
    const ccV3F_C4B_T2F_Quad& first = map->textureAtlas()->quads()[0];
    // Tile 3 is column 3 and row 0 of the 16 x 8 tile set, so u runs from 12/16 = 0.75 to 1.0 and
    // v from 0 to 4/8 = 0.5; tile 7 is column 3 of row 1, so its v starts at 0.5.
    EXPECT_FLOAT_EQ(first.tl.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(first.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(first.br.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(first.br.texCoords.v, 0.5f);
    EXPECT_EQ(map->textureAtlas()->quads()[1].tl.texCoords.v, 0.5f);

    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    map->visit();
    // Cell (0,0) covers pixels 0 to 3 in both axes and is empty, so it stays black; cell (1,0)
    // covers x 4 to 7 and y 0 to 3.
    EXPECT_EQ(target.pixel(1, 1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(target.pixel(6, 2), (std::array<int, 3>{redOfTile(3), 0, 0}));
    EXPECT_EQ(target.pixel(1, 6), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(target.pixel(6, 6), (std::array<int, 3>{redOfTile(7), 0, 0}));
}

TEST_F(TileMapAtlasTest, SetTileChangesFilledCellsOnly) {
    CCTileMapAtlas* map = CCTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "map.tga", 4, 4);
    ASSERT_NE(map, nullptr);
    // Cell (0,0) is empty, so setTile leaves it at 0; cell (1,1) held tile 7 and takes the whole
    // new colour, and drawing shows tile 5 in its quad.
    map->setTile({1, 2, 3}, {0, 0});
    EXPECT_EQ(map->tileAt({0, 0}).r, 0);
    map->setTile({5, 2, 3}, {1, 1});
    const ccColor3B changed = map->tileAt({1, 1});
    EXPECT_EQ((std::array<int, 3>{changed.r, changed.g, changed.b}), (std::array<int, 3>{5, 2, 3}));

    SpriteDrawTarget target;
    map->visit();
    EXPECT_EQ(target.pixel(6, 6), (std::array<int, 3>{redOfTile(5), 0, 0}));
    EXPECT_EQ(target.pixel(1, 6), (std::array<int, 3>{0, 0, 0}));

    LogCapture log;
    // With a map two cells wide, x = 2 is past the edge; the out-of-range read answers 0, and both
    // calls log a line instead of touching the map.
    EXPECT_EQ(map->tileAt({2, 0}).r, 0);
    map->setTile({1, 1, 1}, {-1, 0});
    EXPECT_TRUE(log.contains("tileAt: (2, 0) is outside the map"));
    EXPECT_TRUE(log.contains("setTile: (-1, 0) is outside the map"));
    // After the map data is released, tileAt answers 0 even for the cell that held tile 5.
    map->releaseMap();
    EXPECT_EQ(map->tgaInfo(), nullptr);
    EXPECT_EQ(map->tileAt({1, 1}).r, 0);
}

TEST_F(TileMapAtlasTest, AnAllEmptyMapDrawsNothing) {
    writeTga("empty.tga", {}, storedCells({0, 0, 0, 0}));
    CCTileMapAtlas* map = CCTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "empty.tga", 4, 4);
    ASSERT_NE(map, nullptr);
    // A map whose cells are all zero builds no quads, so drawing leaves the target black.
    EXPECT_EQ(map->textureAtlas()->totalQuads(), 0u);
    SpriteDrawTarget target;
    map->visit();
    EXPECT_EQ(target.pixel(6, 6), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(TileMapAtlasTest, MapsThatCannotBeLoadedRaise) {
    // A colour-mapped file fails in the TGA reader, while the 32-bit file loads as a TGA (2 * 2 *
    // 4 = 16 bytes) but the tile map still refuses it; none.tga does not exist.
    writeTga("indexed.tga", {.type = 1}, storedCells({0, 0, 0, 0}));
    writeTga("rgba.tga", {.depth = 32}, std::vector<uint8_t>(16, 1));
    for (const char* file : {"indexed.tga", "rgba.tga", "none.tga"}) {
        LogCapture log;
        try {
            // Each refusal must throw EngineException with this name and reason, and must log the
            // map's file name first.
            CCTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", file, 4, 4);
            ADD_FAILURE() << file << " was accepted";
        } catch (const EngineException& error) {
            EXPECT_EQ(error.name(), "TileMapAtlasLoadTGA");
            EXPECT_EQ(error.reason(), "TileMapAtas cannot load TGA file");
        }
        EXPECT_TRUE(log.contains(std::string("the map ") + file + " could not be loaded")) << file;
    }
}
