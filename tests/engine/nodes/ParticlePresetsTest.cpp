/*
 * Checks the built-in particle presets: each one's class name, pool size, emission rate, blending,
 * end size, emitter mode and texture, then a few per-preset details. A table of factories and
 * expected values drives the first test. The rest build single presets to check rate scaling with
 * the count, colour premultiplication, placement against the window size, and how fast the
 * explosion fills its pool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/nodes/CCParticleExamples.h"
#include "tests/engine/nodes/ParticleTestSupport.h"

namespace {

using ParticlePresetsTest = ParticleGLTest;

// One table row: a factory for the preset and the values its system should report.
struct PresetCase {
    std::function<CCParticleSystemQuad*()> make;
    const char* name;
    uint64_t count;
    float emissionRate;
    bool additive;
};

TEST_F(ParticlePresetsTest, EachPresetHasItsCountRateTextureAndBlending) {
    // Most rates are the count over a divisor, such as 1500 / 3.5 for the fireworks, while snow
    // and rain have fixed rates unrelated to their counts.
    const std::vector<PresetCase> cases = {
        {[] { return CCParticleFireworks::node(); }, "CCParticleFireworks", 1500, 1500 / 3.5f, false},
        {[] { return CCParticleFire::node(); }, "CCParticleFire", 250, 250 / 3.0f, true},
        {[] { return CCParticleSun::node(); }, "CCParticleSun", 350, 350, true},
        {[] { return CCParticleGalaxy::node(); }, "CCParticleGalaxy", 200, 50, true},
        {[] { return CCParticleFlower::node(); }, "CCParticleFlower", 250, 62.5f, true},
        {[] { return CCParticleMeteor::node(); }, "CCParticleMeteor", 150, 75, true},
        {[] { return CCParticleSpiral::node(); }, "CCParticleSpiral", 500, 500 / 12.0f, false},
        {[] { return CCParticleExplosion::node(); }, "CCParticleExplosion", 700, 700 / 0.1f, false},
        {[] { return CCParticleSmoke::node(); }, "CCParticleSmoke", 200, 50, false},
        {[] { return CCParticleSnow::node(); }, "CCParticleSnow", 700, 10, false},
        {[] { return CCParticleRain::node(); }, "CCParticleRain", 1000, 20, false},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCParticleSystemQuad* system = c.make();
        ASSERT_NE(system, nullptr);
        EXPECT_STREQ(system->className(), c.name);
        EXPECT_EQ(system->totalParticles(), c.count);
        EXPECT_FLOAT_EQ(system->emissionRate(), c.emissionRate);
        EXPECT_EQ(system->blendAdditive(), c.additive);
        EXPECT_EQ(system->endSize(), CCParticleSizeUnchanged);
        EXPECT_EQ(system->emitterMode(), CCEmitterModeGravity);
        EXPECT_NE(system->texture(), nullptr);
    }
}

TEST_F(ParticlePresetsTest, AnotherCountKeepsTheParametersAndScalesTheRate) {
    // With 100 instead of 250 particles the rate keeps the same divisor, 100 / 3 or about 33.3 per
    // second, while speed and position variance keep the preset's values.
    CCParticleFire* fire = CCParticleFire::particleWithTotalParticles(100);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->totalParticles(), 100u);
    EXPECT_FLOAT_EQ(fire->emissionRate(), 100 / 3.0f);
    EXPECT_FLOAT_EQ(fire->speed(), 60);
    EXPECT_EQ(fire->posVar(), (CGPoint{40, 20}));
}

// Only the sun sets additive blending before its texture, so its colours stay unpremultiplied.
TEST_F(ParticlePresetsTest, TheSunAloneKeepsStraightColours) {
    EXPECT_FALSE(CCParticleSun::node()->doesOpacityModifyRGB());
    EXPECT_TRUE(CCParticleFire::node()->doesOpacityModifyRGB());
}

TEST_F(ParticlePresetsTest, SnowAndRainSpreadOverTheTopOfTheWindow) {
    const CGSize window = CCDirector::sharedDirector()->winSize();
    CCParticleSnow* snow = CCParticleSnow::node();
    // Snow starts 10 units above the top centre and spreads half the window width to either side,
    // so it covers the whole width.
    EXPECT_EQ(snow->position(), (CGPoint{window.width / 2, window.height + 10}));
    EXPECT_EQ(snow->posVar(), (CGPoint{window.width / 2, 0}));
    EXPECT_EQ(CCParticleRain::node()->position(), (CGPoint{window.width / 2, window.height}));
}

TEST_F(ParticlePresetsTest, TheExplosionFillsItsPoolAsItsDurationEnds) {
    CCParticleExplosion* explosion = CCParticleExplosion::node();
    int steps = 0;
    // The 20-step cap ends the loop if the pool never fills.
    while (!explosion->isFull() && steps < 20) {
        explosion->update(1.0 / 60);
        ++steps;
    }
    // At 7000 per second a 1/60 s step offers about 116.7 emissions, so 700 particles take about 6
    // steps; rounding of the accumulated time may need a seventh, and by then the 0.1 s duration
    // has run out, so the system is inactive.
    EXPECT_GE(steps, 6);
    EXPECT_LE(steps, 7);
    EXPECT_FALSE(explosion->active());
}

}  // namespace
