/*
 * A node that draws all its sprite descendants with one draw of a texture atlas. Only sprites may
 * be added, and each sprite and its descendants get one quad apiece. descendants_ lists them in
 * atlas order, so the sprite at position i has atlas index i and owns quad i. addChild appends a
 * subtree's quads at the end and marks the order dirty; visit then sorts the children and reorders
 * the atlas depth-first by z. draw lets each dirty sprite rewrite its own quad, then draws the
 * atlas once, growing its capacity by about a third whenever more room is needed.
 */
#include "engine/render/CCSpriteBatchNode.h"

#include <algorithm>
#include <utility>

#include "engine/core/CCArray.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/QuadBuffers.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Every node below a batch is a sprite (addChild refuses anything else).
CCSprite* spriteAt(const CCArray* array, uint64_t index) {
    // The static_cast is sound only because addChild checks each child with dynamic_cast.
    return static_cast<CCSprite*>(array->objectAtIndex(index));
}

// A node with no children yet may have a null children array; it counts as zero.
uint64_t childCount(const CCNode* node) { return node->children() ? node->children()->count() : 0; }

// The sprite and all its descendants.
uint64_t subtreeSize(const CCSprite* sprite) {
    // Counts the quads a subtree needs: a sprite with two children, one of which has a child of
    // its own, gives 1 + 1 + (1 + 1) = 4.
    uint64_t size = 1;
    for (uint64_t i = 0; i < childCount(sprite); ++i) size += subtreeSize(spriteAt(sprite->children(), i));
    return size;
}

Ref<CCArray> newArrayWithCapacity(uint64_t capacity) {
    return newObject<CCArray>([capacity](CCArray* a) { return a->initWithCapacity(capacity); });
}

}  // namespace

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture) {
    return batchNodeWithTexture(texture, kCCSpriteBatchNodeDefaultCapacity);
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture, uint64_t capacity) {
    return createAutoreleased<CCSpriteBatchNode>(
        [&](CCSpriteBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithFile(const std::string& file) {
    return batchNodeWithFile(file, kCCSpriteBatchNodeDefaultCapacity);
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithFile(const std::string& file, uint64_t capacity) {
    return createAutoreleased<CCSpriteBatchNode>([&](CCSpriteBatchNode* b) { return b->initWithFile(file, capacity); });
}

CCSpriteBatchNode::CCSpriteBatchNode() = default;

CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites that outlive the batch must not keep pointing at it.
    if (descendants_) {
        for (uint64_t i = 0; i < descendants_->count(); ++i) spriteAt(descendants_.get(), i)->setBatchNode(nullptr);
    }
}

// The atlas starts with capacity 0, so the first addChild grows it to 1, then 2, 4, 6, 9 and so
// on.
bool CCSpriteBatchNode::init() {
    const Ref<CCTexture2D> empty = newObject<CCTexture2D>();
    return initWithTexture(empty.get(), 0);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, uint64_t capacity) {
    if (!CCNode::init()) return false;
    // Suits premultiplied alpha; updateBlendFunc below switches to source-alpha blending when the
    // texture is missing or not premultiplied.
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // Past what 16-bit indices address the atlas takes 32-bit ones, so the
    // batch stays one draw; a GL without them keeps the batch at that size.
    const bool wide = capacity > kCCTextureAtlasMaxCapacity && glHasWideQuadIndices();
    // Without wide indices the capacity is clamped here, and increaseAtlasCapacity later stops at
    // the atlas's own maximum.
    if (capacity > kCCTextureAtlasMaxCapacity && !wide) {
        systemLog("CCSpriteBatchNode: this GL has no 32-bit indices; the batch holds at most %lu sprites",
                  static_cast<unsigned long>(kCCTextureAtlasMaxCapacity));
        capacity = kCCTextureAtlasMaxCapacity;
    }
    textureAtlas_ =
        newObject<CCTextureAtlas>([&](CCTextureAtlas* a) { return a->initWithTexture(texture, capacity, wide); });
    if (!textureAtlas_) return false;
    updateBlendFunc();
    // Both arrays are sized to the same capacity because descendants_ holds one entry per atlas
    // quad.
    children_ = newArrayWithCapacity(capacity);
    descendants_ = newArrayWithCapacity(capacity);
    CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
    setShaderProgram(shaders->programForKey(kCCShader_PositionTextureColor));
    // The default program is remembered so programForDraw can tell when setShaderProgram has
    // replaced it; a replacement is always used as given.
    colouredProgram_ = shaderProgram_;
    untintedProgram_ = shaders->programForKey(kCCShader_PositionTexture);
    return true;
}

bool CCSpriteBatchNode::initWithFile(const std::string& file, uint64_t capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, capacity);
}

// Drawing.

void CCSpriteBatchNode::visit() {
    // Children are never visited one by one: their quads are in the atlas, and draw covers them
    // all.
    if (!visible_) return;
    matrixStackPushCurrent();
    const bool gridActive = hasActiveGrid();
    if (gridActive) {
        grid_->beforeDraw();
        transformAncestors();
    }
    // Sorting comes before draw so the atlas order already matches the z order when the quads are
    // drawn.
    sortAllChildren();
    transform();
    draw();
    if (gridActive) grid_->afterDraw(this);
    matrixStackPopCurrent();
    orderOfArrival_ = 0;
}

void CCSpriteBatchNode::draw() {
    // An empty atlas returns before any GL state is touched.
    if (textureAtlas_->totalQuads() == 0) return;
    stateCacheEnableServerState(glServerState_);
    // Dirty sprites must write their quads into the atlas before drawQuads reads them.
    if (children_) CCSprite::updateTransforms(children_.get());
    if (CCGLProgram* program = programForDraw()) {
        program->use();
        program->setUniformsForBuiltins();
    }
    stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawQuads();
}

// Multiplying by opaque white changes no texel, so quads that are all
// untinted draw the same pixels without the per-vertex colour.
CCGLProgram* CCSpriteBatchNode::programForDraw() const {
    // The untinted program is used only while the batch still has its default coloured program and
    // the atlas reports every quad untinted.
    const bool untinted = shaderProgram_ == colouredProgram_ && untintedProgram_ && textureAtlas_->quadsAreUntinted();
    return untinted ? untintedProgram_.get() : shaderProgram_.get();
}

// Children.

void CCSpriteBatchNode::addChild(CCNode* child, int64_t zOrder, int64_t tag) {
    engineAssert(child != nullptr, "addChild: the child must not be null");
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    engineAssert(sprite != nullptr, "a sprite batch node takes only sprites as children");
    engineAssert(child->parent() == nullptr, "addChild: the child already has a parent; remove it from there first");
    // Room for the whole subtree is made first; if the atlas cannot grow, the child is left
    // unattached and nothing changes.
    if (!makeRoomFor(sprite)) return;
    CCNode::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int64_t zOrder) {
    // A null child or an unchanged z is a no-op.
    if (!child || child->zOrder() == zOrder) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    // Only direct children are removed here; anything else is ignored.
    if (!child || !children_->containsObject(child)) return;
    // The subtree's quads and descendants_ entries are removed while the child is still attached.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeChildAtIndex(uint64_t index, bool cleanup) {
    removeChild(static_cast<CCNode*>(children_->objectAtIndex(index)), cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Every descendant loses its batch pointer before the nodes, the descendant list and all quads
    // are cleared.
    for (uint64_t i = 0; i < descendants_->count(); ++i) spriteAt(descendants_.get(), i)->setBatchNode(nullptr);
    CCNode::removeAllChildrenWithCleanup(cleanup);
    descendants_->removeAllObjects();
    textureAtlas_->removeAllQuads();
}

void CCSpriteBatchNode::sortAllChildren() {
    // Runs only after something has marked the order dirty, for example appendChild.
    if (!isReorderChildDirty_) return;
    CCNode::sortAllChildren();
    const uint64_t count = childCount(this);
    // Each child sorts its own children first, so the depth-first walk below sees every level in z
    // order.
    for (uint64_t i = 0; i < count; ++i) spriteAt(children_.get(), i)->sortAllChildren();
    uint64_t index = 0;
    // Indices are handed out from 0 in walk order, and each one that differs from a sprite's
    // current index swaps quads into place.
    for (uint64_t i = 0; i < count; ++i) updateAtlasIndex(spriteAt(children_.get(), i), &index);
}

// Atlas order.

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, uint64_t* currentIndex) {
    // Places one sprite at *currentIndex. For a sprite at index 3 placed at 1, entries and quads 1
    // and 3 are exchanged, and the sprite that was at 1 is told its new index, 3.
    auto place = [&](CCSprite* placed) {
        const uint64_t oldIndex = placed->atlasIndex();
        placed->setAtlasIndex(*currentIndex);
        placed->setOrderOfArrival(0);
        if (oldIndex != *currentIndex) swap(oldIndex, *currentIndex);
        ++*currentIndex;
    };
    const uint64_t count = childCount(sprite);
    if (count == 0) {
        place(sprite);
        return;
    }
    bool placed = false;
    // The sprite comes before all its children when the first child has z ≥ 0. Otherwise it comes
    // just before its first child with z ≥ 0, or after every child if all are negative: children
    // at z −1, 0 and 2 give the −1 subtree, the sprite, then 0 and 2.
    if (spriteAt(sprite->children(), 0)->zOrder() >= 0) {
        place(sprite);
        placed = true;
    }
    for (uint64_t i = 0; i < count; ++i) {
        CCSprite* child = spriteAt(sprite->children(), i);
        if (!placed && child->zOrder() >= 0) {
            place(sprite);
            placed = true;
        }
        updateAtlasIndex(child, currentIndex);
    }
    if (!placed) place(sprite);
}

// The caller has already set the index of the sprite moving to newIndex; only the sprite moved to
// oldIndex is updated here.
void CCSpriteBatchNode::swap(uint64_t oldIndex, uint64_t newIndex) {
    descendants_->exchangeObjectAtIndex(oldIndex, newIndex);
    textureAtlas_->swapQuads(oldIndex, newIndex);
    spriteAt(descendants_.get(), oldIndex)->setAtlasIndex(oldIndex);
}

bool CCSpriteBatchNode::increaseAtlasCapacity() {
    const uint64_t capacity = textureAtlas_->capacity();
    const uint64_t most = textureAtlas_->maxCapacity();
    // Fails once the atlas is at its maximum, and the caller then leaves the sprite out.
    if (capacity >= most) {
        systemLog("CCSpriteBatchNode: the atlas is full at %lu quads; the sprite is not added",
                  static_cast<unsigned long>(capacity));
        return false;
    }
    // Grows by about a third, rounded up by the + 4: 6 becomes 9, and 9 becomes 13, never more
    // than the maximum.
    const uint64_t grown = std::min((capacity * 4 + 4) / 3, most);
    if (!textureAtlas_->resizeCapacity(grown)) {
        systemLog("CCSpriteBatchNode: the atlas could not grow to %lu quads", static_cast<unsigned long>(grown));
        return false;
    }
    return true;
}

bool CCSpriteBatchNode::growUntil(uint64_t index, uint64_t freeQuads) {
    // Grows step by step until index lies within the capacity and at least freeQuads quads are
    // free; returns false if a step fails.
    while (index >= textureAtlas_->capacity() ||
           textureAtlas_->capacity() - textureAtlas_->totalQuads() < freeQuads) {
        if (!increaseAtlasCapacity()) return false;
    }
    return true;
}

// Index 0 forces at least one growth while the capacity is 0.
bool CCSpriteBatchNode::makeRoomFor(CCSprite* sprite) { return growUntil(0, subtreeSize(sprite)); }

// Assigns the same order as updateAtlasIndex (negative-z children, the node, then the rest), but
// only renumbers: no quads or descendants_ entries move. The batch itself gets no index; the
// return value is the next free index.
uint64_t CCSpriteBatchNode::rebuildIndexInOrder(CCNode* node, uint64_t index) {
    const uint64_t count = childCount(node);
    for (uint64_t i = 0; i < count; ++i) {
        CCSprite* child = spriteAt(node->children(), i);
        if (child->zOrder() < 0) index = rebuildIndexInOrder(child, index);
    }
    if (node != this) static_cast<CCSprite*>(node)->setAtlasIndex(index++);
    for (uint64_t i = 0; i < count; ++i) {
        CCSprite* child = spriteAt(node->children(), i);
        if (child->zOrder() >= 0) index = rebuildIndexInOrder(child, index);
    }
    return index;
}

uint64_t CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite) {
    const uint64_t count = childCount(sprite);
    // Follows the last child at each level down to a sprite with no children and returns that
    // sprite's index; lowestAtlasIndexInChild does the same through first children.
    return count == 0 ? sprite->atlasIndex() : highestAtlasIndexInChild(spriteAt(sprite->children(), count - 1));
}

uint64_t CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite) {
    return childCount(sprite) == 0 ? sprite->atlasIndex() : lowestAtlasIndexInChild(spriteAt(sprite->children(), 0));
}

uint64_t CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int64_t zOrder) {
    CCNode* parent = sprite->parent();
    const uint64_t position = parent->children()->indexOfObject(sprite);
    CCSprite* previous = position > 0 ? spriteAt(parent->children(), position - 1) : nullptr;
    // A direct child of the batch goes first, or just after the previous sibling's highest index.
    if (parent == this) return position == 0 ? 0 : highestAtlasIndexInChild(previous) + 1;

    const uint64_t parentIndex = static_cast<CCSprite*>(parent)->atlasIndex();
    // A first child goes at the parent's index when its z is negative (the parent shifts up) and
    // just after the parent otherwise.
    if (position == 0) return zOrder < 0 ? parentIndex : parentIndex + 1;
    const bool sameSide = (previous->zOrder() < 0) == (zOrder < 0);
    // With the parent at 5, a previous sibling at z −1 and this sprite at z 2, the sides differ,
    // so the sprite goes at 6.
    return sameSide ? highestAtlasIndexInChild(previous) + 1 : parentIndex + 1;
}

void CCSpriteBatchNode::insertChildInAtlasAtIndex(CCSprite* sprite, uint64_t index) {
    if (!makeRoomFor(sprite)) return;
    // The quad is copied while the sprite is still unbatched, before setBatchNode changes where
    // its quad is kept.
    const ccV3F_C4B_T2F_Quad quad = sprite->quad();
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    textureAtlas_->insertQuad(&quad, index);
    descendants_->insertObject(sprite, index);
    // Every descendant after the inserted one moves up by one, keeping position equal to atlas
    // index.
    for (uint64_t i = index + 1; i < descendants_->count(); ++i) {
        CCSprite* later = spriteAt(descendants_.get(), i);
        later->setAtlasIndex(later->atlasIndex() + 1);
    }
    for (uint64_t i = 0; i < childCount(sprite); ++i) {
        CCSprite* child = spriteAt(sprite->children(), i);
        // Children are inserted after their parent, each at the index worked out from its parent
        // and siblings.
        insertChildInAtlasAtIndex(child, atlasIndexForChild(child, child->zOrder()));
    }
}

// The subtree is appended at the end regardless of z, and the dirty flag lets the next
// sortAllChildren swap it into place.
void CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    isReorderChildDirty_ = true;
    const ccV3F_C4B_T2F_Quad quad = sprite->quad();
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    engineAssert(growUntil(0, 1), "appendChild: the atlas has no room for the sprite");
    descendants_->addObject(sprite);
    const uint64_t index = descendants_->count() - 1;
    sprite->setAtlasIndex(index);
    textureAtlas_->insertQuad(&quad, index);
    for (uint64_t i = 0; i < childCount(sprite); ++i) appendChild(spriteAt(sprite->children(), i));
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    // The range check skips sprites whose index is CCSpriteIndexNotInitialized or past the last
    // quad.
    if (sprite->atlasIndex() < textureAtlas_->totalQuads()) textureAtlas_->removeQuadAtIndex(sprite->atlasIndex());
    sprite->setBatchNode(nullptr);
    const uint64_t position = descendants_->indexOfObject(sprite);
    if (position < descendants_->count()) {
        descendants_->removeObjectAtIndex(position);
        // Later descendants shift down by one, so the children removed next are found by their
        // updated indices.
        for (uint64_t i = position; i < descendants_->count(); ++i) {
            CCSprite* later = spriteAt(descendants_.get(), i);
            later->setAtlasIndex(later->atlasIndex() - 1);
        }
    }
    for (uint64_t i = 0; i < childCount(sprite); ++i) removeSpriteFromAtlas(spriteAt(sprite->children(), i));
}

// Quad extension.

void CCSpriteBatchNode::insertQuadFromSprite(CCSprite* sprite, uint64_t index) {
    // Adds a quad for a sprite that becomes neither a child nor an entry in descendants_, and
    // writes its positions straight away through updateTransform.
    if (!growUntil(index, 1)) return;
    const ccV3F_C4B_T2F_Quad quad = sprite->quad();
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    textureAtlas_->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

void CCSpriteBatchNode::updateQuadFromSprite(CCSprite* sprite, uint64_t index) {
    // Unlike insertQuadFromSprite, nothing is inserted: the quad already at index is overwritten
    // from the sprite's transform.
    if (!growUntil(index, 1)) return;
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

CCSpriteBatchNode* CCSpriteBatchNode::addSpriteWithoutQuad(CCSprite* sprite, int64_t zOrder, int64_t tag) {
    // The z order doubles as the atlas index, and descendants_ stays sorted by ascending index at
    // the insert below.
    sprite->setAtlasIndex(static_cast<uint64_t>(zOrder));
    uint64_t position = 0;
    while (position < descendants_->count() &&
           spriteAt(descendants_.get(), position)->atlasIndex() < static_cast<uint64_t>(zOrder)) {
        ++position;
    }
    descendants_->insertObject(sprite, position);
    // The node's own addChild: no quad is appended for this sprite.
    CCNode::addChild(sprite, zOrder, tag);
    reorderBatch(false);
    return this;
}

// Texture and blend.

void CCSpriteBatchNode::updateBlendFunc() {
    const CCTexture2D* texture = textureAtlas_->texture();
    // The blend is only ever switched to non-premultiplied; for a premultiplied texture blendFunc_
    // is left as it is.
    if (!texture || !texture->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

CCTexture2D* CCSpriteBatchNode::texture() const { return textureAtlas_->texture(); }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* atlas) { textureAtlas_ = atlas; }
