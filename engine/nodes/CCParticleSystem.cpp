/*
 * Implements the particle pool and the per-frame step. initWithTotalParticles allocates a fixed
 * pool and schedules update. Each update first emits new particles from time accumulated against
 * the emission rate, then steps the live ones through the shared template and hands each to the
 * subclass's quad writer. initParticle fills a record from the emitter's parameters with one
 * random draw per variance. The texture and blend setters keep the blend function and the
 * opacity-modified flag in line with the texture's premultiplication, and the batch-node hooks
 * number records for a shared atlas.
 */
#include "engine/nodes/CCParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/CGPointExtension.h"
#include "engine/core/ccRandom.h"
#include "engine/nodes/CCParticleStep.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/Log.h"

namespace {

// π/180 as the single-precision constant the particle maths uses.
constexpr float kDegreesToRadians = 0.017453292f;

// The default blend, meant for premultiplied textures; updateBlendFunc swaps it for the straight
// one when the texture is not premultiplied.
constexpr ccBlendFunc kBlendPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kBlendStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Any blend equal to this one reads as additive in blendAdditive.
constexpr ccBlendFunc kBlendAdditive{GL_SRC_ALPHA, GL_ONE};

// One colour with its variance, a fresh draw per component (r, g, b, a), clamped to 0..1.
ccColor4F variedColor(const ccColor4F& base, const ccColor4F& variance) {
    // Each component takes its own draw, so the stream advances four times per colour even when
    // the variance is zero.
    ccColor4F c;
    c.r = clampFloat(base.r + variance.r * CCRANDOM_MINUS1_1(), 0, 1);
    c.g = clampFloat(base.g + variance.g * CCRANDOM_MINUS1_1(), 0, 1);
    c.b = clampFloat(base.b + variance.b * CCRANDOM_MINUS1_1(), 0, 1);
    c.a = clampFloat(base.a + variance.a * CCRANDOM_MINUS1_1(), 0, 1);
    return c;
}

}  // namespace

CCParticleSystem::CCParticleSystem() = default;
CCParticleSystem::~CCParticleSystem() = default;

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

// The pool is allocated only here; _allocatedParticles bounds what setTotalParticles may ask for
// later without reallocating.
bool CCParticleSystem::initWithTotalParticles(uint64_t count) {
    if (!CCNode::init()) return false;
    try {
        // Zeroed records: no particle is live until addParticle counts it in.
        _particles.assign(count, sCCParticle{});
    } catch (const std::exception&) {  // no memory, or a count past what a vector can hold
        systemLog("Particle system: no memory for %llu particles", static_cast<unsigned long long>(count));
        return false;
    }
    _totalParticles = count;
    _allocatedParticles = count;
    _active = true;
    _blendFunc = kBlendPremultiplied;
    _positionType = CCParticleFollowNone;
    _emitterMode = CCEmitterModeGravity;
    _autoRemoveOnFinish = false;
    scheduleUpdateWithPriority(1);
    return true;
}

// Emission.

bool CCParticleSystem::addParticle() {
    // False once the live count reaches the limit; the new record is always the first slot past
    // the live ones.
    if (isFull()) return false;
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

// Every variance takes a fresh draw, in this order; the order decides which
// value each field gets from the shared stream.
void CCParticleSystem::initParticle(sCCParticle* particle) {
    sCCParticle& p = *particle;
    // Life is clamped at zero so a large variance cannot give a negative lifetime.
    p.timeToLive = std::max(0.0f, _life + _lifeVar * CCRANDOM_MINUS1_1());
    p.position.x = _sourcePosition.x + _posVar.x * CCRANDOM_MINUS1_1();
    p.position.y = _sourcePosition.y + _posVar.y * CCRANDOM_MINUS1_1();

    const ccColor4F start = variedColor(_startColor, _startColorVar);
    const ccColor4F end = variedColor(_endColor, _endColorVar);
    p.color = start;
    // Per-second rates: a start red of 0.8 going to 0 over a 4 s life gives −0.2 per second.
    p.deltaColor.r = static_cast<float>((end.r - start.r) / p.timeToLive);
    p.deltaColor.g = static_cast<float>((end.g - start.g) / p.timeToLive);
    p.deltaColor.b = static_cast<float>((end.b - start.b) / p.timeToLive);
    p.deltaColor.a = static_cast<float>((end.a - start.a) / p.timeToLive);

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * CCRANDOM_MINUS1_1());
    p.size = startSize;
    // With an unchanged end size no end-size draw is taken, which shifts every later draw in the
    // stream.
    if (_endSize == CCParticleSizeUnchanged) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * CCRANDOM_MINUS1_1());
        p.deltaSize = static_cast<float>((endSize - startSize) / p.timeToLive);
    }

    const float startSpin = _startSpin + _startSpinVar * CCRANDOM_MINUS1_1();
    const float endSpin = _endSpin + _endSpinVar * CCRANDOM_MINUS1_1();
    p.rotation = startSpin;
    p.deltaRotation = static_cast<float>((endSpin - startSpin) / p.timeToLive);

    // For CCParticleFollowEmitter, startPosition is left as the record held it; the step does not
    // use it in that mode.
    if (_positionType == CCParticleFollowParent) {
        p.startPosition = position_;
    } else if (_positionType == CCParticleFollowNone) {
        p.startPosition = convertToWorldSpace(CGPointZero);
    }

    const float a = (_angle + _angleVar * CCRANDOM_MINUS1_1()) * kDegreesToRadians;

    if (_emitterMode != CCEmitterModeGravity) {
        const CCParticleRadiusParameters& B = _mode.B;
        const float startRadius = B.startRadius + B.startRadiusVar * CCRANDOM_MINUS1_1();
        // Drawn even when the end radius is unchanged, so the number of draws does not depend on
        // that setting.
        const float r = CCRANDOM_MINUS1_1();
        p.modeB.radius = startRadius;
        p.modeB.deltaRadius = B.endRadius == CCParticleRadiusUnchanged
                                  ? 0.0f
                                  : static_cast<float>((B.endRadius + B.endRadiusVar * r - startRadius) / p.timeToLive);
        p.modeB.angle = a;
        p.modeB.anglePerSecond = (B.rotatePerSecond + B.rotatePerSecondVar * CCRANDOM_MINUS1_1()) * kDegreesToRadians;
    } else {
        const CCParticleGravityParameters& A = _mode.A;
        const float s = A.speed + A.speedVar * CCRANDOM_MINUS1_1();
        // Example: an angle of 90° and a speed of 180 give a direction of about (0, 180) points
        // per second.
        p.modeA.direction = {std::cos(a) * s, std::sin(a) * s};
        p.modeA.radialAccel = A.radialAccel + A.radialAccelVar * CCRANDOM_MINUS1_1();
        p.modeA.tangentialAccel = A.tangentialAccel + A.tangentialAccelVar * CCRANDOM_MINUS1_1();
    }
}

// Setting elapsed to the duration and clearing the counter stops emission; live particles run out
// their lives.
void CCParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void CCParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    // A zero life makes each record die at the next step, since timeToLive minus dt is then not
    // above zero.
    for (uint64_t i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0;
}

CGPoint CCParticleSystem::referencePosition() {
    switch (_positionType) {
        case CCParticleFollowNone:
            return convertToWorldSpace(CGPointZero);
        case CCParticleFollowParent:
            return position_;
        default:
            // Follow-emitter measures from zero, and the step applies no start-position offset in
            // that mode.
            return CGPointZero;
    }
}

// The step.

void CCParticleSystem::update(ccTime dt) {
    // Example: a rate of 100 per second gives an interval of 0.01 s. A 0.035 s frame lifts the
    // counter to 0.035, emits three particles and leaves 0.005.
    if (_active && _emissionRate != 0) {
        const float rate = 1.0f / _emissionRate;
        // A full system builds up no backlog.
        if (_particleCount < _totalParticles) _emitCounter = static_cast<float>(_emitCounter + dt);
        while (_particleCount < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed = static_cast<float>(_elapsed + dt);
        // An endless duration is never compared; otherwise the system stops once elapsed time
        // passes the duration.
        if (_duration != CCEmitterDurationEndless && _duration < _elapsed) stopSystem();
    }

    // Reset first so that an invisible system reports nothing drawn.
    _particleIdx = 0;
    // An invisible system does not age its particles, so they resume where they were when it is
    // shown again.
    if (!visible_) {
        if (!_batchNode) postStep();
        return;
    }
    // False means the system has removed itself, and the update returns at once.
    if (!stepLiveParticles(dt)) return;
    if (!_batchNode) postStep();
}

bool CCParticleSystem::stepLiveParticles(ccTime dt) {
    // The index is stored before each write so that updateQuadWithParticle can tell which slot it
    // is filling.
    return stepLiveParticlesWith(dt, [this](sCCParticle& particle, CGPoint drawAt, uint64_t index) {
        _particleIdx = index;
        updateQuadWithParticle(&particle, drawAt);
    });
}

// Texture and blending.

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    // The same texture returns early, so the blend choice is not rerun.
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(const ccBlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

// Only the default premultiplied blend is adjusted. With a premultiplied texture it stays and
// colours become opacity-modified; otherwise it becomes the straight blend. Any other blend keeps
// the flag off.
void CCParticleSystem::updateBlendFunc() {
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    if (_texture && _blendFunc == kBlendPremultiplied) {
        if (premultiplied) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = kBlendStraight;
        }
    }
}

// Does not go through updateBlendFunc, so the opacity-modified flag keeps whatever the last
// texture or blend change left.
void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = kBlendAdditive;
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = kBlendStraight;
    } else {
        _blendFunc = kBlendPremultiplied;
    }
}

bool CCParticleSystem::blendAdditive() const { return _blendFunc == kBlendAdditive; }

// Batch-node hooks.

void CCParticleSystem::numberAtlasIndexes() {
    // Numbers the whole pool, not only the live records, so every future particle has its own quad
    // in the system's run.
    for (uint64_t i = 0; i < _totalParticles; ++i) _particles[i].atlasIndex = i;
}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode) {
    // Re-attaching to the same batch node keeps the existing numbering.
    if (_batchNode == batchNode) return;
    _batchNode = batchNode;
    if (batchNode) numberAtlasIndexes();
}

void CCParticleSystem::setTotalParticles(uint64_t count) {
    // Example: with 150 allocated, asking for 200 logs a line and keeps 150.
    if (count > _allocatedParticles) {
        systemLog("Particle system: %llu particles asked for, %llu allocated; keeping %llu",
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(_allocatedParticles),
                  static_cast<unsigned long long>(_allocatedParticles));
        count = _allocatedParticles;
    }
    _totalParticles = count;
}
