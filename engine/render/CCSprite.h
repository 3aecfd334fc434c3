#pragma once
// CCSprite: a node that shows one rectangle of a texture (or a sprite frame)
// with flips, colour, opacity and a blend function.
//
// On its own a sprite draws its quad from client memory as one triangle
// strip. Inside a sprite batch node it instead keeps its quad in the batch's
// texture atlas at its atlas index: setters only mark it dirty, and the batch
// has it rewrite the quad (updateTransform) before the one draw of the atlas.
// The rewrite goes straight into the atlas: while the sprite has a quad
// there, that quad's positions are the sprite's.

#include <cstdint>
#include <string>

#include "engine/core/CCNodeRGBA.h"
#include "engine/render/CCTextureProtocol.h"

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;
struct PlatformImage;

// The atlas index of a sprite that has no quad in an atlas.
inline constexpr uint64_t CCSpriteIndexNotInitialized = 0xFFFFFFFF;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    static CCSprite* node();
    static CCSprite* spriteWithTexture(CCTexture2D* texture);
    static CCSprite* spriteWithTexture(CCTexture2D* texture, CGRect rect);
    static CCSprite* spriteWithFile(const std::string& file);
    static CCSprite* spriteWithFile(const std::string& file, CGRect rect);
    static CCSprite* spriteWithSpriteFrame(CCSpriteFrame* frame);
    static CCSprite* spriteWithSpriteFrameName(const std::string& name);
    static CCSprite* spriteWithCGImage(const PlatformImage* image, const std::string& key);

    CCSprite();
    ~CCSprite() override;
    const char* className() const override { return "CCSprite"; }
    // "<CCSprite = 0x.. | Rect = (x,y,w,h) | tag = n | atlasIndex = i>"
    std::string description() const override;

    // No texture and an empty rectangle.
    bool init() override;
    // The designated initialiser; the rectangle is in points.
    virtual bool initWithTexture(CCTexture2D* texture, CGRect rect, bool rotated);
    virtual bool initWithTexture(CCTexture2D* texture, CGRect rect);
    // The texture's whole content.
    virtual bool initWithTexture(CCTexture2D* texture);
    // False when the image does not load.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, CGRect rect);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    // False when the cache has no frame of that name.
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithCGImage(const PlatformImage* image, const std::string& key);

    // Batched mode.
    CCSpriteBatchNode* batchNode() const { return batchNode_; }
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    CCTextureAtlas* textureAtlas() const { return textureAtlas_; }
    virtual void setTextureAtlas(CCTextureAtlas* atlas) {
        textureAtlas_ = atlas;
        forgetPlacedQuad();
    }
    uint64_t atlasIndex() const { return atlasIndex_; }
    virtual void setAtlasIndex(uint64_t index) {
        atlasIndex_ = index;
        forgetPlacedQuad();
    }
    virtual bool dirty() const { return batchMarks_.dirty; }
    virtual void setDirty(bool dirty) { batchMarks_.dirty = dirty; }
    // Rewrites the quad in the atlas when dirty, then asks the children.
    virtual void updateTransform();
    // Sends updateTransform to each sprite of the array in order. Sprites
    // sorted by z lie apart in memory: each is fetched a few updates ahead.
    static void updateTransforms(const CCArray* sprites);
    virtual void setDirtyRecursively(bool dirty);
    virtual void setReorderChildDirtyRecursively();

    // The texture rectangle, in points.
    virtual void setTextureRect(CGRect rect);
    virtual void setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize);
    virtual void setVertexRect(CGRect rect) {
        rect_ = rect;
        quadMovable_ = false;
    }
    virtual void setTextureCoords(CGRect rect);
    CGRect textureRect() const { return rect_; }
    bool textureRectRotated() const { return rectRotated_; }
    CGPoint offsetPosition() const { return offsetPosition_; }
    ccV3F_C4B_T2F_Quad quad() const;

    // Frames.
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    // A new frame of what the sprite shows now.
    virtual CCSpriteFrame* displayFrame() const;

    // Older names. A sprite of the batch node's texture, attached to the batch node.
    [[deprecated("use spriteWithTexture(batchNode->texture(), rect), then setBatchNode")]]
    static CCSprite* spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    [[deprecated("use initWithTexture(batchNode->texture(), rect), then setBatchNode")]]
    bool initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    [[deprecated("use displayFrame")]]
    CCSpriteFrame* displayedFrame() const { return displayFrame(); }

    // Flips.
    virtual void setFlipX(bool flip);
    virtual bool flipX() const { return flipX_; }
    virtual void setFlipY(bool flip);
    virtual bool flipY() const { return flipY_; }

    // Colour.
    virtual void updateColor();
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Texture and blend.
    CCTexture2D* texture() const override { return texture_.get(); }
    // Ignored while batched: the batch's texture rules.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    virtual void updateBlendFunc();
    // Whether the sprite program draws with a blend that keeps an opaque
    // source as it is and leaves the framebuffer as it was under a fully
    // transparent texel.
    bool blendsPlainly() const;
    // Whether blending would leave only the sprite's own colour: it blends
    // plainly an opaque texture with opaque vertex colours.
    bool drawsOpaque() const;

    // Drawing (unbatched only; the batch draws batched sprites). A sprite
    // whose every fragment comes out opaque is drawn without blending, and a
    // blended one only over the part of its texture that is not fully
    // transparent: the same pixels, fewer of them read or shaded.
    void draw() override;

    // Children: while batched they join the batch's atlas.
    using CCNode::addChild;
    void addChild(CCNode* child, int64_t zOrder, int64_t tag) override;
    void reorderChild(CCNode* child, int64_t zOrder) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;

    // Transform setters mark a batched sprite (and its children) dirty;
    // setIgnoreAnchorPointForPosition does not.
    void setPosition(CGPoint position) override;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    void setVertexZ(float vertexZ) override;
    void setAnchorPoint(CGPoint anchorPoint) override;
    void setVisible(bool visible) override;

protected:
    // Marks the sprite (and its children) for a quad rewrite once per change.
    void setDirtyIfBatched();
    // Unbatched quad positions from the offset position and the rectangle.
    void writeUnbatchedPositions();

    // What redrawing a moved batched sprite reads, on a cache line of its own
    // (the node's part of it, with the sprite's dirty marks, lies on the
    // object's first line, the only one that moving the sprite writes).
    alignas(64) CCTextureAtlas* textureAtlas_ = nullptr;  // the batch's, not retained
    uint64_t atlasIndex_ = CCSpriteIndexNotInitialized;
    CCSpriteBatchNode* batchNode_ = nullptr;  // not retained
    // The placed quad's corners (bl, br, tl, tr) less the transform's
    // translation, while quadMovable_.
    ccVertex2F cornerOffsets_[4];
    bool shouldBeHidden_ = false;
    // The quad at the atlas index has the sprite's colours and texture
    // coordinates, so a rewrite sends its positions alone.
    bool placedQuadCurrent_ = false;
    // The placed quad was last written whole from the node's own transform,
    // with a basis that a move keeps, and the sprite has no children: a move
    // adds the new translation to the corner offsets.
    bool quadMovable_ = false;
    // transformToBatch_ lags behind moves made by adding the translation to
    // the corner offsets; a child that reads it has it brought up to date.
    bool transformToBatchStale_ = false;
    // Whether the transform is the node's own computation from its position
    // and basis; a subclass that computes it otherwise clears this.
    bool transformFromNode_ = true;

    CGAffineTransform transformToBatch_;
    CGPoint offsetPosition_;
    CGRect rect_;
    // Colours and texture coordinates; the positions too while it has no
    // quad in an atlas.
    ccV3F_C4B_T2F_Quad quad_;

    ccBlendFunc blendFunc_;
    Ref<CCTexture2D> texture_;
    bool rectRotated_ = false;
    CGPoint unflippedOffsetPositionFromCenter_;
    bool opacityModifyRGB_ = false;
    bool flipX_ = false;
    bool flipY_ = false;

private:
    // Whether the sprite draws with the engine's own textured, coloured program.
    bool drawsWithSpriteProgram() const;
    // Whether only the position changed since the quad was last written
    // whole: the corners then move by the new translation.
    bool canMoveQuad() const;
    void moveQuad();
    // The quad written from the whole transform (or emptied when hidden).
    void rewriteQuad();
    // The transform to the batch's space, brought up to date first when moves
    // left it behind.
    const CGAffineTransform& currentTransformToBatch();
    void forgetPlacedQuad() { placedQuadCurrent_ = quadMovable_ = false; }
    // Whether the sprite's quad lives in the atlas now.
    bool hasQuadInAtlas() const;
    // The rewritten quad at these positions: into the atlas, or the sprite's own.
    [[gnu::always_inline]] void writeQuad(const ccVertex3F& bl, const ccVertex3F& br, const ccVertex3F& tl,
                                          const ccVertex3F& tr);
};
