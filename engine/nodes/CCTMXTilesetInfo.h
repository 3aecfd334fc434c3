#pragma once
// CCTMXTilesetInfo: one tileset of a map: an image cut into equal tiles (with
// spacing between and a margin around them) whose first tile has the GID
// firstGid.

#include <cstdint>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

// The bits of a cell value: three flip flags above a 29-bit global tile id.
enum CCTMXTileFlags : uint32_t {
    kCCTMXTileHorizontalFlag = 0x80000000u,
    kCCTMXTileVerticalFlag = 0x40000000u,
    kCCTMXTileDiagonalFlag = 0x20000000u,
    kCCFlipedAll = kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag | kCCTMXTileDiagonalFlag,
    kCCFlippedMask = ~kCCFlipedAll,
};

class CCTMXTilesetInfo : public Object {
public:
    const char* className() const override { return "CCTMXTilesetInfo"; }

    // Stores the offset; the anchor point becomes the offset in tile sizes
    // (0 along a side whose tile size is 0).
    void setTileOffset(CGPoint offset);
    // The tile's rectangle in the image's pixels, rows counted from the top;
    // flag bits are ignored. An image narrower than one tile gives an empty
    // rectangle.
    CGRect rectForGID(uint32_t gid) const;

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    uint32_t firstGid() const { return firstGid_; }
    void setFirstGid(uint32_t gid) { firstGid_ = gid; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    uint32_t spacing() const { return spacing_; }
    void setSpacing(uint32_t spacing) { spacing_ = spacing; }
    uint32_t margin() const { return margin_; }
    void setMargin(uint32_t margin) { margin_ = margin; }
    const std::string& sourceImage() const { return sourceImage_; }
    void setSourceImage(const std::string& path) { sourceImage_ = path; }
    CGSize imageSize() const { return imageSize_; }
    void setImageSize(CGSize size) { imageSize_ = size; }
    CGPoint tileOffset() const { return tileOffset_; }
    CGPoint tileAnchorPoint() const { return tileAnchorPoint_; }

private:
    std::string name_;
    uint32_t firstGid_ = 0;
    CGSize tileSize_{0, 0};
    uint32_t spacing_ = 0;
    uint32_t margin_ = 0;
    CGPoint tileOffset_{0, 0};
    CGPoint tileAnchorPoint_{0, 0};
    std::string sourceImage_;
    CGSize imageSize_{0, 0};
};
