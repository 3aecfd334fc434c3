/*
 * Checks that each particle effect the game creates comes up with its configured emitter settings,
 * first on the fixture's default phone profile and then on a tablet profile. Helper functions
 * build one Expected record per effect from the window width or size, because the effects are
 * placed relative to the window. expectConfigured makes the effect through the record's factory
 * and compares every field with exact equality. Settings that are the same for every effect, such
 * as gravity mode, zero spin and follow-none positioning, are checked as constants rather than
 * carried in the record. Two further tests cover a caller-given particle count and the flower
 * burst's timing and replay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/world/GameEffects.h"
#include "platform/linux/gl/GLFunctions.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using GameEffectsTest = GamePhysicsTest;

// Every configured field of an effect, as it should read after creation.
struct Expected {
    // Called once per check, so every comparison runs against a newly made effect.
    std::function<CCParticleSystemQuad*()> make;
    // Used both as the trace label and as the class name the effect must report.
    const char* name;
    uint64_t count;
    float emissionRate;
    float duration;
    CGPoint gravity;
    float radialAccel;
    float tangentialAccel;
    float speed;
    float speedVar;
    float angle;
    float angleVar;
    CGPoint position;
    CGPoint posVar;
    float life;
    float lifeVar;
    float startSize;
    float startSizeVar;
    float endSize;
    float endSizeVar;
    ccColor4F startColor;
    ccColor4F startColorVar;
    ccColor4F endColor;
    ccColor4F endColorVar;
    ccBlendFunc blend;
};

// Fields are compared with EXPECT_EQ on floats, so each expected value must be computed the same
// way the effect computes it. For example, 500 / 0.592f is written in single precision, not as a
// rounded decimal.
void expectConfigured(const Expected& e) {
    // Every failure inside the loops of the tests then names the effect it came from.
    SCOPED_TRACE(e.name);
    CCParticleSystemQuad* effect = e.make();
    // ASSERT leaves this function on a null effect, so none of the following lines dereference
    // null.
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(effect->className(), e.name);
    EXPECT_EQ(effect->totalParticles(), e.count);
    EXPECT_EQ(effect->emissionRate(), e.emissionRate);
    EXPECT_EQ(effect->duration(), e.duration);
    EXPECT_EQ(effect->emitterMode(), CCEmitterModeGravity);
    EXPECT_EQ(effect->gravity(), e.gravity);
    EXPECT_EQ(effect->radialAccel(), e.radialAccel);
    EXPECT_EQ(effect->radialAccelVar(), 0);
    EXPECT_EQ(effect->tangentialAccel(), e.tangentialAccel);
    EXPECT_EQ(effect->tangentialAccelVar(), 0);
    EXPECT_EQ(effect->speed(), e.speed);
    EXPECT_EQ(effect->speedVar(), e.speedVar);
    EXPECT_EQ(effect->angle(), e.angle);
    EXPECT_EQ(effect->angleVar(), e.angleVar);
    EXPECT_EQ(effect->position(), e.position);
    EXPECT_EQ(effect->posVar(), e.posVar);
    EXPECT_EQ(effect->life(), e.life);
    EXPECT_EQ(effect->lifeVar(), e.lifeVar);
    EXPECT_EQ(effect->startSize(), e.startSize);
    EXPECT_EQ(effect->startSizeVar(), e.startSizeVar);
    EXPECT_EQ(effect->endSize(), e.endSize);
    EXPECT_EQ(effect->endSizeVar(), e.endSizeVar);
    // No effect sets any spin, so all four spin values are checked against zero together.
    for (float spin : {effect->startSpin(), effect->startSpinVar(), effect->endSpin(), effect->endSpinVar()})
        EXPECT_EQ(spin, 0);
    EXPECT_EQ(effect->startColor(), e.startColor);
    EXPECT_EQ(effect->startColorVar(), e.startColorVar);
    EXPECT_EQ(effect->endColor(), e.endColor);
    EXPECT_EQ(effect->endColorVar(), e.endColorVar);
    // Only the presence of a texture is checked, not which image it is.
    EXPECT_NE(effect->texture(), nullptr);
    EXPECT_EQ(effect->blendFunc(), e.blend);
    EXPECT_EQ(effect->positionType(), CCParticleFollowNone);
    EXPECT_FALSE(effect->autoRemoveOnFinish());
}

// Source alpha onto one: the additive pair that the explosions and the flower expect.
constexpr ccBlendFunc kAdditive{GL_SRC_ALPHA, GL_ONE};
// The premultiplied "fire.png" keeps the base pair.
constexpr ccBlendFunc kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
// Shared by both explosions: the start colour of each and also the end colour of the big one.
constexpr ccColor4F kFire{1, 0.46f, 0, 1};
constexpr ccColor4F kFireVar{0.02f, 0.02f, 0.02f, 0.2f};
constexpr ccColor4F kFireEndVar{0, 0.1f, 0.3f, 0.2f};
constexpr ccColor4F kBlack{0, 0, 0, 1};
constexpr ccColor4F kNone{0, 0, 0, 0};

// clang-format off
Expected bigExplosionAt(double width) {
    // The emission rate is the count divided by the life, 500 / 0.592, about 845 per second. The
    // emitter sits at the bottom centre, for example {240, 0} when the width is 480.
    return {.make = [] { return bigExplosion::node(); }, .name = "bigExplosion", .count = 500,
            .emissionRate = 500 / 0.592f, .duration = 0.2f, .gravity = {1.15, 1.58}, .radialAccel = 0,
            .tangentialAccel = 0, .speed = 50, .speedVar = 120, .angle = 90, .angleVar = 360,
            .position = {width / 2, 0}, .posVar = {50, 40}, .life = 0.592f, .lifeVar = 0.329f,
            .startSize = 31, .startSizeVar = 64, .endSize = 0, .endSizeVar = 0,
            .startColor = kFire, .startColorVar = kFireVar, .endColor = kFire, .endColorVar = kFireEndVar,
            .blend = kAdditive};
}

Expected littleExplosionAt(double width) {
    return {.make = [] { return littleExplosion::node(); }, .name = "littleExplosion", .count = 200,
            .emissionRate = 200 / 0.592f, .duration = 0.2f, .gravity = {1.15, 1.58}, .radialAccel = 0,
            .tangentialAccel = 0, .speed = 20, .speedVar = 45, .angle = 90, .angleVar = 360,
            .position = {width / 2, 0}, .posVar = {25, 25}, .life = 0.592f, .lifeVar = 0.329f,
            .startSize = 15, .startSizeVar = 32, .endSize = 0, .endSizeVar = 0,
            .startColor = kFire, .startColorVar = kFireVar, .endColor = {1, 0.46f, 0.2f, 1}, .endColorVar = kFireEndVar,
            .blend = kAdditive};
}

// Centred in the window, for example {240, 160} in 480 by 320. It is the only effect here with
// radial and tangential acceleration, and it emits 15 per second for 0.5 s.
Expected flowerIn(CGSize window) {
    return {.make = [] { return particleFlower::node(); }, .name = "particleFlower", .count = 15,
            .emissionRate = 15, .duration = 0.5f, .gravity = {0, 0}, .radialAccel = -60,
            .tangentialAccel = 15, .speed = 80, .speedVar = 10, .angle = 90, .angleVar = 360,
            .position = {window.width / 2, window.height / 2}, .posVar = {0, 0}, .life = 1.0f, .lifeVar = 0.5f,
            .startSize = 30, .startSizeVar = 10, .endSize = 15, .endSizeVar = 0,
            .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.5f}, .endColor = kBlack,
            .endColorVar = kNone, .blend = kAdditive};
}

// Count, rate and sizes vary with the device, so they are parameters. The rate passed in is count
// / 1.5 s of life: 30 gives 20 on the phone, and 50 gives 33.333332f on the tablet. An angle of
// 180 points the smoke to the left.
Expected smoke(double width, uint64_t count, float rate, float startSize, float startSizeVar, float endSize) {
    return {.make = [] { return tailSmoke::node(); }, .name = "tailSmoke", .count = count,
            .emissionRate = rate, .duration = 1.0f, .gravity = {0, 0}, .radialAccel = 0,
            .tangentialAccel = 0, .speed = 15, .speedVar = 5, .angle = 180, .angleVar = 10,
            .position = {width / 2, 0}, .posVar = {5, 0}, .life = 1.5f, .lifeVar = 0.05f,
            .startSize = startSize, .startSizeVar = startSizeVar, .endSize = endSize, .endSizeVar = 3,
            .startColor = {0.8f, 0.8f, 0.8f, 1}, .startColorVar = {0.02f, 0.02f, 0.02f, 0}, .endColor = kBlack,
            .endColorVar = kNone, .blend = kPremultiplied};
}
// clang-format on

TEST_F(GameEffectsTest, EachEffectHasItsPhoneParameters) {
    // The fixture's SetUp has already switched to the phone profile, whose window is 480 by 320.
    for (const Expected& e :
         {bigExplosionAt(480), littleExplosionAt(480), flowerIn({480, 320}), smoke(480, 30, 20, 8, 2, 0)})
        expectConfigured(e);
}

TEST_F(GameEffectsTest, OnATabletTheSmokeIsBiggerAndTheEffectsSitInTheWiderWindow) {
    // Switching the profile also reshapes the window to 1024 by 768 and drops loaded images before
    // the effects are made.
    useDevice(DeviceProfile::tablet());
    for (const Expected& e :
         {bigExplosionAt(1024), littleExplosionAt(1024), flowerIn({1024, 768}), smoke(1024, 50, 33.333332f, 15, 3, 5)})
        expectConfigured(e);
}

TEST_F(GameEffectsTest, AGivenCountReplacesTheOwnAndTheRateFollowsIt) {
    // Only the count is replaced: the rate is recomputed from it as 100 / 0.592, and every other
    // setting, such as the speed of 50, stays the big explosion's.
    bigExplosion* explosion = bigExplosion::particleWithTotalParticles(100);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->totalParticles(), 100u);
    EXPECT_EQ(explosion->emissionRate(), 100.0f / 0.592f);
    EXPECT_EQ(explosion->speed(), 50);
}

// The stars stop coming 0.5 s after a (re)start and live 0.5 to 1.5 s.
TEST_F(GameEffectsTest, TheStarBurstEndsAfterItsDurationAndCanBeReplayed) {
    // 29 frames at 1/60 s are about 0.483 s, still inside the 0.5 s duration.
    particleFlower* stars = particleFlower::node();
    for (int frame = 0; frame < 29; ++frame) stars->update(1.0 / 60);
    EXPECT_TRUE(stars->active());
    EXPECT_GT(stars->particleCount(), 0u);
    // Three more frames reach 32/60, about 0.533 s, past the duration, so emission stops.
    for (int frame = 0; frame < 3; ++frame) stars->update(1.0 / 60);
    EXPECT_FALSE(stars->active());
    // After 90 more frames, 122/60 is about 2.03 s. That is past the last emission at 0.5 s plus
    // the longest life of 1.5 s.
    for (int frame = 0; frame < 90; ++frame) stars->update(1.0 / 60);
    EXPECT_EQ(stars->particleCount(), 0u);
    // Restarting makes the emitter active again from time zero.
    stars->resetSystem();
    EXPECT_TRUE(stars->active());
    // Five frames are about 0.083 s, which at 15 per second is enough for at least one particle.
    for (int frame = 0; frame < 5; ++frame) stars->update(1.0 / 60);
    EXPECT_GT(stars->particleCount(), 0u);
}

}  // namespace
