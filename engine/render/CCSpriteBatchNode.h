#pragma once
// CCSpriteBatchNode: draws every sprite below it that uses its texture with
// one draw call. Each descendant sprite keeps its quad in the batch's texture
// atlas in drawing order (depth first; within a sprite, children of negative
// z, then the sprite, then the others), so descendant i has atlas index i.
// The order is repaired by swapping quads in place when something was added
// or reordered. The batch does not visit its children: it has the changed
// sprites rewrite their quads, then draws the atlas.
//
// When the atlas cannot grow (at most kCCTextureAtlasMaxCapacity quads, or,
// for a batch made with a larger capacity where the GL has 32-bit indices,
// kCCTextureAtlasWideMaxCapacity) a sprite that does not fit is refused with
// a log line.
//
// While the batch draws with its default program and every quad is untinted
// (opaque white), it draws with the lighter program without colours instead:
// the same pixels for less work per pixel.

#include <cstdint>
#include <string>

#include "engine/core/CCNode.h"
#include "engine/render/CCTextureProtocol.h"

class CCArray;
class CCGLProgram;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

inline constexpr uint64_t kCCSpriteBatchNodeDefaultCapacity = 29;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    static CCSpriteBatchNode* batchNodeWithTexture(CCTexture2D* texture);
    static CCSpriteBatchNode* batchNodeWithTexture(CCTexture2D* texture, uint64_t capacity);
    static CCSpriteBatchNode* batchNodeWithFile(const std::string& file);
    static CCSpriteBatchNode* batchNodeWithFile(const std::string& file, uint64_t capacity);

    CCSpriteBatchNode();
    ~CCSpriteBatchNode() override;
    const char* className() const override { return "CCSpriteBatchNode"; }

    // An empty texture and capacity 0.
    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture, uint64_t capacity);
    // False when the image does not load.
    virtual bool initWithFile(const std::string& file, uint64_t capacity);

    // Sorts when needed, then draws the atlas; children are not visited.
    void visit() override;
    void draw() override;

    using CCNode::addChild;
    // Takes CCSprite children only (raises otherwise).
    void addChild(CCNode* child, int64_t zOrder, int64_t tag) override;
    void reorderChild(CCNode* child, int64_t zOrder) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeChildAtIndex(uint64_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    // Asks for a sort before the next draw.
    virtual void reorderBatch(bool reorder) { isReorderChildDirty_ = reorder; }

    // Atlas bookkeeping, used by the sprites of the batch.
    virtual void updateAtlasIndex(CCSprite* sprite, uint64_t* currentIndex);
    virtual void swap(uint64_t oldIndex, uint64_t newIndex);
    // (capacity × 4 + 4) / 3, at most the atlas's maxCapacity(); false
    // (logged) when the atlas cannot grow.
    virtual bool increaseAtlasCapacity();
    // Grows the atlas until the sprite and its descendants fit; false (logged)
    // when they cannot.
    bool makeRoomFor(CCSprite* sprite);
    virtual uint64_t rebuildIndexInOrder(CCNode* node, uint64_t index);
    virtual uint64_t highestAtlasIndexInChild(CCSprite* sprite);
    virtual uint64_t lowestAtlasIndexInChild(CCSprite* sprite);
    // Where a sprite already among its parent's children belongs in the atlas.
    virtual uint64_t atlasIndexForChild(CCSprite* sprite, int64_t zOrder);
    virtual void insertChildInAtlasAtIndex(CCSprite* sprite, uint64_t index);
    virtual void appendChild(CCSprite* sprite);
    virtual void removeSpriteFromAtlas(CCSprite* sprite);

    // Quad extension: quads placed by the caller (tile-map layers).
    virtual void insertQuadFromSprite(CCSprite* sprite, uint64_t index);
    virtual void updateQuadFromSprite(CCSprite* sprite, uint64_t index);
    virtual CCSpriteBatchNode* addSpriteWithoutQuad(CCSprite* sprite, int64_t zOrder, int64_t tag);

    virtual void updateBlendFunc();
    CCTexture2D* texture() const override;
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    CCTextureAtlas* textureAtlas() const { return textureAtlas_.get(); }
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    CCArray* descendants() const { return descendants_.get(); }

private:
    // Grows the atlas until its free quads reach `quads` or it cannot grow.
    bool growUntil(uint64_t index, uint64_t freeQuads);
    // The node's program, or the untinted one when that draws the same.
    CCGLProgram* programForDraw() const;

    Ref<CCTextureAtlas> textureAtlas_;
    ccBlendFunc blendFunc_;
    Ref<CCArray> descendants_;
    Ref<CCGLProgram> colouredProgram_;
    Ref<CCGLProgram> untintedProgram_;
};
