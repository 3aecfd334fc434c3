/*
 * Turns a parsed tile layer into batched quads and keeps them in step with the cell array.
 * initWithTilesetInfo takes over the layer info's cell array and sizes the batch. setupTiles then
 * walks the cells and appends one quad per nonzero cell through a single reused sprite, recording
 * each cell number in atlasIndexArray_, so that position k of the array names the cell whose quad
 * sits at atlas index k. Lookups binary-search that array; inserts and removals shift the array,
 * the quads and the child sprites' atlas indexes together. tileAt binds a real child sprite,
 * tagged with its cell number, to an existing quad.
 */
#include "engine/nodes/CCTMXLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/nodes/CCTMXLayerInfo.h"
#include "engine/nodes/CCTMXMapInfo.h"
#include "engine/nodes/CCTMXTilesetInfo.h"
#include "engine/nodes/TMXAttributeNumbers.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Log.h"

namespace {

// Converts pixels to points by dividing every component by the global content scale factor; at
// scale 2 a 32×32 rect at (64, 0) becomes 16×16 at (32, 0).
CGRect scaledDown(CGRect rect) {
    const double scale = globalContentScaleFactor();
    return {{rect.origin.x / scale, rect.origin.y / scale}, {rect.size.width / scale, rect.size.height / scale}};
}

CGPoint scaledDown(CGPoint point) {
    const double scale = globalContentScaleFactor();
    return {point.x / scale, point.y / scale};
}

}  // namespace

CCTMXLayer* CCTMXLayer::layerWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo,
                                             CCTMXMapInfo* mapInfo) {
    return createAutoreleased<CCTMXLayer>(
        [&](CCTMXLayer* layer) { return layer->initWithTilesetInfo(tileset, layerInfo, mapInfo); });
}

CCTMXLayer::CCTMXLayer() = default;

CCTMXLayer::~CCTMXLayer() { freeTiles(); }

// Uses delete[] to match the new uint32_t[] the map reader allocates, and releases the index
// array's memory as well as its contents.
void CCTMXLayer::freeTiles() {
    delete[] tiles_;
    tiles_ = nullptr;
    atlasIndexArray_.clear();
    atlasIndexArray_.shrink_to_fit();
}

// Returns false when either info is missing or the batch node cannot be made. The starting
// capacity is 35% of the cells plus one, so a 10×10 layer begins with room for 36 quads.
bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    const CGSize size = layerInfo->layerSize();
    const double cells = size.width * size.height;
    const auto capacity = static_cast<uint64_t>(cells * 0.35 + 1);
    // Without a tileset the batch gets no texture, and setupTiles later refuses the layer.
    CCTexture2D* texture =
        tileset ? CCTextureCache::sharedTextureCache()->addImage(tileset->sourceImage()) : nullptr;
    if (!CCSpriteBatchNode::initWithTexture(texture, capacity)) return false;

    layerName_ = layerInfo->name();
    layerSize_ = size;
    tiles_ = layerInfo->tiles();
    // The layer now holds the info's cell pointer, so ownTiles is cleared to keep the info's
    // destructor from deleting the same array; freeTiles is then its only release.
    layerInfo->setOwnTiles(false);
    minGID_ = layerInfo->minGID();
    maxGID_ = layerInfo->maxGID();
    opacity_ = layerInfo->opacity();
    properties_ = layerInfo->properties();
    tileset_ = tileset;
    mapTileSize_ = mapInfo->tileSize();
    layerOrientation_ = mapInfo->orientation();

    // The offset is converted from tiles to pixels by the orientation's rule, then to points.
    setPosition(scaledDown(calculateLayerOffset(layerInfo->offset())));
    // Reserved for every cell filled, so appends during setupTiles never reallocate.
    atlasIndexArray_.reserve(static_cast<size_t>(cells));
    const double scale = globalContentScaleFactor();
    // Content size in points: a 10×8 layer of 32×32 pixel tiles at scale 2 gives 160×128.
    setContentSize({size.width * mapTileSize_.width / scale, size.height * mapTileSize_.height / scale});
    // Stays a plain vertex Z of 0 until parseInternalProperties, run from setupTiles, reads
    // cc_vertexz.
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    return true;
}

// After this, cellIndex refuses every lookup and edit, while the quads already built keep drawing.
void CCTMXLayer::releaseMap() {
    freeTiles();
    mapReleased_ = true;
}

CCTMXTilesetInfo* CCTMXLayer::tileset() const { return tileset_.get(); }

void CCTMXLayer::setTileset(CCTMXTilesetInfo* tileset) { tileset_ = tileset; }

void CCTMXLayer::setupTiles() {
    // A layer without a tileset has nothing to draw its cells with.
    if (!tileset_ || !texture() || !tiles_) return;
    CCTexture2D* tex = texture();
    // The tileset gets the texture's pixel size before any tile rect is computed below.
    tileset_->setImageSize(tex->contentSizeInPixels());
    tex->setAliasTexParameters();
    // Runs before the loop because setupTileSprite reads the vertex Z mode and value it sets.
    parseInternalProperties();

    const auto width = static_cast<uint32_t>(layerSize_.width);
    const auto height = static_cast<uint32_t>(layerSize_.height);
    // Rows outer and columns inner follow the cell numbering x + y × width, so each append lands
    // at the end of the sorted index array: on a 3-wide layer, cell (2, 1) is 5 and follows (1,
    // 1), which is 4.
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t gid = tiles_[x + y * width];
            // Only a cell of exactly 0 is skipped; the min and max below are taken over raw cell
            // values, flag bits included.
            if (gid == 0) continue;
            appendTileForGID(gid, {double(x), double(y)});
            minGID_ = std::min(gid, minGID_);
            maxGID_ = std::max(gid, maxGID_);
        }
    }
}

const PlistValue* CCTMXLayer::propertyNamed(const std::string& name) const { return properties_.find(name); }

// A cc_vertexz of "automatic" switches to the per-cell formula of vertexZForPos and installs the
// alpha-test shader, with cc_alpha_func as its threshold (0 when absent). Any other text is read
// as one fixed integer vertex Z for every tile.
void CCTMXLayer::parseInternalProperties() {
    const PlistValue* vertexz = propertyNamed("cc_vertexz");
    if (!vertexz) return;
    const std::string text = vertexz->asString();
    if (text == "automatic") {
        useAutomaticVertexZ_ = true;
        const PlistValue* alphaFunc = propertyNamed("cc_alpha_func");
        const auto alpha = static_cast<float>(alphaFunc ? tmxFloatValue(alphaFunc->asString()) : 0.0);
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        // The program is set on the node even when null, but the uniform is written only for a
        // real program, and only after use() makes it current.
        if (!program) return;
        program->use();
        program->setUniformLocationWithF1(program->uniformLocationForName(kCCUniformAlphaTestValue), alpha);
    } else {
        vertexZvalue_ = tmxIntValue(text);
    }
}

// Fractional positions inside the layer are truncated: on a 4×3 layer, (2.7, 1.2) gives cell 2 + 1
// × 4 = 6, while (4, 0) and (-0.5, 0) are refused.
bool CCTMXLayer::cellIndex(CGPoint pos, uint32_t* z) const {
    if (mapReleased_ || !tiles_) {
        systemLog("CCTMXLayer: the cells of layer '%s' were released", layerName_.c_str());
        return false;
    }
    const double width = std::floor(layerSize_.width);
    const double height = std::floor(layerSize_.height);
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x < width && pos.y < height)) {
        systemLog("CCTMXLayer: tile (%g, %g) is outside layer '%s'", pos.x, pos.y, layerName_.c_str());
        return false;
    }
    *z = static_cast<uint32_t>(pos.x) + static_cast<uint32_t>(pos.y) * static_cast<uint32_t>(width);
    return true;
}

// Requires a tileset, since tileset_ is dereferenced unconditionally.
CGRect CCTMXLayer::tileRect(uint32_t gid) const { return scaledDown(tileset_->rectForGID(gid)); }

uint32_t CCTMXLayer::tileGIDAt(CGPoint pos) { return tileGIDAt(pos, nullptr); }

// The cell's high flag bits go to flags and the rest is the GID. Both read 0 for a refused
// position, so an outside position looks like an empty cell.
uint32_t CCTMXLayer::tileGIDAt(CGPoint pos, uint32_t* flags) {
    uint32_t z = 0;
    if (!cellIndex(pos, &z)) {
        if (flags) *flags = 0;
        return 0;
    }
    const uint32_t cell = tiles_[z];
    if (flags) *flags = cell & kCCFlipedAll;
    return cell & kCCFlippedMask;
}

CCSprite* CCTMXLayer::tileAt(CGPoint pos) {
    uint32_t z = 0;
    if (!cellIndex(pos, &z) || !tileset_) return nullptr;
    const uint32_t cell = tiles_[z];
    const uint32_t gid = cell & kCCFlippedMask;
    if (gid == 0) return nullptr;
    // Children are tagged with their cell number, so a sprite made by an earlier call is found and
    // returned again.
    if (auto* existing = dynamic_cast<CCSprite*>(getChildByTag(z))) return existing;

    uint64_t index = 0;
    // The new sprite is bound to the cell's existing quad at this atlas index, so no second quad
    // is added.
    if (!atlasIndexForExistantZ(z, &index)) return nullptr;
    const CGRect rect = tileRect(gid);
    Ref<CCSprite> tile =
        newObject<CCSprite>([&](CCSprite* sprite) { return sprite->initWithTexture(texture(), rect); });
    if (!tile) return nullptr;
    tile->setBatchNode(this);
    // Dressed with the cell's flags, so the sprite shows what the quad showed.
    setupTileSprite(tile.get(), pos, cell);
    addSpriteWithoutQuad(tile.get(), static_cast<int64_t>(index), z);
    return tile.get();
}

// Flip and rotation are reset first because the reused sprite and re-dressed child sprites still
// carry the previous cell's settings.
void CCTMXLayer::setupTileSprite(CCSprite* sprite, CGPoint pos, uint32_t gid) {
    sprite->setPosition(positionAt(pos));
    sprite->setVertexZ(static_cast<float>(vertexZForPos(pos)));
    sprite->setAnchorPoint(tileset_->tileAnchorPoint());
    sprite->setOpacity(opacity_);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0);

    // A diagonal flag becomes a rotation about the centre: horizontal alone is 90°, vertical alone
    // 270°, both 90° with an x flip, and neither 270° with an x flip. The position moves by half
    // the size with width and height swapped, because the rotated tile's extent is transposed.
    if (gid & kCCTMXTileDiagonalFlag) {
        sprite->setAnchorPoint({0.5, 0.5});
        const CGSize size = sprite->contentSize();
        const CGPoint at = positionAt(pos);
        sprite->setPosition({at.x + size.height / 2, at.y + size.width / 2});
        const uint32_t flag = gid & (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag);
        if (flag == kCCTMXTileHorizontalFlag) {
            sprite->setRotation(90);
        } else if (flag == kCCTMXTileVerticalFlag) {
            sprite->setRotation(270);
        } else if (flag == (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag)) {
            sprite->setRotation(90);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kCCTMXTileHorizontalFlag) sprite->setFlipX(true);
        if (gid & kCCTMXTileVerticalFlag) sprite->setFlipY(true);
    }
}

// One sprite writes every quad made by append, insert and update, so its state after any call
// belongs to the last tile written. It is unbound while its rect changes and bound to this batch
// again afterwards.
CCSprite* CCTMXLayer::reusedTileWithRect(CGRect rect) {
    if (!reusedTile_) {
        reusedTile_ =
            newObject<CCSprite>([&](CCSprite* sprite) { return sprite->initWithTexture(texture(), rect, false); });
    } else {
        reusedTile_->setBatchNode(nullptr);
        reusedTile_->setTextureRect(rect, false, rect.size);
    }
    reusedTile_->setBatchNode(this);
    return reusedTile_.get();
}

// Valid only while cells arrive in ascending order: the quad goes at the end and its cell number
// at the end of the index array, which keeps that array sorted.
CCSprite* CCTMXLayer::appendTileForGID(uint32_t gid, CGPoint pos) {
    CCSprite* tile = reusedTileWithRect(tileRect(gid & kCCFlippedMask));
    setupTileSprite(tile, pos, gid);
    const uint64_t index = atlasIndexArray_.size();
    insertQuadFromSprite(tile, index);
    // Uses the cell number x + y × floor(width), the same numbering cellIndex uses.
    atlasIndexArray_.push_back(static_cast<uint32_t>(pos.x + pos.y * std::floor(layerSize_.width)));
    return tile;
}

// Adds a quad for a formerly empty cell at the slot that keeps cell order. With an index array of
// [2, 5, 9] and new cell 6, the slot is 2, child sprites at atlas index 2 or above move to 3, and
// the array becomes [2, 5, 6, 9].
CCSprite* CCTMXLayer::insertTileForGID(uint32_t gid, CGPoint pos) {
    const auto z = static_cast<uint32_t>(pos.x + pos.y * std::floor(layerSize_.width));
    CCSprite* tile = reusedTileWithRect(tileRect(gid & kCCFlippedMask));
    setupTileSprite(tile, pos, gid);
    const uint64_t index = atlasIndexForNewZ(z);
    shiftChildAtlasIndexes(index, +1);
    insertQuadFromSprite(tile, index);
    atlasIndexArray_.insert(atlasIndexArray_.begin() + static_cast<std::ptrdiff_t>(index), z);
    tiles_[z] = gid;
    return tile;
}

// Rewrites an existing quad in place for a cell that has no child sprite. The reused sprite takes
// the quad's atlas index, and updateTransform writes its rect and flags there. Returns null when
// the cell has no quad.
CCSprite* CCTMXLayer::updateTileForGID(uint32_t gid, CGPoint pos) {
    const auto z = static_cast<uint32_t>(pos.x + pos.y * std::floor(layerSize_.width));
    uint64_t index = 0;
    if (!atlasIndexForExistantZ(z, &index)) return nullptr;
    CCSprite* tile = reusedTileWithRect(tileRect(gid & kCCFlippedMask));
    setupTileSprite(tile, pos, gid);
    tile->setAtlasIndex(index);
    tile->setDirty(true);
    tile->updateTransform();
    tiles_[z] = gid;
    return tile;
}

// The array is sorted, so a binary search finds the cell, and its position is the quad's atlas
// index. For [2, 5, 9], cell 5 is at 1 and cell 6 is absent.
bool CCTMXLayer::atlasIndexForExistantZ(uint32_t z, uint64_t* index) const {
    const auto found = std::lower_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z);
    if (found == atlasIndexArray_.end() || *found != z) {
        systemLog("CCTMXLayer: cell %u of layer '%s' has no tile", z, layerName_.c_str());
        return false;
    }
    *index = static_cast<uint64_t>(found - atlasIndexArray_.begin());
    return true;
}

// Gives the slot after every equal or smaller cell number: for [2, 5, 9], cell 6 gives 2 and cell
// 10 gives 3, the end.
uint64_t CCTMXLayer::atlasIndexForNewZ(uint32_t z) const {
    const auto found = std::upper_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z);
    return static_cast<uint64_t>(found - atlasIndexArray_.begin());
}

void CCTMXLayer::setTileGID(uint32_t gid, CGPoint pos) { setTileGID(gid, pos, 0); }

// Does nothing when GID and flags already match. Otherwise GID 0 removes the cell, an empty cell
// gets a new quad, a cell with a tile sprite has that sprite re-rected and re-dressed, and any
// other cell has its quad rewritten in place.
void CCTMXLayer::setTileGID(uint32_t gid, CGPoint pos, uint32_t flags) {
    uint32_t z = 0;
    if (!cellIndex(pos, &z)) return;
    if (!tileset_) {
        systemLog("CCTMXLayer: layer '%s' has no tileset", layerName_.c_str());
        return;
    }
    uint32_t currentFlags = 0;
    const uint32_t currentGID = tileGIDAt(pos, &currentFlags);
    if (currentGID == gid && currentFlags == flags) return;
    // The stored cell is the GID with the flags ORed in; the sprite path below looks its rect up
    // by gid alone.
    const uint32_t cell = gid | flags;

    if (gid == 0) {
        removeTileAt(pos);
    } else if (currentGID == 0) {
        insertTileForGID(cell, pos);
    } else if (auto* sprite = dynamic_cast<CCSprite*>(getChildByTag(z))) {
        const CGRect rect = tileRect(gid);
        sprite->setTextureRect(rect, false, rect.size);
        // Dressed with the new flags, even none, so the sprite matches its cell.
        setupTileSprite(sprite, pos, cell);
        tiles_[z] = cell;
    } else {
        updateTileForGID(cell, pos);
    }
}

void CCTMXLayer::shiftChildAtlasIndexes(uint64_t from, int delta) {
    if (!children()) return;
    for (CCSprite* sprite : children()->objectsAs<CCSprite>()) {
        if (sprite->atlasIndex() >= from) sprite->setAtlasIndex(sprite->atlasIndex() + delta);
    }
}

// Clears the cell, drops its index entry and removes its quad. When the cell has a child sprite,
// the base class's removeChild handles the sprite; otherwise the quad is removed directly and
// sprites past it move down one slot.
void CCTMXLayer::removeTileAt(CGPoint pos) {
    uint32_t z = 0;
    if (!cellIndex(pos, &z)) return;
    // A cell holding only flag bits counts as empty here.
    if ((tiles_[z] & kCCFlippedMask) == 0) return;
    uint64_t index = 0;
    if (!atlasIndexForExistantZ(z, &index)) return;
    tiles_[z] = 0;
    atlasIndexArray_.erase(atlasIndexArray_.begin() + static_cast<std::ptrdiff_t>(index));
    if (CCNode* sprite = getChildByTag(z)) {
        CCSpriteBatchNode::removeChild(sprite, true);
    } else {
        textureAtlas()->removeQuadAtIndex(index);
        shiftChildAtlasIndexes(index, -1);
    }
}

void CCTMXLayer::addChild(CCNode*, int64_t, int64_t) {
    systemLog("CCTMXLayer: addChild is not supported; use tileAt");
}

// Acts only on a sprite that is a child of this layer. Its atlas index locates the cell number,
// which is zeroed and dropped from the index array before the base class removes the sprite.
void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (!sprite) return;
    if (!children() || children()->indexOfObject(sprite) == NSNotFound) return;
    const uint64_t index = sprite->atlasIndex();
    if (tiles_ && index < atlasIndexArray_.size()) {
        tiles_[atlasIndexArray_[index]] = 0;
        atlasIndexArray_.erase(atlasIndexArray_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    CCSpriteBatchNode::removeChild(sprite, cleanup);
}

// Converts tile offsets to pixels, with y negated: in ortho, (1, 2) with 32×32 tiles gives (32,
// -64); in iso, (1, 2) gives ((1 - 2) × 16, (-1 - 2) × 16) = (-16, -48). Hex and unknown
// orientations get no offset.
CGPoint CCTMXLayer::calculateLayerOffset(CGPoint offset) const {
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return {offset.x * mapTileSize_.width, -offset.y * mapTileSize_.height};
    case CCTMXOrientationIso:
        return {(offset.x - offset.y) * mapTileSize_.width / 2, (-offset.x - offset.y) * mapTileSize_.height / 2};
    default:
        return {0, 0};
    }
}

// Returns the cell's position for the map's orientation, converted to points; unknown orientations
// give the origin.
CGPoint CCTMXLayer::positionAt(CGPoint pos) const {
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return scaledDown(positionForOrthoAt(pos));
    case CCTMXOrientationIso:
        return scaledDown(positionForIsoAt(pos));
    case CCTMXOrientationHex:
        return scaledDown(positionForHexAt(pos));
    default:
        return {0, 0};
    }
}

// Row 0 is the top row, so y is flipped: on 10 rows of 32-pixel tiles, cell (3, 0) is at (96,
// 288).
CGPoint CCTMXLayer::positionForOrthoAt(CGPoint pos) const {
    return {pos.x * mapTileSize_.width, (layerSize_.height - pos.y - 1) * mapTileSize_.height};
}

// Lays cells out as a diamond: with 64×32 tiles on a 10×10 layer, cell (0, 0) is at (32 × 9, 16 ×
// 18) = (288, 288).
CGPoint CCTMXLayer::positionForIsoAt(CGPoint pos) const {
    return {mapTileSize_.width / 2 * (layerSize_.width + pos.x - pos.y - 1),
            mapTileSize_.height / 2 * (layerSize_.height * 2 - pos.x - pos.y - 2)};
}

// Columns sit three quarters of a tile apart, and odd columns drop half a tile: with 32×32 tiles
// on 10 rows, (1, 0) is at (24, 288 - 16) = (24, 272).
CGPoint CCTMXLayer::positionForHexAt(CGPoint pos) const {
    const double diffY = (static_cast<int64_t>(pos.x) % 2 == 1) ? static_cast<float>(mapTileSize_.height / 2) : 0.0;
    return {pos.x * mapTileSize_.width * 3 / 4, (layerSize_.height - pos.y - 1) * mapTileSize_.height - diffY};
}

// Returns the fixed value unless cc_vertexz was automatic. In that mode, rows nearer the bottom
// (ortho) or cells nearer the front corner (iso) get a less negative Z. On 10 ortho rows, y 3
// gives -7; on a 10×10 iso layer, (2, 3) gives -(20 - 5) = -15. Hex gets 0.
int64_t CCTMXLayer::vertexZForPos(CGPoint pos) const {
    if (!useAutomaticVertexZ_) return vertexZvalue_;
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return static_cast<int64_t>(-(layerSize_.height - pos.y));
    case CCTMXOrientationIso: {
        const auto sides = static_cast<uint64_t>(layerSize_.width + layerSize_.height);
        return static_cast<int64_t>(-(static_cast<double>(sides) - (pos.x + pos.y)));
    }
    default:
        return 0;
    }
}
