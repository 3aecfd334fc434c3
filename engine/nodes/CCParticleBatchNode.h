#pragma once
// CCParticleBatchNode: draws several quad particle systems that share one
// texture and blend function with a single draw call. Every child owns a
// contiguous run of the batch node's texture atlas, one quad per particle
// slot, in children order; the children write their quads there during their
// own steps and do not draw themselves. Children are kept sorted by z-order as
// they arrive (a new child goes after those of equal z-order).

#include <cstdint>
#include <string>

#include "engine/core/CCNode.h"
#include "engine/render/CCTextureProtocol.h"
#include "platform/foundation/Ref.h"

class CCParticleSystem;
class CCParticleSystemQuad;
class CCTextureAtlas;

inline constexpr uint64_t kCCParticleDefaultCapacity = 500;

class CCParticleBatchNode : public CCNode, public CCTextureProtocol {
public:
    static CCParticleBatchNode* batchNodeWithTexture(CCTexture2D* texture,
                                                     uint64_t capacity = kCCParticleDefaultCapacity);
    static CCParticleBatchNode* batchNodeWithFile(const std::string& file,
                                                  uint64_t capacity = kCCParticleDefaultCapacity);

    CCParticleBatchNode();
    ~CCParticleBatchNode() override;
    const char* className() const override { return "CCParticleBatchNode"; }

    // Nothing for a capacity the atlas refuses.
    bool initWithTexture(CCTexture2D* texture, uint64_t capacity);
    // Nothing when the image does not load.
    bool initWithFile(const std::string& file, uint64_t capacity);

    // Only CCParticleSystemQuad children (anything else raises). A child whose
    // quads would take the atlas past its largest capacity is refused with a log line.
    void addChild(CCNode* child, int64_t zOrder, int64_t tag) override;
    using CCNode::addChild;
    // Inserts the child in the children array; answers its position.
    uint64_t addChildHelper(CCParticleSystem* child, int64_t zOrder, int64_t tag);
    // The index of the first child of greater z-order, or the child count.
    uint64_t searchNewPositionInChildrenForZ(int64_t z) const;
    void getCurrentIndex(uint64_t* oldIndex, uint64_t* newIndex, CCNode* child, int64_t z) const;
    // The child must be a child of this batch node.
    void reorderChild(CCNode* child, int64_t zOrder) override;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeChildAtIndex(uint64_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Makes room in the atlas for the child's run at the index.
    void insertChildInAtlasAtIndex(CCParticleSystem* child, uint64_t index);
    void increaseAtlasCapacityTo(uint64_t quantity);
    // Collapses that atlas quad to the point (0, 0) so that it draws nothing.
    void disableParticle(uint64_t particleIndex);
    void updateAllAtlasIndexes();

    CCTexture2D* texture() const override;
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    void updateBlendFunc();
    CCTextureAtlas* textureAtlas() const { return _textureAtlas.get(); }
    void setTextureAtlas(CCTextureAtlas* atlas);

    // The children are drawn through the atlas, not visited.
    void visit() override;
    void draw() override;

private:
    CCParticleSystem* childAt(uint64_t index) const;

    Ref<CCTextureAtlas> _textureAtlas;
    ccBlendFunc _blendFunc;
};
