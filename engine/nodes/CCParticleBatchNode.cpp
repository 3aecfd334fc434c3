/*
 * Draws many quad particle systems from one texture atlas in one draw call. Each child system owns
 * a contiguous run of atlas quads starting at its atlasIndex. The runs follow the order of
 * children_, which is kept sorted by z-order, and updateAllAtlasIndexes recomputes every run start
 * from that order. addChild, reorderChild and removeChild each change children_ and the atlas
 * together. visit draws the atlas instead of visiting the children.
 */
#include "engine/nodes/CCParticleBatchNode.h"

#include <GLES2/gl2.h>

#include "engine/core/CCArray.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"

namespace {

// Used while the texture has premultiplied alpha; kBlendStraight is used otherwise.
constexpr ccBlendFunc kBlendPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kBlendStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

CCParticleBatchNode* CCParticleBatchNode::batchNodeWithTexture(CCTexture2D* texture, uint64_t capacity) {
    return createAutoreleased<CCParticleBatchNode>(
        [&](CCParticleBatchNode* made) { return made->initWithTexture(texture, capacity); });
}

CCParticleBatchNode* CCParticleBatchNode::batchNodeWithFile(const std::string& file, uint64_t capacity) {
    return createAutoreleased<CCParticleBatchNode>(
        [&](CCParticleBatchNode* made) { return made->initWithFile(file, capacity); });
}

CCParticleBatchNode::CCParticleBatchNode() = default;
CCParticleBatchNode::~CCParticleBatchNode() = default;

bool CCParticleBatchNode::initWithTexture(CCTexture2D* texture, uint64_t capacity) {
    if (!CCNode::init()) return false;
    _textureAtlas =
        newObject<CCTextureAtlas>([&](CCTextureAtlas* atlas) { return atlas->initWithTexture(texture, capacity); });
    // Without an atlas, init fails before children_ is created.
    if (!_textureAtlas) return false;
    children_ = newObject<CCArray>([&](CCArray* array) { return array->initWithCapacity(capacity); });
    // The default blend, until the first child or a texture without premultiplied alpha replaces
    // it.
    _blendFunc = kBlendPremultiplied;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleBatchNode::initWithFile(const std::string& file, uint64_t capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    // Fails when the texture cannot be loaded.
    return texture && initWithTexture(texture, capacity);
}

CCParticleSystem* CCParticleBatchNode::childAt(uint64_t index) const {
    // The static_cast relies on addChild admitting only CCParticleSystemQuad children.
    return static_cast<CCParticleSystem*>(children_->objectAtIndex(index));
}

// Children.

void CCParticleBatchNode::addChild(CCNode* child, int64_t zOrder, int64_t tag) {
    auto* system = dynamic_cast<CCParticleSystemQuad*>(child);
    engineAssert(system != nullptr, "CCParticleBatchNode: only CCParticleSystemQuad children are supported");
    engineAssert(system->parent() == nullptr, "addChild: the child already has a parent; remove it from there first");
    // A system that would push the atlas past kCCTextureAtlasMaxCapacity is logged and left
    // without a parent.
    if (_textureAtlas->totalQuads() + system->totalParticles() > kCCTextureAtlasMaxCapacity) {
        systemLog("CCParticleBatchNode: no room for %llu more particles (at most %llu in one batch); child not added",
                  static_cast<unsigned long long>(system->totalParticles()),
                  static_cast<unsigned long long>(kCCTextureAtlasMaxCapacity));
        return;
    }
    // The first child of an empty batch decides its blend function; later children do not change
    // it.
    if (!children_ || children_->count() == 0) _blendFunc = system->blendFunc();

    const uint64_t pos = addChildHelper(system, zOrder, tag);
    uint64_t atlasIndex = 0;
    if (pos != 0) {
        const CCParticleSystem* previous = childAt(pos - 1);
        // A run starts where the previous child's run ends: a previous run at 50 with 100
        // particles puts this one at 150.
        atlasIndex = previous->atlasIndex() + previous->totalParticles();
    }
    insertChildInAtlasAtIndex(system, atlasIndex);
    // The child learns its batch only after its quads are in place.
    system->setBatchNode(this);
}

uint64_t CCParticleBatchNode::addChildHelper(CCParticleSystem* child, int64_t zOrder, int64_t tag) {
    if (!children_) childrenAlloc();
    // Strict >: a new child goes after existing children of equal z. Example: z orders 0, 1, 1, 2
    // and a new z of 1 give position 3.
    const uint64_t pos = searchNewPositionInChildrenForZ(zOrder);
    children_->insertObject(child, pos);
    child->setTag(tag);
    child->_setZOrder(zOrder);
    child->setParent(this);
    // A running batch starts the child at once, as a plain parent would.
    if (isRunning_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    return pos;
}

uint64_t CCParticleBatchNode::searchNewPositionInChildrenForZ(int64_t z) const {
    const uint64_t count = children_ ? children_->count() : 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (childAt(i)->zOrder() > z) return i;
    }
    return count;
}

void CCParticleBatchNode::getCurrentIndex(uint64_t* oldIndex, uint64_t* newIndex, CCNode* child, int64_t z) const {
    bool foundCurrent = false;
    bool foundNew = false;
    bool childBeforeNew = false;
    const uint64_t count = children_->count();
    for (uint64_t i = 0; i < count; ++i) {
        CCParticleSystem* node = childAt(i);
        // The first child with a larger z marks where the moved child lands.
        if (node->zOrder() > z && !foundNew) {
            *newIndex = i;
            foundNew = true;
            if (foundCurrent) break;
        }
        if (node == child) {
            *oldIndex = i;
            foundCurrent = true;
            if (!foundNew) childBeforeNew = true;
            if (foundNew) break;
        }
    }
    if (!foundNew) *newIndex = count;
    // When the child sits before that spot, its own removal shifts the spot down by one. Example:
    // A0, B1, C2 with A moved to z 1 gives newIndex 2 - 1 = 1, so the order becomes B, A, C.
    if (childBeforeNew) --*newIndex;
}

void CCParticleBatchNode::reorderChild(CCNode* child, int64_t zOrder) {
    engineAssert(child != nullptr && children_ && children_->containsObject(child),
                 "reorderChild: the child must be a child of this batch node");
    if (zOrder == child->zOrder()) return;
    if (children_->count() > 1) {
        uint64_t oldIndex = 0, newIndex = 0;
        getCurrentIndex(&oldIndex, &newIndex, child, zOrder);
        if (oldIndex != newIndex) {
            auto* system = static_cast<CCParticleSystem*>(child);
            // Keeps the system alive between its removal from children_ and its reinsertion.
            const Ref<CCParticleSystem> keepAlive(system);
            children_->removeObjectAtIndex(oldIndex);
            children_->insertObject(system, newIndex);
            // Read before updateAllAtlasIndexes rewrites it.
            const uint64_t oldAtlasIndex = system->atlasIndex();
            updateAllAtlasIndexes();
            const uint64_t newAtlasIndex = system->atlasIndex();
            // Moves the system's run of quads from its old start to its new one.
            _textureAtlas->moveQuadsFromIndex(oldAtlasIndex, system->totalParticles(), newAtlasIndex);
            system->updateWithNoTime();
        }
    }
    // The z-order is stored even when no move was needed.
    child->_setZOrder(zOrder);
}

void CCParticleBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (!child || !children_ || !children_->containsObject(child)) return;
    auto* system = static_cast<CCParticleSystem*>(child);
    // The children array may hold the last reference.
    const Ref<CCParticleSystem> keepAlive(system);
    // Detached from the node tree first; its quads are taken out after.
    CCNode::removeChild(system, cleanup);
    _textureAtlas->removeQuadsAtIndex(system->atlasIndex(), system->totalParticles());
    // Clears the same number of slots, starting at the atlas's new quad total.
    _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->totalQuads(), system->totalParticles());
    system->setBatchNode(nullptr);
    // Recomputes every remaining child's run start from the order of children_.
    updateAllAtlasIndexes();
}

void CCParticleBatchNode::removeChildAtIndex(uint64_t index, bool cleanup) { removeChild(childAt(index), cleanup); }

void CCParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_) {
        // Detaches every system from the batch before the base class removes them.
        for (uint64_t i = 0; i < children_->count(); ++i) childAt(i)->setBatchNode(nullptr);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    _textureAtlas->removeAllQuads();
}

void CCParticleBatchNode::insertChildInAtlasAtIndex(CCParticleSystem* child, uint64_t index) {
    child->setAtlasIndex(index);
    const uint64_t total = child->totalParticles();
    // Grows only when the new run does not fit. Example: 90 quads, a capacity of 100 and 20 more
    // quads grow the capacity to 110.
    if (_textureAtlas->totalQuads() + total > _textureAtlas->capacity()) {
        increaseAtlasCapacityTo(_textureAtlas->totalQuads() + total);
        // The new tail of the array starts out empty.
        _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->capacity() - total, total);
    }
    // Not going to the end: the later runs move up to make room.
    if (child->atlasIndex() + total != _textureAtlas->totalQuads()) {
        _textureAtlas->moveQuadsFromIndex(index, index + total);
    }
    // Counts the new run only after any move has made room for it.
    _textureAtlas->increaseTotalQuadsWith(total);
    updateAllAtlasIndexes();
}

void CCParticleBatchNode::increaseAtlasCapacityTo(uint64_t quantity) {
    // A failed resize is only logged; the insertion carries on.
    if (!_textureAtlas->resizeCapacity(quantity)) {
        systemLog("CCParticleBatchNode: the atlas cannot grow to %llu quads",
                  static_cast<unsigned long long>(quantity));
    }
}

void CCParticleBatchNode::disableParticle(uint64_t particleIndex) {
    // Indexes past the capacity are ignored.
    if (particleIndex >= _textureAtlas->capacity()) return;
    ccV3F_C4B_T2F_Quad& quad = _textureAtlas->quads()[particleIndex];
    // Zeroing the x and y of all four corners collapses the quad to a point, so it covers no
    // pixels; its colours and texture coordinates stay.
    quad.tl.vertices.x = quad.tl.vertices.y = 0;
    quad.tr.vertices.x = quad.tr.vertices.y = 0;
    quad.bl.vertices.x = quad.bl.vertices.y = 0;
    quad.br.vertices.x = quad.br.vertices.y = 0;
}

void CCParticleBatchNode::updateAllAtlasIndexes() {
    uint64_t index = 0;
    const uint64_t count = children_ ? children_->count() : 0;
    // Example: children with 10, 20 and 5 particles get run starts 0, 10 and 30.
    for (uint64_t i = 0; i < count; ++i) {
        CCParticleSystem* child = childAt(i);
        child->setAtlasIndex(index);
        index += child->totalParticles();
    }
}

// Texture and blending.

CCTexture2D* CCParticleBatchNode::texture() const { return _textureAtlas->texture(); }

void CCParticleBatchNode::setTexture(CCTexture2D* texture) {
    _textureAtlas->setTexture(texture);
    // Switches to straight alpha only while the blend is still the premultiplied default; any
    // other blend is kept.
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == kBlendPremultiplied) {
        _blendFunc = kBlendStraight;
    }
}

void CCParticleBatchNode::updateBlendFunc() {
    CCTexture2D* texture = _textureAtlas->texture();
    // Unlike setTexture, this switches even from a custom blend; a premultiplied texture leaves
    // the blend unchanged.
    if (texture && !texture->hasPremultipliedAlpha()) _blendFunc = kBlendStraight;
}

void CCParticleBatchNode::setTextureAtlas(CCTextureAtlas* atlas) { _textureAtlas = atlas; }

// Drawing.

void CCParticleBatchNode::visit() {
    // A hidden batch draws neither itself nor any of its systems.
    if (!visible_) return;
    matrixStackPushCurrent();
    const bool gridActive = hasActiveGrid();
    if (gridActive) {
        grid_->beforeDraw();
        // While a grid is active, the ancestors' transforms are applied too.
        transformAncestors();
    }
    transform();
    // The children are not visited; every system is drawn through the one atlas call in draw.
    draw();
    if (gridActive) grid_->afterDraw(this);
    matrixStackPopCurrent();
}

void CCParticleBatchNode::draw() {
    // With an empty atlas, no GL state is touched.
    if (_textureAtlas->totalQuads() == 0) return;
    stateCacheEnableServerState(glServerState_);
    if (shaderProgram_) {
        shaderProgram_->use();
        shaderProgram_->setUniformsForBuiltins();
    }
    stateCacheBlendFunc(_blendFunc.src, _blendFunc.dst);
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    // One call covers every child's quads.
    _textureAtlas->drawQuads();
}
