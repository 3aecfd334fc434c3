/*
 * Derives where a tile sits in a tileset image, and the anchor that a tile's pixel offset implies.
 */
#include "engine/nodes/CCTMXTilesetInfo.h"


namespace {

double anchorAlong(double offset, double tileSide) {
    return tileSide == 0 ? 0.0 : static_cast<float>(offset / tileSide);
}

}  // namespace

// Uses the tile size held at this moment, so set the tile size before the offset.
void CCTMXTilesetInfo::setTileOffset(CGPoint offset) {
    tileOffset_ = offset;
    tileAnchorPoint_ = {anchorAlong(offset.x, tileSize_.width), anchorAlong(offset.y, tileSize_.height)};
}

CGRect CCTMXTilesetInfo::rectForGID(uint32_t gid) const {
    const uint32_t localId = (gid & kCCFlippedMask) - firstGid_;
    // Columns that fit in the image: width 100, margin 2, spacing 2 and tile 32 give 98/34≈2.88,
    // so 2; local id 6 is then column 0, row 3, origin (2, 104).
    const double across = (imageSize_.width - 2.0 * margin_ + spacing_) / (tileSize_.width + spacing_);
    // Fewer than one column (or no tile width at all) has no tile to show.
    if (!(across >= 1)) return CGRect{};
    const uint32_t columns = across >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(across);
    const uint32_t column = localId % columns;
    const uint32_t row = localId / columns;
    return CGRect{{margin_ + (tileSize_.width + spacing_) * column, margin_ + (tileSize_.height + spacing_) * row},
                  tileSize_};
}
