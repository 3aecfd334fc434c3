/*
 * Loads a TGA image as a grid map, counts its non-empty cells, sizes the atlas node for that many
 * quads and builds one quad per non-empty cell. Each cell is three bytes read straight from the
 * image data, and its red byte picks a tile of the tile-set texture. posToAtlasIndex_ ties each
 * non-empty cell to its quad, so setTile can rewrite only that quad. Loading must come before
 * counting, and counting before the atlas node is set up, because the node's capacity is the
 * count.
 */
#include "engine/nodes/CCTileMapAtlas.h"


#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/nodes/TGAlib.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Ref.h"

namespace {

// The map reads three bytes (R, G, B) per cell.
constexpr uint8_t kMapPixelDepth = 24;
constexpr size_t kMapPixelBytes = kMapPixelDepth / 8;

// Keys the cell table, e.g. cell (3, 12) becomes "3,12".
std::string cellKey(long x, long y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

CCTileMapAtlas* CCTileMapAtlas::tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                         uint32_t tileWidth, uint32_t tileHeight) {
    return createAutoreleased<CCTileMapAtlas>(
        [&](CCTileMapAtlas* map) { return map->initWithTileFile(tile, mapFile, tileWidth, tileHeight); });
}

// freeTgaImage ignores null, so this also holds after releaseMap or a failed load.
CCTileMapAtlas::~CCTileMapAtlas() { freeTgaImage(tgaInfo_); }

bool CCTileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, uint32_t tileWidth,
                                      uint32_t tileHeight) {
    // Throws on failure, so the lines below can rely on a loaded 24-bit map.
    loadTGAfile(mapFile);
    calculateItemsToRender();
    if (!CCAtlasNode::initWithTileFile(tile, tileWidth, tileHeight, static_cast<uint64_t>(itemsToRender_))) {
        return false;
    }
    posToAtlasIndex_.clear();
    updateAtlasValues();
    setContentSize(
        {static_cast<double>(tileWidth) * tgaInfo_->width, static_cast<double>(tileHeight) * tgaInfo_->height});
    return true;
}

void CCTileMapAtlas::loadTGAfile(const std::string& file) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    // Frees any earlier map first, so loading again does not keep two images.
    freeTgaImage(tgaInfo_);
    tgaInfo_ = loadTgaFile(path.c_str());
    if (tgaInfo_ && tgaInfo_->status == TGA_OK && tgaInfo_->pixelDepth == kMapPixelDepth) return;
    systemLog("CCTileMapAtlas: the map %s could not be loaded (status %d, %d bits a pixel; 24 are needed)",
              file.c_str(), tgaInfo_ ? tgaInfo_->status : TGA_ERROR_MEMORY, tgaInfo_ ? tgaInfo_->pixelDepth : 0);
    freeTgaImage(tgaInfo_);
    // Cleared before throwing so the destructor does not free the record a second time.
    tgaInfo_ = nullptr;
    throw EngineException("TileMapAtlasLoadTGA", "TileMapAtas cannot load TGA file");
}

void CCTileMapAtlas::calculateItemsToRender() {
    // Only the red byte decides emptiness; a cell with red 0 and non-zero green or blue still
    // counts as empty.
    itemsToRender_ = 0;
    if (!tgaInfo_) return;
    for (int x = 0; x < tgaInfo_->width; ++x) {
        for (int y = 0; y < tgaInfo_->height; ++y) {
            if (cellAt({static_cast<double>(x), static_cast<double>(y)})[0] != 0) ++itemsToRender_;
        }
    }
}

void CCTileMapAtlas::releaseMap() {
    freeTgaImage(tgaInfo_);
    tgaInfo_ = nullptr;
    posToAtlasIndex_.clear();
}

uint8_t* CCTileMapAtlas::cellAt(CGPoint position) const {
    // Written as negated ranges so that a NaN coordinate also fails. Fractional positions
    // truncate, so (2.7, 1) reads cell (2, 1).
    if (!tgaInfo_ || !(position.x >= 0 && position.x < tgaInfo_->width) ||
        !(position.y >= 0 && position.y < tgaInfo_->height)) {
        return nullptr;
    }
    // Rows of width cells follow each other: in a 5-wide map, cell (2, 1) is cell 7 and starts at
    // byte 21.
    const auto index = static_cast<size_t>(position.x) + static_cast<size_t>(position.y) * tgaInfo_->width;
    return &tgaInfo_->imageData[index * kMapPixelBytes];
}

ccColor3B CCTileMapAtlas::tileAt(CGPoint position) const {
    const uint8_t* cell = cellAt(position);
    if (!cell) {
        systemLog("CCTileMapAtlas: tileAt: (%g, %g) is outside the map", position.x, position.y);
        return {0, 0, 0};
    }
    return {cell[0], cell[1], cell[2]};
}

void CCTileMapAtlas::setTile(const ccColor3B& tile, CGPoint position) {
    uint8_t* cell = cellAt(position);
    if (!cell) {
        systemLog("CCTileMapAtlas: setTile: (%g, %g) is outside the map", position.x, position.y);
        return;
    }
    // An empty cell has no quad to show a tile in.
    if (cell[0] == 0) return;
    cell[0] = tile.r;
    cell[1] = tile.g;
    cell[2] = tile.b;
    // Positions truncate the same way as in cellAt, so the key matches the one updateAtlasValues
    // stored. A cell with no recorded index keeps its new value, but no quad is rewritten.
    const auto found = posToAtlasIndex_.find(
        cellKey(static_cast<long>(position.x), static_cast<long>(position.y)));
    if (found != posToAtlasIndex_.end()) updateAtlasValueAt(position, tile, found->second);
}

void CCTileMapAtlas::updateAtlasValueAt(CGPoint position, const ccColor3B& value, uint64_t index) {
    const uint64_t tile = value.r;
    // The red byte counts tiles row by row across itemsPerRow_ columns: with 4 per row, tile 6 is
    // row 1, column 2. With itemsPerRow_ 0, every tile sits in row 0.
    const uint64_t row = itemsPerRow_ == 0 ? 0 : tile / itemsPerRow_;
    const uint64_t column = itemsPerRow_ == 0 ? tile : tile % itemsPerRow_;
    const double scale = globalContentScaleFactor();
    const double tilePixelWidth = itemWidth_ * scale;
    const double tilePixelHeight = itemHeight_ * scale;
    const CCTexture2D* texture = textureAtlas_->texture();
    const double textureWidth = texture ? static_cast<double>(texture->pixelsWide()) : 0;
    const double textureHeight = texture ? static_cast<double>(texture->pixelsHigh()) : 0;
    // Without a texture there is nothing to cut from: every corner samples (0, 0).
    const double cellWidth = textureWidth > 0 ? tilePixelWidth / textureWidth : 0;
    const double cellHeight = textureHeight > 0 ? tilePixelHeight / textureHeight : 0;
    // Texture coordinates are fractions of the texture's pixel size, with the tile size scaled to
    // pixels by the content scale. For example, 32-pixel tiles on a 128-pixel-wide texture put
    // column 2 at 0.5 to 0.75.
    const double leftEdge = textureWidth > 0 ? column * tilePixelWidth / textureWidth : 0;
    const double topEdge = textureHeight > 0 ? row * tilePixelHeight / textureHeight : 0;
    const auto left = static_cast<float>(leftEdge);
    const auto right = static_cast<float>(leftEdge + cellWidth);
    const auto top = static_cast<float>(topEdge);
    const auto bottom = static_cast<float>(topEdge + cellHeight);

    const auto w = static_cast<float>(itemWidth_);
    const auto h = static_cast<float>(itemHeight_);
    // This is the cell's bottom-left corner in node space. Row 0 of the data, which is the image's
    // bottom row, is drawn at y = 0.
    const auto x = static_cast<float>(position.x * itemWidth_);
    const auto y = static_cast<float>(position.y * itemHeight_);
    const ccColor3B color = displayedColor();
    const ccColor4B vertexColor{color.r, color.g, color.b, displayedOpacity()};
    ccV3F_C4B_T2F_Quad quad{};
    quad.bl = {{x, y, 0}, vertexColor, {left, bottom}};
    quad.br = {{x + w, y, 0}, vertexColor, {right, bottom}};
    quad.tl = {{x, y + h, 0}, vertexColor, {left, top}};
    quad.tr = {{x + w, y + h, 0}, vertexColor, {right, top}};
    textureAtlas_->updateQuad(&quad, index);
}

void CCTileMapAtlas::updateAtlasValues() {
    if (!tgaInfo_) return;
    uint64_t total = 0;
    for (int x = 0; x < tgaInfo_->width; ++x) {
        // Cells are visited column by column, the same order calculateItemsToRender counted them
        // in, and quad indices are handed out 0, 1, 2… in that order. The cap on total keeps
        // indices below the capacity the node was set up with.
        for (int y = 0; y < tgaInfo_->height && total < static_cast<uint64_t>(itemsToRender_); ++y) {
            const CGPoint position{static_cast<double>(x), static_cast<double>(y)};
            const ccColor3B value = tileAt(position);
            if (value.r == 0) continue;
            updateAtlasValueAt(position, value, total);
            posToAtlasIndex_[cellKey(x, y)] = total;
            ++total;
        }
    }
}
