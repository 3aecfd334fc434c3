/*
 * Builds the eleven stock emitters from a table of constant Preset values. Each class's
 * initWithTotalParticles runs the quad system's own initialiser, then applyPreset copies one
 * Preset onto the system through its setters. Positions are fractions of the window plus point
 * offsets, resolved once from the director's window size. The emission rate comes from the
 * system's actual particle count, so a preset made with a custom count scales its rate with that
 * count. The order of the blend and texture calls in applyPreset decides whether colours are
 * opacity-modified.
 */
#include "engine/nodes/CCParticleExamples.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCTextureCache.h"

namespace {

// A point of the window: x = W × ofWidth + x, y = H × ofHeight + y.
struct WindowPoint {
    double ofWidth, x, ofHeight, y;
};

// How applyPreset picks the emission rate: the particle count divided by the preset's life, the
// count divided by its duration, or fixedRate as given.
enum class RateFrom { Life, Duration, Fixed };

// Every parameter applyPreset writes. The spin and radius-mode parameters are not named here, so
// they stay as the base initialiser left them.
struct Preset {
    // The particle count init asks for; initWithTotalParticles called with another count ignores
    // it.
    uint64_t count;
    float duration;
    RateFrom rateFrom;
    // Read only when rateFrom is Fixed; the other presets leave it 0.
    float fixedRate;
    CGPoint gravity;
    float speed;
    float speedVar;
    float radialAccel;
    float radialAccelVar;
    float tangentialAccel;
    float tangentialAccelVar;
    float angle;
    float angleVar;
    // Becomes the node's position, not the emitter's source position; posVar is resolved the same
    // way into a positional spread.
    WindowPoint position;
    WindowPoint posVar;
    float life;
    float lifeVar;
    float startSize;
    float startSizeVar;
    ccColor4F startColor;
    ccColor4F startColorVar;
    ccColor4F endColor;
    ccColor4F endColorVar;
    bool additive;
    // Additive blending set before the texture, so the texture's
    // premultiplication does not switch on premultiplied colours.
    bool additiveFirst;
};

// Keeps the update from ever stopping the emitter; none of the endless presets uses
// RateFrom::Duration, which divides by the duration.
constexpr float kEndless = CCEmitterDurationEndless;
constexpr WindowPoint kCentre{0.5, 0, 0.5, 0};
// As a posVar this means no positional spread.
constexpr WindowPoint kNone{0, 0, 0, 0};
constexpr ccColor4F kClear{0, 0, 0, 0};
constexpr ccColor4F kBlack{0, 0, 0, 1};

// clang-format off
constexpr Preset kFireworks{
    .count = 1500, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, -90},
    .speed = 180, .speedVar = 50, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 20, .position = kCentre, .posVar = kNone, .life = 3.5f, .lifeVar = 1,
    .startSize = 8, .startSizeVar = 2,
    .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.1f},
    .endColor = {0.1f, 0.1f, 0.1f, 0.2f}, .endColorVar = {0.1f, 0.1f, 0.1f, 0.2f},
    .additive = false, .additiveFirst = false};
// In a 480 × 320 window the fire sits at (240, 60) with a spread of ±40 by ±20 points, and it
// emits 250 / 3 ≈ 83 particles per second.
constexpr Preset kFire{
    .count = 250, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 60, .speedVar = 20, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 10, .position = {0.5, 0, 0, 60}, .posVar = {0, 40, 0, 20}, .life = 3, .lifeVar = 0.25f,
    .startSize = 54, .startSizeVar = 10,
    .startColor = {0.76f, 0.25f, 0.12f, 1}, .startColorVar = kClear, .endColor = kBlack, .endColorVar = kClear,
    .additive = true, .additiveFirst = false};
// The only preset with additiveFirst: its additive blend is in place before the texture arrives,
// so the texture leaves opacity-modified colours off.
constexpr Preset kSun{
    .count = 350, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 20, .speedVar = 5, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 360, .position = kCentre, .posVar = kNone, .life = 1, .lifeVar = 0.5f,
    .startSize = 30, .startSizeVar = 10,
    .startColor = {0.76f, 0.25f, 0.12f, 1}, .startColorVar = kClear, .endColor = kBlack, .endColorVar = kClear,
    .additive = true, .additiveFirst = true};
constexpr Preset kGalaxy{
    .count = 200, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 60, .speedVar = 10, .radialAccel = -80, .radialAccelVar = 0, .tangentialAccel = 80, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 360, .position = kCentre, .posVar = kNone, .life = 4, .lifeVar = 1,
    .startSize = 37, .startSizeVar = 10,
    .startColor = {0.12f, 0.25f, 0.76f, 1}, .startColorVar = kClear, .endColor = kBlack, .endColorVar = kClear,
    .additive = true, .additiveFirst = false};
constexpr Preset kFlower{
    .count = 250, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 80, .speedVar = 10, .radialAccel = -60, .radialAccelVar = 0, .tangentialAccel = 15, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 360, .position = kCentre, .posVar = kNone, .life = 4, .lifeVar = 1,
    .startSize = 30, .startSizeVar = 10,
    .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.5f}, .endColor = kBlack,
    .endColorVar = kClear, .additive = true, .additiveFirst = false};
constexpr Preset kMeteor{
    .count = 150, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {-200, 200},
    .speed = 15, .speedVar = 5, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 360, .position = kCentre, .posVar = kNone, .life = 2, .lifeVar = 1,
    .startSize = 60, .startSizeVar = 10,
    .startColor = {0.2f, 0.4f, 0.7f, 1}, .startColorVar = {0, 0, 0.2f, 0.1f}, .endColor = kBlack,
    .endColorVar = kClear, .additive = true, .additiveFirst = false};
constexpr Preset kSpiral{
    .count = 500, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 150, .speedVar = 0, .radialAccel = -380, .radialAccelVar = 0, .tangentialAccel = 45, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 0, .position = kCentre, .posVar = kNone, .life = 12, .lifeVar = 0,
    .startSize = 20, .startSizeVar = 0,
    .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0},
    .endColor = {0.5f, 0.5f, 0.5f, 1}, .endColorVar = {0.5f, 0.5f, 0.5f, 0},
    .additive = false, .additiveFirst = false};
// Emits at 700 / 0.1 = 7000 particles per second, capped by the pool. Once more than 0.1 s has
// elapsed the update stops the system, so at 1/60 s frames it emits about 116 per frame for some
// six frames.
constexpr Preset kExplosion{
    .count = 700, .duration = 0.1f, .rateFrom = RateFrom::Duration, .fixedRate = 0, .gravity = {0, 0},
    .speed = 70, .speedVar = 40, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 360, .position = kCentre, .posVar = kNone, .life = 5, .lifeVar = 2,
    .startSize = 15, .startSizeVar = 10,
    .startColor = {0.7f, 0.1f, 0.2f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0},
    .endColor = {0.5f, 0.5f, 0.5f, 0}, .endColorVar = {0.5f, 0.5f, 0.5f, 0},
    .additive = false, .additiveFirst = false};
constexpr Preset kSmoke{
    .count = 200, .duration = kEndless, .rateFrom = RateFrom::Life, .fixedRate = 0, .gravity = {0, 0},
    .speed = 25, .speedVar = 10, .radialAccel = 0, .radialAccelVar = 0, .tangentialAccel = 0, .tangentialAccelVar = 0,
    .angle = 90, .angleVar = 5, .position = {0.5, 0, 0, 0}, .posVar = {0, 20, 0, 0}, .life = 4, .lifeVar = 1,
    .startSize = 60, .startSizeVar = 10,
    .startColor = {0.8f, 0.8f, 0.8f, 1}, .startColorVar = {0.02f, 0.02f, 0.02f, 0}, .endColor = kBlack,
    .endColorVar = kClear, .additive = false, .additiveFirst = false};
// Starts 10 points above the top edge, centred, with a spread of half the window width either way.
// At a fixed 10 per second with lives of 30 to 60 s, at most about 600 are alive, below the count
// of 700.
constexpr Preset kSnow{
    .count = 700, .duration = kEndless, .rateFrom = RateFrom::Fixed, .fixedRate = 10, .gravity = {0, -1},
    .speed = 5, .speedVar = 1, .radialAccel = 0, .radialAccelVar = 1, .tangentialAccel = 0, .tangentialAccelVar = 1,
    .angle = -90, .angleVar = 5, .position = {0.5, 0, 1, 10}, .posVar = {0.5, 0, 0, 0}, .life = 45, .lifeVar = 15,
    .startSize = 10, .startSizeVar = 5,
    .startColor = {1, 1, 1, 1}, .startColorVar = kClear, .endColor = {1, 1, 1, 0}, .endColorVar = kClear,
    .additive = false, .additiveFirst = false};
// At a fixed 20 per second and a life of exactly 4.5 s, about 90 drops are alive at once, far
// below the count of 1000.
constexpr Preset kRain{
    .count = 1000, .duration = kEndless, .rateFrom = RateFrom::Fixed, .fixedRate = 20, .gravity = {10, -10},
    .speed = 130, .speedVar = 30, .radialAccel = 0, .radialAccelVar = 1, .tangentialAccel = 0, .tangentialAccelVar = 1,
    .angle = -90, .angleVar = 5, .position = {0.5, 0, 1, 0}, .posVar = {0.5, 0, 0, 0}, .life = 4.5f, .lifeVar = 0,
    .startSize = 4, .startSizeVar = 2,
    .startColor = {0.7f, 0.8f, 1, 1}, .startColorVar = kClear, .endColor = {0.7f, 0.8f, 1, 0.5f},
    .endColorVar = kClear, .additive = false, .additiveFirst = false};
// clang-format on

CGPoint inWindow(const WindowPoint& p, CGSize window) {
    // Example: kFire's position {0.5, 0, 0, 60} in a 480 × 320 window gives (480 × 0.5 + 0, 320 ×
    // 0 + 60) = (240, 60).
    return {window.width * p.ofWidth + p.x, window.height * p.ofHeight + p.y};
}

// Must run after the base initialiser, which resets the blend function and the other parameters.
// The window size is read only here, so a later change of window size does not move the system.
void applyPreset(CCParticleSystemQuad* system, const Preset& preset) {
    // Setting the additive blend first means the later setTexture finds a non-default blend
    // function, so updateBlendFunc leaves opacity-modified colours off.
    if (preset.additiveFirst) system->setBlendAdditive(true);
    system->setDuration(preset.duration);
    system->setEmitterMode(CCEmitterModeGravity);
    system->setGravity(preset.gravity);
    system->setSpeed(preset.speed);
    system->setSpeedVar(preset.speedVar);
    system->setRadialAccel(preset.radialAccel);
    system->setRadialAccelVar(preset.radialAccelVar);
    system->setTangentialAccel(preset.tangentialAccel);
    system->setTangentialAccelVar(preset.tangentialAccelVar);
    system->setAngle(preset.angle);
    system->setAngleVar(preset.angleVar);

    // Placed once, from the window size at creation.
    const CGSize window = CCDirector::sharedDirector()->winSize();
    system->setPosition(inWindow(preset.position, window));
    system->setPosVar(inWindow(preset.posVar, window));

    system->setLife(preset.life);
    system->setLifeVar(preset.lifeVar);
    system->setStartSize(preset.startSize);
    system->setStartSizeVar(preset.startSizeVar);
    // Each particle keeps its start size, and initParticle then takes no end-size draw.
    system->setEndSize(CCParticleSizeUnchanged);

    // Taken from the pool size the system was made with, not preset.count:
    // particleWithTotalParticles(300) on CCParticleFire gives 300 / 3 = 100 per second.
    const auto count = static_cast<float>(system->totalParticles());
    switch (preset.rateFrom) {
        case RateFrom::Life:
            // Example: fireworks emit 1500 / 3.5 ≈ 428.6 per second, which refills the pool once
            // per average life.
            system->setEmissionRate(count / preset.life);
            break;
        case RateFrom::Duration:
            system->setEmissionRate(count / preset.duration);
            break;
        case RateFrom::Fixed:
            system->setEmissionRate(preset.fixedRate);
            break;
    }

    system->setStartColor(preset.startColor);
    system->setStartColorVar(preset.startColorVar);
    system->setEndColor(preset.endColor);
    system->setEndColorVar(preset.endColorVar);

    // Every preset shares one cached texture, and setTexture reruns the blend choice for it.
    system->setTexture(CCTextureCache::sharedTextureCache()->addImage("fire.png"));
    // This runs after the texture is set. With a premultiplied texture, the default blend has
    // already turned opacity-modified colours on. Switching to additive here leaves that flag set.
    if (!preset.additiveFirst) system->setBlendAdditive(preset.additive);
}

}  // namespace

// Gives each preset class an init that uses the preset's own count, and an initWithTotalParticles
// that fails without applying the preset when the quad system cannot be set up.
#define CC_PARTICLE_PRESET_DEFINITION(Class, preset)                            \
    bool Class::init() { return initWithTotalParticles(preset.count); }         \
    bool Class::initWithTotalParticles(uint64_t count) {                        \
        if (!CCParticleSystemQuad::initWithTotalParticles(count)) return false; \
        applyPreset(this, preset);                                              \
        return true;                                                            \
    }

// One definition per class declared in the header, each tied to its constant.
CC_PARTICLE_PRESET_DEFINITION(CCParticleFireworks, kFireworks)
CC_PARTICLE_PRESET_DEFINITION(CCParticleFire, kFire)
CC_PARTICLE_PRESET_DEFINITION(CCParticleSun, kSun)
CC_PARTICLE_PRESET_DEFINITION(CCParticleGalaxy, kGalaxy)
CC_PARTICLE_PRESET_DEFINITION(CCParticleFlower, kFlower)
CC_PARTICLE_PRESET_DEFINITION(CCParticleMeteor, kMeteor)
CC_PARTICLE_PRESET_DEFINITION(CCParticleSpiral, kSpiral)
CC_PARTICLE_PRESET_DEFINITION(CCParticleExplosion, kExplosion)
CC_PARTICLE_PRESET_DEFINITION(CCParticleSmoke, kSmoke)
CC_PARTICLE_PRESET_DEFINITION(CCParticleSnow, kSnow)
CC_PARTICLE_PRESET_DEFINITION(CCParticleRain, kRain)
