/*
 * Turns each of the game's particle effects into one constant table of parameters and applies that
 * table to a quad particle system during initialisation. The macro at the end writes each effect
 * class's two initialisers: init passes the table's count to initWithTotalParticles, which lets
 * the base class allocate that many particles and then calls applyEffect. applyEffect reads
 * totalParticles after that allocation, so a count passed in directly replaces the table's and the
 * emission rate follows it. For tailSmoke the table is chosen by device on every initialiser call.
 */
#include "game/world/GameEffects.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameDevice.h"

namespace {

// One effect's complete parameter set in gravity-mode terms. Each field goes to the setter of the
// same name in applyEffect, except count (what init asks the base class for) and heightFraction
// (the emitter's height as a share of the window).
struct Effect {
    uint64_t count;
    float duration;
    CGPoint gravity;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    float speed, speedVar;
    float angle, angleVar;
    double heightFraction;  // the emitter sits at (W / 2, H x this)
    CGPoint posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    float endSize, endSizeVar;
    ccColor4F startColor, startColorVar;
    ccColor4F endColor, endColorVar;
    const char* texture;
    bool additive;
};

// Colours shared by the effects. kFireEndVar varies only the green, blue and alpha of the end
// colour.
constexpr ccColor4F kFire{1, 0.46f, 0, 1};
constexpr ccColor4F kFireVar{0.02f, 0.02f, 0.02f, 0.2f};
constexpr ccColor4F kFireEndVar{0, 0.1f, 0.3f, 0.2f};
constexpr ccColor4F kBlack{0, 0, 0, 1};
constexpr ccColor4F kNone{0, 0, 0, 0};
constexpr CGPoint kDrift{1.15, 1.58};

// clang-format off
constexpr Effect kBigExplosion{
    .count = 500, .duration = 0.2f, .gravity = kDrift, .radialAccel = 0, .radialAccelVar = 0,
    .tangentialAccel = 0, .tangentialAccelVar = 0, .speed = 50, .speedVar = 120, .angle = 90, .angleVar = 360,
    .heightFraction = 0, .posVar = {50, 40}, .life = 0.592f, .lifeVar = 0.329f,
    .startSize = 31, .startSizeVar = 64, .endSize = 0, .endSizeVar = 0,
    .startColor = kFire, .startColorVar = kFireVar, .endColor = kFire, .endColorVar = kFireEndVar,
    .texture = "fire.png", .additive = true};
// Differs from the big explosion only in count, speed, position spread, start size and an end
// colour with more blue. The duration and lifetimes are the same.
constexpr Effect kLittleExplosion{
    .count = 200, .duration = 0.2f, .gravity = kDrift, .radialAccel = 0, .radialAccelVar = 0,
    .tangentialAccel = 0, .tangentialAccelVar = 0, .speed = 20, .speedVar = 45, .angle = 90, .angleVar = 360,
    .heightFraction = 0, .posVar = {25, 25}, .life = 0.592f, .lifeVar = 0.329f,
    .startSize = 15, .startSizeVar = 32, .endSize = 0, .endSizeVar = 0,
    .startColor = kFire, .startColorVar = kFireVar, .endColor = {1, 0.46f, 0.2f, 1}, .endColorVar = kFireEndVar,
    .texture = "fire.png", .additive = true};
constexpr Effect kTabletSmoke{
    .count = 50, .duration = 1.0f, .gravity = {0, 0}, .radialAccel = 0, .radialAccelVar = 0,
    .tangentialAccel = 0, .tangentialAccelVar = 0, .speed = 15, .speedVar = 5, .angle = 180, .angleVar = 10,
    .heightFraction = 0, .posVar = {5, 0}, .life = 1.5f, .lifeVar = 0.05f,
    .startSize = 15, .startSizeVar = 3, .endSize = 5, .endSizeVar = 3,
    .startColor = {0.8f, 0.8f, 0.8f, 1}, .startColorVar = {0.02f, 0.02f, 0.02f, 0}, .endColor = kBlack,
    .endColorVar = kNone, .texture = "fire.png", .additive = false};
// Copies the tablet smoke and changes only its count and sizes, so any other change to
// kTabletSmoke also reaches phones. The immediately invoked lambda keeps the result a compile-time
// constant.
constexpr Effect kPhoneSmoke = [] {
    Effect phone = kTabletSmoke;
    phone.count = 30;
    phone.startSize = 8;
    phone.startSizeVar = 2;
    phone.endSize = 0;
    phone.endSizeVar = 3;
    return phone;
}();
// Only this effect has a heightFraction of 0.5, which places it at the window's middle. All the
// others use 0, the bottom edge. It is also the only effect with radial and tangential
// acceleration.
constexpr Effect kFlower{
    .count = 15, .duration = 0.5f, .gravity = {0, 0}, .radialAccel = -60, .radialAccelVar = 0,
    .tangentialAccel = 15, .tangentialAccelVar = 0, .speed = 80, .speedVar = 10, .angle = 90, .angleVar = 360,
    .heightFraction = 0.5, .posVar = {0, 0}, .life = 1.0f, .lifeVar = 0.5f,
    .startSize = 30, .startSizeVar = 10, .endSize = 15, .endSizeVar = 0,
    .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.5f}, .endColor = kBlack,
    .endColorVar = kNone, .texture = "stars.png", .additive = true};
// clang-format on

const Effect& smokeForDevice() { return isTabletDevice() ? kTabletSmoke : kPhoneSmoke; }

// Sets every parameter of the effect; the rate after the life, and the
// blending after the texture, whose premultiplication picks the blend pair.
void applyEffect(CCParticleSystemQuad* system, const Effect& effect) {
    system->setDuration(effect.duration);
    system->setEmitterMode(CCEmitterModeGravity);
    system->setGravity(effect.gravity);
    system->setRadialAccel(effect.radialAccel);
    system->setRadialAccelVar(effect.radialAccelVar);
    system->setTangentialAccel(effect.tangentialAccel);
    system->setTangentialAccelVar(effect.tangentialAccelVar);
    system->setSpeed(effect.speed);
    system->setSpeedVar(effect.speedVar);
    system->setAngle(effect.angle);
    system->setAngleVar(effect.angleVar);

    // The window size is read at each initialisation. For example, on a 480 x 320 window the
    // flower sits at (240, 160) and every other effect at (240, 0), with posVar spreading
    // particles around that point.
    const CGSize window = CCDirector::sharedDirector()->winSize();
    system->setPosition({window.width / 2, window.height * effect.heightFraction});
    system->setPosVar(effect.posVar);

    system->setLife(effect.life);
    system->setLifeVar(effect.lifeVar);
    system->setStartSize(effect.startSize);
    system->setStartSizeVar(effect.startSizeVar);
    system->setEndSize(effect.endSize);
    system->setEndSizeVar(effect.endSizeVar);
    system->setStartSpin(0);
    system->setStartSpinVar(0);
    system->setEndSpin(0);
    system->setEndSpinVar(0);
    // Uses the count the base class actually allocated. For example, the big explosion gives 500 /
    // 0.592 ≈ 845 particles a second, so over its 0.2 s duration about 169 particles are emitted.
    system->setEmissionRate(static_cast<float>(system->totalParticles()) / effect.life);

    system->setStartColor(effect.startColor);
    system->setStartColorVar(effect.startColorVar);
    system->setEndColor(effect.endColor);
    system->setEndColorVar(effect.endColorVar);

    // The texture comes through the shared texture cache, so the three effects that use fire.png
    // get the cache's one texture for that file.
    system->setTexture(CCTextureCache::sharedTextureCache()->addImage(effect.texture));
    system->setBlendAdditive(effect.additive);
}

}  // namespace

// The override returns false without applying the effect when the base initialiser fails. The
// effect expression is evaluated in both bodies, so smokeForDevice() asks the device on each call.
#define GAME_PARTICLE_EFFECT_DEFINITION(Class, effect)                          \
    bool Class::init() { return initWithTotalParticles((effect).count); }       \
    bool Class::initWithTotalParticles(uint64_t count) {                        \
        if (!CCParticleSystemQuad::initWithTotalParticles(count)) return false; \
        applyEffect(this, effect);                                              \
        return true;                                                            \
    }

GAME_PARTICLE_EFFECT_DEFINITION(bigExplosion, kBigExplosion)
GAME_PARTICLE_EFFECT_DEFINITION(littleExplosion, kLittleExplosion)
GAME_PARTICLE_EFFECT_DEFINITION(tailSmoke, smokeForDevice())
GAME_PARTICLE_EFFECT_DEFINITION(particleFlower, kFlower)
