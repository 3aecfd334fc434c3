#pragma once
// CCParticleSystemQuad: the particle system that draws each live particle as
// one textured, coloured square. A self-drawing system writes its quads during
// the step, uploads the live ones after it and draws them with one call from
// a static 16-bit index buffer (so at most kCCParticleMaxFileParticles
// particles). Handed to a CCParticleBatchNode it gives up its arrays and GL
// objects and writes its quads straight into the batch node's atlas.

#include <cstdint>
#include <vector>

#include "engine/nodes/CCParticleSystem.h"
#include "engine/render/QuadBuffers.h"

class CCSpriteFrame;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CC_PARTICLE_SYSTEM_CONSTRUCTORS(CCParticleSystemQuad)

    CCParticleSystemQuad();
    ~CCParticleSystemQuad() override;
    const char* className() const override { return "CCParticleSystemQuad"; }

    // Nothing for more than kCCParticleMaxFileParticles particles.
    bool initWithTotalParticles(uint64_t count) override;

    // Zeroed quads and indices for totalParticles(); false (both empty) when
    // either cannot be allocated.
    bool allocMemory();
    void initIndices();
    void initVAO();

    // Resizes (growing reallocates) and resets. Counts above
    // kCCParticleMaxFileParticles, and growing while batched, are refused.
    void setTotalParticles(uint64_t count) override;

    // Texture coordinates of every quad from a rectangle in points.
    void initTexCoordsWithRect(CGRect rect);
    // A texture with the current one's GL name does not replace it; the
    // coordinates are rewritten from the rectangle in every case.
    void setTexture(CCTexture2D* texture, CGRect rect);
    void setTexture(CCTexture2D* texture) override;
    // The frame's texture, whole: its rectangle and offset are not used.
    void setDisplayFrame(CCSpriteFrame* frame);

    // Final: the step writes the quads with this same code inlined.
    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) final;
    void postStep() override;
    void draw() override;
    void setBatchNode(CCParticleBatchNode* batchNode) override;

    // The system's own quads (empty while batched).
    const std::vector<ccV3F_C4B_T2F_Quad>& quads() const { return _quads; }

protected:
    bool stepLiveParticles(ccTime dt) override;

private:
    class QuadWriter;
    QuadWriter quadWriter();
    void deleteBuffersAndVAO();
    // The run of quads the system writes: its own, or its run of the batch atlas.
    ccV3F_C4B_T2F_Quad* quadRun();

    std::vector<ccV3F_C4B_T2F_Quad> _quads;
    std::vector<uint16_t> _indices;
    QuadBuffers _buffers;
};
