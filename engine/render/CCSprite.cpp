/*
 * Implements a textured quad node that draws itself with one four-vertex triangle strip or, inside
 * a batch node, keeps its vertex positions in the batch's texture atlas at atlasIndex_. Transform
 * setters only mark batched sprites dirty. updateTransform then either adds a new translation to
 * the corner offsets saved by the last full rewrite (moveQuad) or recomputes every corner from the
 * transform to the batch (rewriteQuad), and then visits the children. Texture rect, flips and
 * frames all pass through setTextureRect, which sets content size, texture coordinates and the
 * centred offset. Colour and opacity changes are folded into the quad colours and pushed into the
 * atlas when batched.
 */
#include "engine/render/CCSprite.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <utility>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCContentScale.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// A null texture counts as GL name 0, so two null textures compare equal in the frame checks
// below.
uint32_t nameOf(const CCTexture2D* texture) { return texture ? texture->name() : 0; }

// The whole texture in points; a null texture gives a zero rect, so such a sprite has zero size.
CGRect wholeContentOf(const CCTexture2D* texture) {
    return texture ? CGRect{CGPointZero, texture->contentSize()} : CGRectZero;
}

// Children of a batched sprite are sprites (addChild refuses anything else).
CCSprite* spriteAt(const CCArray* children, uint64_t index) {
    return static_cast<CCSprite*>(children->objectAtIndex(index));
}

}  // namespace

// Constructors.

CCSprite* CCSprite::node() { return createAutoreleased<CCSprite>(); }

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture, CGRect rect) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::spriteWithFile(const std::string& file) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithFile(file); });
}

CCSprite* CCSprite::spriteWithFile(const std::string& file, CGRect rect) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithFile(file, rect); });
}

CCSprite* CCSprite::spriteWithSpriteFrame(CCSpriteFrame* frame) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::spriteWithSpriteFrameName(const std::string& name) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithSpriteFrameName(name); });
}

CCSprite* CCSprite::spriteWithCGImage(const PlatformImage* image, const std::string& key) {
    return createAutoreleased<CCSprite>([&](CCSprite* s) { return s->initWithCGImage(image, key); });
}

CCSprite::CCSprite() = default;
CCSprite::~CCSprite() = default;

std::string CCSprite::description() const {
    char text[256];
    // snprintf truncates anything past 255 characters; className() is virtual, so subclasses show
    // their own name here.
    std::snprintf(text, sizeof text, "<%s = %p | Rect = (%.2f,%.2f,%.2f,%.2f) | tag = %ld | atlasIndex = %ld>",
                  className(), static_cast<const void*>(this), rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height, static_cast<long>(tag_), static_cast<long>(atlasIndex_));
    return text;
}

// Initialisers.

bool CCSprite::init() { return initWithTexture(nullptr, CGRectZero, false); }

// Order matters: setTexture runs before setTextureRect because texture coordinates need the
// texture, and setBatchNode(nullptr) comes last to write the unbatched positions from the final
// rect and offset.
bool CCSprite::initWithTexture(CCTexture2D* texture, CGRect rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    // drawsWithSpriteProgram later compares against this same cached program to decide on plain
    // blending and the untinted fast path.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    batchMarks_.dirty = batchMarks_.recursiveDirty = false;
    opacityModifyRGB_ = true;
    // Premultiplied-alpha blending is the default; setTexture replaces it through updateBlendFunc
    // unless the texture passed equals the current one (a null texture on a fresh sprite keeps
    // this default).
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    flipX_ = flipY_ = false;
    setAnchorPoint(CGPointMake(0.5, 0.5));
    offsetPosition_ = CGPointZero;
    batchMarks_.hasChildren = false;
    batchNode_ = nullptr;
    quad_ = {};
    const ccColor4B white{255, 255, 255, 255};
    // Opaque white on every corner, so an untouched sprite counts as untinted in draw.
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = white;
    setTexture(texture);
    // Passing rect.size as the untrimmed size makes the content size equal the rect, so the
    // centring term in setTextureRect is zero.
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture, CGRect rect) { return initWithTexture(texture, rect, false); }

bool CCSprite::initWithTexture(CCTexture2D* texture) { return initWithTexture(texture, wholeContentOf(texture)); }

bool CCSprite::initWithFile(const std::string& file) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    // Short-circuit: a file the cache cannot load returns false without running the initialiser.
    return texture && initWithTexture(texture, wholeContentOf(texture));
}

bool CCSprite::initWithFile(const std::string& file, CGRect rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    // A null frame fails; setDisplayFrame then applies the frame's offset and original size, which
    // initWithTexture ignored.
    if (!frame || !initWithTexture(frame->texture(), frame->rect())) return false;
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

bool CCSprite::initWithCGImage(const PlatformImage* image, const std::string& key) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addCGImage(image, key);
    // No null check here: a null texture yields a zero rect and the initialiser still reports
    // success.
    return initWithTexture(texture, wholeContentOf(texture));
}

// Batched mode.

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    batchNode_ = batchNode;
    // The batched mark gates setDirtyIfBatched, so unbatched sprites skip all dirty bookkeeping.
    batchMarks_.batched = batchNode != nullptr;
    forgetPlacedQuad();
    if (batchNode) {
        transformToBatch_ = CGAffineTransformIdentity;
        // The sprite shares the batch's atlas; writeQuad and quad() read and write its slot once
        // atlasIndex_ is set.
        textureAtlas_ = batchNode->textureAtlas();
    } else {
        // Resetting the index sends writeQuad and updateColor back to the local quad_, which draw
        // reads.
        atlasIndex_ = CCSpriteIndexNotInitialized;
        textureAtlas_ = nullptr;
        batchMarks_.dirty = batchMarks_.recursiveDirty = false;
        writeUnbatchedPositions();
    }
}

ccV3F_C4B_T2F_Quad CCSprite::quad() const {
    // Colours and texture coordinates always come from quad_; only positions are taken from the
    // atlas, because batched positions are written there.
    ccV3F_C4B_T2F_Quad result = quad_;
    if (hasQuadInAtlas()) {
        const ccV3F_C4B_T2F_Quad& placed = textureAtlas_->quadAt(atlasIndex_);
        result.tl.vertices = placed.tl.vertices;
        result.bl.vertices = placed.bl.vertices;
        result.tr.vertices = placed.tr.vertices;
        result.br.vertices = placed.br.vertices;
    }
    return result;
}

// True only with an atlas and an index inside its current quad count.
bool CCSprite::hasQuadInAtlas() const { return textureAtlas_ && atlasIndex_ < textureAtlas_->totalQuads(); }

inline void CCSprite::writeQuad(const ccVertex3F& bl, const ccVertex3F& br, const ccVertex3F& tl, const ccVertex3F& tr) {
    // Unbatched or not yet placed: positions go into the local quad.
    if (!textureAtlas_ || atlasIndex_ == CCSpriteIndexNotInitialized) {
        quad_.bl.vertices = bl;
        quad_.br.vertices = br;
        quad_.tl.vertices = tl;
        quad_.tr.vertices = tr;
        return;
    }
    // The placed quad already holds current colours and texture coordinates, so only positions
    // need writing.
    if (placedQuadCurrent_) {
        textureAtlas_->writeQuadPositions(atlasIndex_, bl, br, tl, tr);
        return;
    }
    // Otherwise the whole quad is written, merging new positions with quad_'s colours and texture
    // coordinates, and the flag lets later writes take the cheaper path.
    textureAtlas_->writeQuad(atlasIndex_, [&](ccV3F_C4B_T2F_Quad& placed) {
        placed.tl = {tl, quad_.tl.colors, quad_.tl.texCoords};
        placed.bl = {bl, quad_.bl.colors, quad_.bl.texCoords};
        placed.tr = {tr, quad_.tr.colors, quad_.tr.texCoords};
        placed.br = {br, quad_.br.colors, quad_.br.texCoords};
    });
    placedQuadCurrent_ = true;
}

inline bool CCSprite::canMoveQuad() const {
    // A hidden sprite needs a zeroed quad, a sprite under another sprite depends on its parent's
    // transform, and a changed basis invalidates the saved offsets; each of these needs a full
    // rewrite.
    return quadMovable_ && visible_ && parent_ == batchNode_ && !transformBasisChanged_;
}

void CCSprite::updateTransform() {
    // Flags are cleared after writing, so a setter called during the write would be lost only if
    // it ran before this point.
    if (dirty()) {
        if (canMoveQuad()) {
            moveQuad();
        } else {
            rewriteQuad();
        }
        batchMarks_.dirty = batchMarks_.recursiveDirty = false;
    }
    // Children are visited even when this sprite is clean, because a child may be dirty on its
    // own.
    if (batchMarks_.hasChildren) updateTransforms(children_.get());
}

void CCSprite::updateTransforms(const CCArray* array) {
    constexpr uint64_t kFetchAhead = 8;
    const ccArray* sprites = array->data();
    for (uint64_t i = 0; i < sprites->count; ++i) {
        // Prefetching the sprite eight slots ahead (for writing) and its atlas field (for reading)
        // is only a cache hint; the loop gives the same result without it.
        if (i + kFetchAhead < sprites->count) {
            const auto* ahead = static_cast<const CCSprite*>(sprites->slots[i + kFetchAhead]);
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(&ahead->textureAtlas_, 0);
        }
        static_cast<CCSprite*>(sprites->slots[i])->updateTransform();
    }
}

// The same sums as a whole rewrite, (x * a + y * c) + tx, with the first term
// kept from it.
inline void CCSprite::moveQuad() {
    // Example: a saved offset of (10, 0) with a new translation of (5, 5) puts that corner at (15,
    // 5), exactly what rewriteQuad would compute for an unchanged basis.
    const CGPoint translation = translationAfterMove();
    const float tx = static_cast<float>(translation.x), ty = static_cast<float>(translation.y);
    auto corner = [&](const ccVertex2F& offset) { return ccVertex3F{offset.x + tx, offset.y + ty, vertexZ_}; };
    // Written only when they change, so that a sprite that keeps moving
    // leaves this line clean.
    if (shouldBeHidden_) shouldBeHidden_ = false;
    // After a move transformToBatch_ no longer matches the node, so currentTransformToBatch
    // recomputes it if a child asks.
    if (!transformToBatchStale_) transformToBatchStale_ = true;
    textureAtlas_->writeQuadPositions(atlasIndex_, corner(cornerOffsets_[0]), corner(cornerOffsets_[1]),
                                      corner(cornerOffsets_[2]), corner(cornerOffsets_[3]));
}

[[gnu::noinline]] void CCSprite::rewriteQuad() {
    // Inside a batch every parent other than the batch is a sprite.
    auto* parentSprite = parent_ && parent_ != batchNode_ ? static_cast<CCSprite*>(parent_) : nullptr;
    // Hiding propagates downward because updateTransform rewrites a parent before its children, so
    // the parent's flag is already current; the zero quad keeps the atlas slot but covers no
    // pixels.
    if (!visible_ || (parentSprite && parentSprite->shouldBeHidden_)) {
        shouldBeHidden_ = true;
        writeQuad({}, {}, {}, {});
        return;
    }
    shouldBeHidden_ = false;
    // A direct child of the batch uses its own node-to-parent transform; deeper sprites compose it
    // with the parent's transform to the batch.
    transformToBatch_ = parentSprite ? CGAffineTransformConcat(nodeToParentTransform(),
                                                               parentSprite->currentTransformToBatch())
                                     : nodeToParentTransform();
    transformToBatchStale_ = false;
    // The corners span the rect placed at offsetPosition_; with an identity transform, offset
    // (0,0) and a 20x10 rect they are (0,0), (20,0), (0,10), (20,10) in bl, br, tl, tr order.
    const float x1 = static_cast<float>(offsetPosition_.x);
    const float y1 = static_cast<float>(offsetPosition_.y);
    const float x2 = x1 + static_cast<float>(rect_.size.width);
    const float y2 = y1 + static_cast<float>(rect_.size.height);
    const float a = static_cast<float>(transformToBatch_.a), b = static_cast<float>(transformToBatch_.b);
    const float c = static_cast<float>(transformToBatch_.c), d = static_cast<float>(transformToBatch_.d);
    const float tx = static_cast<float>(transformToBatch_.tx), ty = static_cast<float>(transformToBatch_.ty);
    // Only the linear part is applied here; the translation is added in corner, the split moveQuad
    // relies on to reuse these offsets.
    const ccVertex2F offsets[4] = {{x1 * a + y1 * c, x1 * b + y1 * d},
                                   {x2 * a + y1 * c, x2 * b + y1 * d},
                                   {x1 * a + y2 * c, x1 * b + y2 * d},
                                   {x2 * a + y2 * c, x2 * b + y2 * d}};
    auto corner = [&](const ccVertex2F& offset) { return ccVertex3F{offset.x + tx, offset.y + ty, vertexZ_}; };
    writeQuad(corner(offsets[0]), corner(offsets[1]), corner(offsets[2]), corner(offsets[3]));
    // Kept for moves while the transform is the node's own, from a basis a
    // later move keeps (one without skew).
    quadMovable_ =
        placedQuadCurrent_ && !batchMarks_.hasChildren && !parentSprite && transformFromNode_ && !transformBasisDirty_;
    if (quadMovable_) {
        std::copy(std::begin(offsets), std::end(offsets), cornerOffsets_);
        transformBasisChanged_ = false;
    }
}

const CGAffineTransform& CCSprite::currentTransformToBatch() {
    // Only moveQuad marks this stale, and it runs only for sprites without a parent sprite, so the
    // node's own transform is the whole transform to the batch.
    if (transformToBatchStale_) {
        transformToBatch_ = nodeToParentTransform();
        transformToBatchStale_ = false;
    }
    return transformToBatch_;
}

void CCSprite::setDirtyRecursively(bool dirty) {
    // The passed value applies to this sprite only; children are always marked dirty.
    batchMarks_.dirty = batchMarks_.recursiveDirty = dirty;
    if (!batchMarks_.hasChildren) return;
    for (uint64_t i = 0; i < children_->count(); ++i) spriteAt(children_.get(), i)->setDirtyRecursively(true);
}

void CCSprite::setReorderChildDirtyRecursively() {
    // An already set flag means the ancestors were marked too, so the walk stops at once.
    if (isReorderChildDirty_) return;
    isReorderChildDirty_ = true;
    for (CCNode* ancestor = parent_; ancestor && ancestor != batchNode_; ancestor = ancestor->parent()) {
        // Below the batch node every ancestor is a sprite, which makes this cast valid.
        static_cast<CCSprite*>(ancestor)->isReorderChildDirty_ = true;
    }
}

void CCSprite::setDirtyIfBatched() {
    // recursiveDirty already set means the subtree is marked, so several setters in one frame walk
    // the children only once.
    if (!batchMarks_.batched || batchMarks_.recursiveDirty) return;
    batchMarks_.dirty = batchMarks_.recursiveDirty = true;
    if (batchMarks_.hasChildren) setDirtyRecursively(true);
}

// Texture rectangle.

void CCSprite::setTextureRect(CGRect rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize) {
    rectRotated_ = rotated;
    // The content size is set first because the centring below reads contentSize_.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CGPoint relativeOffset = unflippedOffsetPositionFromCenter_;
    if (flipX_) relativeOffset.x = -relativeOffset.x;
    if (flipY_) relativeOffset.y = -relativeOffset.y;
    // The trimmed rect is centred in the content and then shifted by the frame offset: content
    // 100x80, rect 60x40 and offset (5,-3) give (25,17); with flipX the x offset flips and gives
    // 15.
    offsetPosition_.x = relativeOffset.x + (contentSize_.width - rect_.size.width) / 2;
    offsetPosition_.y = relativeOffset.y + (contentSize_.height - rect_.size.height) / 2;
    // New geometry invalidates the corner offsets saved for moveQuad.
    quadMovable_ = false;

    if (batchNode_) {
        // Batched sprites only mark dirty; updateTransform writes the atlas later.
        batchMarks_.dirty = true;
    } else {
        writeUnbatchedPositions();
    }
}

// Positions in node space with z of 0, from offsetPosition_ and the rect size.
void CCSprite::writeUnbatchedPositions() {
    const float x1 = static_cast<float>(offsetPosition_.x);
    const float y1 = static_cast<float>(offsetPosition_.y);
    const float x2 = x1 + static_cast<float>(rect_.size.width);
    const float y2 = y1 + static_cast<float>(rect_.size.height);
    quad_.bl.vertices = {x1, y1, 0};
    quad_.br.vertices = {x2, y1, 0};
    quad_.tl.vertices = {x1, y2, 0};
    quad_.tr.vertices = {x2, y2, 0};
}

void CCSprite::setTextureCoords(CGRect rect) {
    // A batched sprite samples the atlas texture, not its own; with no texture the coordinates
    // stay unchanged.
    const CCTexture2D* texture = batchNode_ ? (textureAtlas_ ? textureAtlas_->texture() : nullptr) : texture_.get();
    if (!texture) return;
    forgetPlacedQuad();
    // Coordinates are pixel positions divided by the texture's pixel size: rect (32,0,64,32) in a
    // 256x128 texture at content scale 1 gives left 0.125, right 0.375, top 0, bottom 0.25.
    rect = CCRectPointsToPixels(rect);
    const float width = static_cast<float>(texture->pixelsWide());
    const float height = static_cast<float>(texture->pixelsHigh());
    const float x = static_cast<float>(rect.origin.x), y = static_cast<float>(rect.origin.y);
    const float w = static_cast<float>(rect.size.width), h = static_cast<float>(rect.size.height);

    if (rectRotated_) {
        // The image lies turned in the texture: h pixels wide, w pixels high.
        float left = x / width, right = (x + h) / width;
        float top = y / height, bottom = (y + w) / height;
        // Because the image is turned, a horizontal flip swaps the vertical coordinates and a
        // vertical flip swaps the horizontal ones.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoords = {left, top};
        quad_.br.texCoords = {left, bottom};
        quad_.tl.texCoords = {right, top};
        quad_.tr.texCoords = {right, bottom};
    } else {
        float left = x / width, right = (x + w) / width;
        float top = y / height, bottom = (y + h) / height;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // Texture row y is the image top, so bottom corners take the larger v.
        quad_.bl.texCoords = {left, bottom};
        quad_.br.texCoords = {right, bottom};
        quad_.tl.texCoords = {left, top};
        quad_.tr.texCoords = {right, top};
    }
}

// Frames.

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    unflippedOffsetPositionFromCenter_ = frame->offset();
    CCTexture2D* texture = frame->texture();
    // Frames on the same GL texture keep the current texture object and its blend settings.
    if (nameOf(texture) != nameOf(texture_.get())) setTexture(texture);
    rectRotated_ = frame->rotated();
    setTextureRect(frame->rect(), rectRotated_, frame->originalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
    // Rotation and content size are not compared, only rect, texture name and offset.
    return frame->rect() == rect_ && nameOf(frame->texture()) == nameOf(texture_.get()) &&
           frame->offset() == unflippedOffsetPositionFromCenter_;
}

CCSpriteFrame* CCSprite::displayFrame() const {
    // A new frame is built from the current state, converted back to pixels.
    return CCSpriteFrame::frameWithTexture(texture_.get(), CCRectPointsToPixels(rect_), rectRotated_,
                                           CCPointPointsToPixels(unflippedOffsetPositionFromCenter_),
                                           CCSizePointsToPixels(contentSize_));
}

// Flips.

void CCSprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    // Rerunning setTextureRect with the current rect and content size reflips both the coordinates
    // and the offset.
    setTextureRect(rect_, rectRotated_, contentSize_);
}

void CCSprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    setTextureRect(rect_, rectRotated_, contentSize_);
}

// Colour.

void CCSprite::updateColor() {
    // With opacityModifyRGB_ the colour is premultiplied and truncated: (200,100,50) at opacity
    // 128 becomes (100,50,25).
    ccColor4B color{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    if (opacityModifyRGB_) {
        const float factor = displayedOpacity_ / 255.0f;
        color.r = static_cast<uint8_t>(color.r * factor);
        color.g = static_cast<uint8_t>(color.g * factor);
        color.b = static_cast<uint8_t>(color.b * factor);
    }
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = color;
    // Unbatched, quad_ is what draw reads, so nothing else needs updating.
    if (!batchNode_) return;
    if (hasQuadInAtlas()) {
        // The atlas holds the positions: only the colours change there.
        textureAtlas_->writeQuad(atlasIndex_, [color](ccV3F_C4B_T2F_Quad& placed) {
            placed.bl.colors = placed.br.colors = placed.tl.colors = placed.tr.colors = color;
        });
    } else if (atlasIndex_ != CCSpriteIndexNotInitialized) {
        // With an index assigned but no slot inside the atlas count, the whole local quad is
        // handed to updateQuad.
        textureAtlas_->updateQuad(&quad_, atlasIndex_);
    } else {
        // Not placed yet: marking dirty makes the next updateTransform write the full quad with
        // these colours.
        forgetPlacedQuad();
        batchMarks_.dirty = true;
    }
}

void CCSprite::setColor(const ccColor3B& color) {
    // The base stores the colour and works out the displayed colour that updateColor reads; the
    // other colour and opacity setters follow the same order.
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacity(uint8_t opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    // Skipping an unchanged value matters because updateBlendFunc calls this on every texture
    // change.
    if (opacityModifyRGB_ == modify) return;
    opacityModifyRGB_ = modify;
    updateColor();
}

// Texture and blend.

void CCSprite::setTexture(CCTexture2D* texture) {
    // Batched sprites draw with the atlas texture, so their own texture is left unchanged; setting
    // the current texture again skips the blend recomputation.
    if (batchNode_ || texture == texture_.get()) return;
    texture_ = texture;
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Premultiplied textures blend with GL_ONE and premultiplied vertex colours; others use source
    // alpha and plain colours, keeping colour and blend in step.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

bool CCSprite::drawsWithSpriteProgram() const {
    return shaderProgram_.get() == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
}

bool CCSprite::blendsPlainly() const {
    // The usual over blend in either alpha form, and only with the default program.
    const bool plainBlend = (blendFunc_.src == GL_ONE || blendFunc_.src == GL_SRC_ALPHA) &&
                            blendFunc_.dst == GL_ONE_MINUS_SRC_ALPHA;
    return plainBlend && drawsWithSpriteProgram();
}

bool CCSprite::drawsOpaque() const {
    // Opaque texture, plain blend and full alpha on every corner let draw switch blending off.
    if (!texture_ || !texture_->isOpaque() || !blendsPlainly()) return false;
    for (const ccV3F_C4B_T2F* corner : {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr}) {
        if (corner->colors.a != 255) return false;
    }
    return true;
}

// Drawing.

void CCSprite::draw() {
    // The quad is copied so that trimming changes only what is drawn, never quad_.
    ccV3F_C4B_T2F_Quad drawn = quad_;
    const bool opaque = drawsOpaque();
    // Only translucent, non-mipmapped textures with plain blending are trimmed; when
    // trimQuadToTexels returns false nothing is drawn this frame.
    if (texture_ && !opaque && !texture_->hasMipmaps() && blendsPlainly() &&
        !trimQuadToTexels(drawn, texture_->texelMargins())) {
        return;
    }
    stateCacheEnableServerState(glServerState_);
    // Multiplying by opaque white changes no texel: an untinted sprite draws
    // the same pixels with the program that has no per-vertex colour.
    const bool untinted = drawsWithSpriteProgram() && !quadIsTinted(drawn);
    CCGLProgram* program =
        untinted ? CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture) : shaderProgram_.get();
    // A null program is tolerated: the draw goes ahead without binding one.
    if (program) {
        program->use();
        program->setUniformsForBuiltins();
    }
    if (opaque) {
        // GL_ONE, GL_ZERO writes the source unchanged, which equals blending when every texel and
        // colour is opaque.
        stateCacheBlendFunc(GL_ONE, GL_ZERO);
    } else {
        stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    }
    stateCacheBindTexture2D(nameOf(texture_.get()));
    // Unbinds any vertex array object: the quad is read from client memory.
    stateCacheEnableVertexAttribs(untinted ? kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords
                                           : kCCVertexAttribFlag_PosColorTex);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    // Attributes are interleaved, one vertex per stride, and read from the copy on the stack
    // starting at tl in the struct's member order.
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    const auto* first = reinterpret_cast<const uint8_t*>(&drawn.tl);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                             first + offsetof(ccV3F_C4B_T2F, vertices));
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             first + offsetof(ccV3F_C4B_T2F, texCoords));
    // The untinted program takes no colour attribute, so its pointer is not set.
    if (!untinted) {
        gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 first + offsetof(ccV3F_C4B_T2F, colors));
    }
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCounter;
}

// Children.

void CCSprite::addChild(CCNode* child, int64_t zOrder, int64_t tag) {
    if (batchNode_) {
        // In a batch, children must be parentless sprites; makeRoomFor returning false leaves the
        // child unadded.
        engineAssert(child != nullptr, "addChild: the child must not be null");
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        engineAssert(sprite != nullptr, "a sprite in a batch node takes only sprites as children");
        engineAssert(child->parent() == nullptr, "addChild: the child already has a parent; remove it from there first");
        if (!batchNode_->makeRoomFor(sprite)) return;
        batchNode_->appendChild(sprite);
        // Marks this sprite and its ancestors so the batch re-sorts the new child.
        if (!isReorderChildDirty_) setReorderChildDirtyRecursively();
    }
    CCNodeRGBA::addChild(child, zOrder, tag);
    batchMarks_.hasChildren = true;
    // Children need full rewrites, so moves are disabled until the next qualifying rewrite.
    quadMovable_ = false;
}

void CCSprite::reorderChild(CCNode* child, int64_t zOrder) {
    // A null child or an unchanged z order does nothing.
    if (!child || child->zOrder() == zOrder) return;
    if (batchNode_ && !isReorderChildDirty_) {
        setReorderChildDirtyRecursively();
        // The batch is asked to reorder only when the flag was not already set.
        batchNode_->reorderBatch(true);
    }
    CCNodeRGBA::reorderChild(child, zOrder);
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    // Only actual children are removed from the atlas before the base removes them.
    if (batchNode_ && child && children_ && children_->containsObject(child)) {
        batchNode_->removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    }
    CCNodeRGBA::removeChild(child, cleanup);
    // Recomputed from the remaining children, since other children may still exist.
    batchMarks_.hasChildren = children_ && children_->count() > 0;
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (batchNode_ && children_) {
        // Every child leaves the atlas before the base drops them all.
        for (uint64_t i = 0; i < children_->count(); ++i) batchNode_->removeSpriteFromAtlas(spriteAt(children_.get(), i));
    }
    CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    batchMarks_.hasChildren = false;
}

void CCSprite::sortAllChildren() {
    // Sorting runs only when something was flagged; in a batch it recurses so nested sprites sort
    // their children too.
    if (!isReorderChildDirty_) return;
    CCNodeRGBA::sortAllChildren();
    if (batchNode_ && children_) {
        for (uint64_t i = 0; i < children_->count(); ++i) spriteAt(children_.get(), i)->sortAllChildren();
    }
}

// Transform setters.

void CCSprite::setPosition(CGPoint position) {
    // Each transform setter stores the value through the base and then marks a batched sprite
    // dirty; unbatched sprites need no mark.
    CCNodeRGBA::setPosition(position);
    setDirtyIfBatched();
}

void CCSprite::setRotation(float degrees) {
    CCNodeRGBA::setRotation(degrees);
    setDirtyIfBatched();
}

void CCSprite::setRotationX(float degrees) {
    CCNodeRGBA::setRotationX(degrees);
    setDirtyIfBatched();
}

void CCSprite::setRotationY(float degrees) {
    CCNodeRGBA::setRotationY(degrees);
    setDirtyIfBatched();
}

void CCSprite::setSkewX(float degrees) {
    CCNodeRGBA::setSkewX(degrees);
    setDirtyIfBatched();
}

void CCSprite::setSkewY(float degrees) {
    CCNodeRGBA::setSkewY(degrees);
    setDirtyIfBatched();
}

void CCSprite::setScaleX(float scale) {
    CCNodeRGBA::setScaleX(scale);
    setDirtyIfBatched();
}

void CCSprite::setScaleY(float scale) {
    CCNodeRGBA::setScaleY(scale);
    setDirtyIfBatched();
}

void CCSprite::setScale(float scale) {
    CCNodeRGBA::setScale(scale);
    setDirtyIfBatched();
}

void CCSprite::setVertexZ(float vertexZ) {
    // vertexZ_ is written into every corner, so a batched quad must be rewritten.
    CCNodeRGBA::setVertexZ(vertexZ);
    setDirtyIfBatched();
}

void CCSprite::setAnchorPoint(CGPoint anchorPoint) {
    CCNodeRGBA::setAnchorPoint(anchorPoint);
    setDirtyIfBatched();
}

void CCSprite::setVisible(bool visible) {
    // Visibility is marked as well, because hiding must zero the quad in the atlas.
    CCNodeRGBA::setVisible(visible);
    setDirtyIfBatched();
}
