/*
 * Checks how CCParticleSystemQuad turns particles into quads: the corners around a particle, the
 * direction of rotation, colour bytes with and without premultiplication, texture coordinates,
 * pool resizing, count limits and drawing by itself. The still helper makes an endless emitter
 * whose particles barely age during a test, so one short update gives a predictable set of quads
 * to inspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CCDirector.h"
#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/nodes/ParticleTestSupport.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"

namespace {

using ParticleQuadTest = ParticleGLTest;

// An endless emitter of long-lived, motionless particles of the given size and colour.
CCParticleSystemQuad* still(uint64_t count, float size, ccColor4F color) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(count);
    system->setDuration(CCEmitterDurationEndless);
    // 1000 per second fills the small pools used here within one 0.01 s step.
    system->setEmissionRate(1000);
    system->setLife(100);
    system->setStartSize(size);
    system->setEndSize(CCParticleSizeUnchanged);
    system->setStartColor(color);
    system->setEndColor(color);
    return system;
}

TEST_F(ParticleQuadTest, AnUnrotatedParticleIsASquareAroundItsPosition) {
    CCParticleSystemQuad* system = still(1, 4, {1, 1, 1, 1});
    system->setPosition({10, 20});
    // In follow-emitter mode the corners stay relative to the node, so the position 10, 20 does
    // not appear in them and a size 4 square spans -2 to 2.
    system->setPositionType(CCParticleFollowEmitter);
    system->update(0.01);
    const ccV3F_C4B_T2F_Quad& q = system->quads()[0];
    EXPECT_FLOAT_EQ(q.bl.vertices.x, -2);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, -2);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 2);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 2);
    EXPECT_EQ(q.tl.colors, (ccColor4B{255, 255, 255, 255}));
}

TEST_F(ParticleQuadTest, APositiveRotationTurnsTheSquareClockwise) {
    CCParticleSystemQuad* system = still(1, 4, {1, 1, 1, 1});
    system->setPositionType(CCParticleFollowEmitter);
    // Equal start and end spins hold the rotation at a quarter turn for the particle's whole life:
    // bl goes from (-2, -2) to (-2, 2) and tr from (2, 2) to (2, -2).
    system->setStartSpin(90);
    system->setEndSpin(90);
    system->update(0.01);
    // A quarter turn clockwise takes the bottom-left corner to the top left.
    const ccV3F_C4B_T2F_Quad& q = system->quads()[0];
    EXPECT_NEAR(q.bl.vertices.x, -2, 1e-5);
    EXPECT_NEAR(q.bl.vertices.y, 2, 1e-5);
    EXPECT_NEAR(q.tr.vertices.x, 2, 1e-5);
    EXPECT_NEAR(q.tr.vertices.y, -2, 1e-5);
}

TEST_F(ParticleQuadTest, PremultipliedColoursAreWrittenAsTruncatedBytes) {
    CCParticleSystemQuad* system = still(1, 4, {1, 1, 1, 0.5f});
    system->setOpacityModifyRGB(true);
    system->update(0.01);
    // Alpha 0.5 gives 0.5 x 255 = 127.5, truncated to 127, and each white channel premultiplied by
    // 0.5 also gives 127.
    EXPECT_EQ(system->quads()[0].br.colors, (ccColor4B{127, 127, 127, 127}));
}

// Colours outside 0...1 (a subclass may write any): the truncated value's low
// byte, and 0 where the value is beyond 32 bits or not a number.
TEST_F(ParticleQuadTest, ColoursOutOfRangeKeepTheLowByteOfTheirTruncation) {
    // Worked bytes: 1.5 x 255 = 382.5 truncates to 382, whose low byte is 126; -0.5 x 255
    // truncates to -127, low byte 129; 1e6 x 255 = 255,000,000, low byte 192.
    const struct {
        ccColor4F color;
        ccColor4B bytes;
    } cases[] = {
        {{0.5f, 1.5f, -0.5f, 1e6f}, {127, 126, 129, 192}},
        {{std::nanf(""), 1e10f, -1e10f, 1}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        CCParticleSystemQuad* system = still(1, 4, {1, 1, 1, 1});
        sCCParticle particle;
        particle.color = c.color;
        // Writes the hand-made particle straight into quad 0 without emitting, so only its colour
        // decides the bytes.
        system->updateQuadWithParticle(&particle, {0, 0});
        EXPECT_EQ(system->quads()[0].bl.colors, c.bytes);
        EXPECT_EQ(system->quads()[0].tr.colors, c.bytes);
    }
}

TEST_F(ParticleQuadTest, ASystemWithoutParticlesStillIssuesOneEmptyDraw) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(5);
    system->update(0.01);
    GLCallCounter<&GLFunctions::DrawElements> draws;
    // Both the GL call counter and the engine's drawCallCounter must rise by exactly one, even
    // though the system has no live particles.
    const uint64_t before = drawCallCounter;
    system->draw();
    EXPECT_EQ(draws.calls(), 1);
    EXPECT_EQ(drawCallCounter, before + 1);
}

TEST_F(ParticleQuadTest, ResizingResetsTheSystemAndGrowsThePoolOnlyUpward) {
    CCParticleSystemQuad* system = still(4, 4, {1, 1, 1, 1});
    system->update(0.01);
    ASSERT_EQ(system->particleCount(), 4u);
    // Growing the pool resets the system and provides quads for all 10 particles.
    system->setTotalParticles(10);
    EXPECT_EQ(system->totalParticles(), 10u);
    EXPECT_EQ(system->quads().size(), 10u);
    system->update(0.001);
    // Each live particle must have nearly all of its 100 s life left after the reset.
    for (uint64_t i = 0; i < system->particleCount(); ++i) EXPECT_GT(system->particles()[i].timeToLive, 99);
    system->setTotalParticles(2);
    EXPECT_EQ(system->totalParticles(), 2u);
    // Shrinking to 2 changes the count but keeps the 10 quads already allocated.
    EXPECT_EQ(system->quads().size(), 10u);
}

TEST_F(ParticleQuadTest, CountsBeyondSixteenBitIndicesAreRefused) {
    LogCapture log;
    // One more than kCCParticleMaxFileParticles is refused both by the factory, which returns
    // null, and by the setter, which leaves the count at 8.
    EXPECT_EQ(CCParticleSystemQuad::particleWithTotalParticles(kCCParticleMaxFileParticles + 1), nullptr);
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(8);
    system->setTotalParticles(kCCParticleMaxFileParticles + 1);
    EXPECT_EQ(system->totalParticles(), 8u);
    EXPECT_TRUE(log.contains("more than"));
}

TEST_F(ParticleQuadTest, TheTextureCoordinatesCoverTheWholeTexture) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(particleFixture("dot.png"));
    ASSERT_NE(texture, nullptr);
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(2);
    system->setTexture(texture);
    // Quad 1 is checked before any update, so setTexture itself writes coordinates from 0 to 1
    // across the whole texture.
    const ccV3F_C4B_T2F_Quad& q = system->quads()[1];
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 1);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 1);
}

TEST_F(ParticleQuadTest, ASelfDrawingSystemDrawsItsParticles) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(particleFixture("dot.png"));
    ASSERT_NE(texture, nullptr);
    CCParticleSystemQuad* system = still(1, 8, {1, 1, 1, 1});
    system->setTexture(texture);
    // A size 8 particle at 16, 16 covers 12 to 20 on each axis, so the pixel at 2, 2 stays black.
    system->setPosition({16, 16});
    system->update(0.01);
    ParticleFramebuffer target;
    system->visit();
    EXPECT_EQ(target.pixel(16, 16), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(target.pixel(2, 2), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ParticleQuadTest, BlendingFollowsTheTexturesPremultiplication) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(particleFixture("dot.png"));
    ASSERT_NE(texture, nullptr);
    // The dot texture must be premultiplied for the expectations below to hold.
    ASSERT_TRUE(texture->hasPremultipliedAlpha());
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(2);
    system->setTexture(texture);
    EXPECT_TRUE(system->doesOpacityModifyRGB());
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    // Additive blending after a premultiplied texture keeps premultiplied colours.
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->blendAdditive());
    EXPECT_TRUE(system->doesOpacityModifyRGB());
    // Leaving additive blending restores the premultiplied default, not a straight-alpha one.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
}

}  // namespace
