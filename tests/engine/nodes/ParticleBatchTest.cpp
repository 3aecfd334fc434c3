/*
 * Exercises CCParticleBatchNode, which packs the quads of its CCParticleSystemQuad children into
 * one texture atlas and draws them in one call. The fixture loads one shared texture and builds
 * endless, long-lived emitters, so each child's run of atlas slots is as long as its particle
 * count. Tests add, remove and reorder children and check each child's atlas index, which follows
 * the children array's z-order, and the atlas quad count. They also cover blending, the collapse
 * of dead particles' quads, drawing, and what a batch refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "tests/engine/nodes/ParticleTestSupport.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"

namespace {

class ParticleBatchTest : public ParticleGLTest {
protected:
    void SetUp() override {
        ParticleGLTest::SetUp();
        // When the base fixture skips the test, returning here keeps the texture load and its
        // assertion from running.
        if (IsSkipped()) return;
        texture_ = CCTextureCache::sharedTextureCache()->addImage(particleFixture("dot.png"));
        ASSERT_NE(texture_, nullptr);
    }

    // Builds a batch over the shared texture; the capacity defaults to kCCParticleDefaultCapacity,
    // and no test here passes another.
    CCParticleBatchNode* batch(uint64_t capacity = kCCParticleDefaultCapacity) {
        return CCParticleBatchNode::batchNodeWithTexture(texture_, capacity);
    }

    // An endless emitter of long-lived white particles of size 8.
    CCParticleSystemQuad* system(uint64_t count) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::particleWithTotalParticles(count);
        s->setTexture(texture_);
        s->setDuration(CCEmitterDurationEndless);
        // At 1000 per second a 0.01 s step offers about 10 emissions and a 0.1 s step about 100,
        // and the 100 s life keeps particles alive for the whole test.
        s->setEmissionRate(1000);
        s->setLife(100);
        s->setStartSize(8);
        s->setEndSize(CCParticleSizeUnchanged);
        s->setStartColor({1, 1, 1, 1});
        s->setEndColor({1, 1, 1, 1});
        return s;
    }

    // Reads atlasIndex in children-array order, which is z-order, so the vector shows where each
    // child's run of quads starts.
    static std::vector<uint64_t> atlasIndexes(CCParticleBatchNode* node) {
        std::vector<uint64_t> indexes;
        for (CCParticleSystem* child : node->children()->objectsAs<CCParticleSystem>()) {
            indexes.push_back(child->atlasIndex());
        }
        return indexes;
    }

    // Set in SetUp and shared by every batch and system a test builds.
    CCTexture2D* texture_ = nullptr;
};

TEST_F(ParticleBatchTest, ChildrenOwnConsecutiveRunsInZOrder) {
    CCParticleBatchNode* node = batch();
    // Runs follow the children order: 10 quads at 0, 20 at 10 and 30 at 30, 60 in all.
    node->addChild(system(10), 0);
    node->addChild(system(20), 0);
    CCParticleSystemQuad* last = system(30);
    node->addChild(last, 1);
    EXPECT_EQ(atlasIndexes(node), (std::vector<uint64_t>{0, 10, 30}));
    EXPECT_EQ(node->textureAtlas()->totalQuads(), 60u);

    CCParticleSystemQuad* late = system(5);
    // A new z-0 child goes after the existing z-0 children and before the z-1 one, so it takes
    // children slot 2 and atlas index 30, and the z-1 child's run moves from 30 to 35.
    node->addChild(late, 0);
    EXPECT_EQ(node->children()->indexOfObject(late), 2u);
    EXPECT_EQ(atlasIndexes(node), (std::vector<uint64_t>{0, 10, 30, 35}));
    EXPECT_EQ(last->atlasIndex(), 35u);
    EXPECT_EQ(late->batchNode(), node);
    // A batched system keeps no quads of its own; its particles are written into the batch atlas.
    EXPECT_TRUE(late->quads().empty());
}

TEST_F(ParticleBatchTest, RemovingAChildClosesTheGapAndTheChildDrawsItselfAgain) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* first = system(10);
    CCParticleSystemQuad* middle = system(20);
    CCParticleSystemQuad* last = system(30);
    node->addChild(first);
    node->addChild(middle);
    node->addChild(last);
    // Stepping the last child fills its 30 quads at atlas slots 30 to 59, so the move below shows
    // up in the vertex data.
    last->update(0.1);
    // Removing the 20-quad middle run shifts the 30-quad run from 30 down to 10 and leaves 40
    // quads; slots 40 to 59, which the run vacated, are expected to be cleared.
    node->removeChild(middle, false);
    EXPECT_EQ(last->atlasIndex(), 10u);
    EXPECT_EQ(node->textureAtlas()->totalQuads(), 40u);
    const ccV3F_C4B_T2F_Quad* quads = node->textureAtlas()->quads();
    EXPECT_NE(quads[10].tr.vertices.x, 0);  // the last child's quads moved down
    for (uint64_t i = 40; i < 60; ++i) EXPECT_EQ(quads[i].tr.colors, (ccColor4B{}));
    // Out of the batch, the removed system gets its own 20 quads again and keeps its texture, so
    // it can draw itself.
    EXPECT_EQ(middle->batchNode(), nullptr);
    EXPECT_EQ(middle->quads().size(), 20u);
    EXPECT_EQ(middle->texture(), texture_);
}

TEST_F(ParticleBatchTest, ReorderingMovesTheChildsRun) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* a = system(10);
    CCParticleSystemQuad* b = system(20);
    node->addChild(a, 0);
    node->addChild(b, 1);
    node->reorderChild(a, 0);  // the same z-order: nothing happens
    EXPECT_EQ(atlasIndexes(node), (std::vector<uint64_t>{0, 10}));
    // Raising a to z 2 puts it after b in the children array, so b's 20-quad run now starts at 0
    // and a's starts at 20.
    node->reorderChild(a, 2);
    EXPECT_EQ(node->children()->indexOfObject(a), 1u);
    EXPECT_EQ(a->atlasIndex(), 20u);
    EXPECT_EQ(b->atlasIndex(), 0u);
    EXPECT_EQ(a->zOrder(), 2);

    CCParticleBatchNode* single = batch();
    CCParticleSystemQuad* only = system(4);
    single->addChild(only, 0);
    // With only one child no run has to move, so the z-order changes while the atlas index stays
    // 0.
    single->reorderChild(only, 7);
    EXPECT_EQ(only->zOrder(), 7);
    EXPECT_EQ(only->atlasIndex(), 0u);
}

TEST_F(ParticleBatchTest, TheFirstChildsBlendFunctionBecomesTheBatchNodes) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* additive = system(4);
    // Additive blending gives {GL_SRC_ALPHA, GL_ONE}; the plain second child does not change the
    // batch node's function.
    additive->setBlendAdditive(true);
    node->addChild(additive);
    CCParticleSystemQuad* plain = system(4);
    node->addChild(plain);
    EXPECT_EQ(node->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE}));
}

TEST_F(ParticleBatchTest, ADyingParticleCollapsesItsQuad) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* s = system(3);
    // A 1 s life means the 2 s update after stopSystem ends every particle.
    s->setLife(1);
    node->addChild(s);
    // One short step emits all three particles and writes their quads, so quad 0 has nonzero
    // vertices.
    s->update(0.01);
    EXPECT_NE(node->textureAtlas()->quads()[0].tr.vertices.x, 0);
    s->stopSystem();
    s->update(2);
    EXPECT_EQ(s->particleCount(), 0u);
    // Each dead particle's quad is zeroed rather than left with its last corners, so nothing is
    // drawn in its slot.
    for (uint64_t i = 0; i < 3; ++i) {
        const ccV3F_C4B_T2F_Quad& q = node->textureAtlas()->quads()[i];
        EXPECT_EQ(q.tr.vertices.x, 0);
        EXPECT_EQ(q.bl.vertices.y, 0);
    }
}

TEST_F(ParticleBatchTest, SystemsDrawThroughTheBatchInOneCallAndAloneAfterLeaving) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* left = system(1);
    CCParticleSystemQuad* right = system(1);
    // Particles of size 8 at x 8 and x 24 cover 4 to 12 and 20 to 28, leaving x 16 between them
    // unlit.
    left->setPosition({8, 16});
    right->setPosition({24, 16});
    node->addChild(left);
    node->addChild(right);
    left->update(0.01);
    right->update(0.01);
    {
        ParticleFramebuffer target;
        GLCallCounter<&GLFunctions::DrawElements> draws;
        // Visiting the batch draws both children with one DrawElements call.
        node->visit();
        EXPECT_EQ(draws.calls(), 1);
        EXPECT_EQ(target.pixel(8, 16), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(target.pixel(24, 16), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(target.pixel(16, 16), (std::array<int, 3>{0, 0, 0}));
    }
    // Once out of the batch, left has its own quads again; the update fills them and a visit of
    // left alone draws its dot.
    node->removeChild(left, false);
    left->update(0.01);
    {
        ParticleFramebuffer target;
        left->visit();
        EXPECT_EQ(target.pixel(8, 16), (std::array<int, 3>{255, 255, 255}));
    }
}

TEST_F(ParticleBatchTest, AnEmptyBatchNodeDrawsNothing) {
    CCParticleBatchNode* node = batch();
    GLCallCounter<&GLFunctions::DrawElements> draws;
    node->visit();
    EXPECT_EQ(draws.calls(), 0);
}

TEST_F(ParticleBatchTest, ChildrenThatDoNotFitOrAreNotQuadSystemsAreRefused) {
    CCParticleBatchNode* node = batch();
    // A plain CCNode is not a quad system and makes addChild throw.
    EXPECT_THROW(node->addChild(CCNode::node()), EngineException);
    // This child takes kCCParticleMaxFileParticles quads; after it, the one-quad system below is
    // logged with "no room" and not adopted.
    node->addChild(system(kCCParticleMaxFileParticles));
    LogCapture log;
    CCParticleSystemQuad* extra = system(1);
    node->addChild(extra);
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(node->children()->count(), 1u);
    EXPECT_TRUE(log.contains("no room"));
}

TEST_F(ParticleBatchTest, ABatchedSystemCannotGrow) {
    CCParticleBatchNode* node = batch();
    CCParticleSystemQuad* s = system(4);
    node->addChild(s);
    LogCapture log;
    // Resizing a system inside a batch is refused with a log line.
    s->setTotalParticles(8);
    EXPECT_EQ(s->totalParticles(), 4u);
    EXPECT_TRUE(log.contains("inside a batch node"));
}

}  // namespace
