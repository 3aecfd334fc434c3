#pragma once
// CCTileMapAtlas: a grid map stored as the pixels of a 24-bit TGA image, drawn
// as an atlas node. Each pixel's red byte names a tile of the tile-set image
// (counted row by row) and 0 leaves the cell empty; every non-empty cell has
// one quad.

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/CCAtlasNode.h"

struct sImageTGA;

class CCTileMapAtlas : public CCAtlasNode {
public:
    // Raise "TileMapAtlasLoadTGA" when the map image cannot be read or is not 24-bit.
    static CCTileMapAtlas* tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                     uint32_t tileWidth, uint32_t tileHeight);

    ~CCTileMapAtlas() override;
    const char* className() const override { return "CCTileMapAtlas"; }

    virtual bool initWithTileFile(const std::string& tile, const std::string& mapFile, uint32_t tileWidth,
                                  uint32_t tileHeight);
    // Frees the map image and the cell table; the tiles can no longer be read or set.
    virtual void releaseMap();
    virtual void calculateItemsToRender();
    virtual void loadTGAfile(const std::string& file);
    // Stores the value in a non-empty cell and rewrites its quad; empty cells
    // and cells outside the map are left alone.
    virtual void setTile(const ccColor3B& tile, CGPoint position);
    // The cell's value; black outside the map or after releaseMap.
    virtual ccColor3B tileAt(CGPoint position) const;
    virtual void updateAtlasValueAt(CGPoint position, const ccColor3B& value, uint64_t index);
    void updateAtlasValues() override;
    virtual sImageTGA* tgaInfo() const { return tgaInfo_; }

private:
    // The cell's first byte in the image, or null outside the map.
    uint8_t* cellAt(CGPoint position) const;

    sImageTGA* tgaInfo_ = nullptr;
    // "x,y" of each non-empty cell -> its atlas index.
    std::map<std::string, uint64_t> posToAtlasIndex_;
    int itemsToRender_ = 0;
};
