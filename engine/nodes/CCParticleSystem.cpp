#include "engine/nodes/CCParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/CGPointExtension.h"
#include "engine/core/ccRandom.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/Log.h"

namespace {

// π/180 as the single-precision constant the particle maths uses.
constexpr float kDegreesToRadians = 0.017453292f;

constexpr ccBlendFunc kBlendPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kBlendStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kBlendAdditive{GL_SRC_ALPHA, GL_ONE};

// One colour with its variance, a fresh draw per component (r, g, b, a), clamped to 0..1.
ccColor4F variedColor(const ccColor4F& base, const ccColor4F& variance) {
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

bool CCParticleSystem::initWithTotalParticles(uint64_t count) {
    if (!CCNode::init()) return false;
    try {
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
    if (isFull()) return false;
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

// Every variance takes a fresh draw, in this order; the order decides which
// value each field gets from the shared stream.
void CCParticleSystem::initParticle(sCCParticle* particle) {
    sCCParticle& p = *particle;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * CCRANDOM_MINUS1_1());
    p.position.x = _sourcePosition.x + _posVar.x * CCRANDOM_MINUS1_1();
    p.position.y = _sourcePosition.y + _posVar.y * CCRANDOM_MINUS1_1();

    const ccColor4F start = variedColor(_startColor, _startColorVar);
    const ccColor4F end = variedColor(_endColor, _endColorVar);
    p.color = start;
    p.deltaColor.r = static_cast<float>((end.r - start.r) / p.timeToLive);
    p.deltaColor.g = static_cast<float>((end.g - start.g) / p.timeToLive);
    p.deltaColor.b = static_cast<float>((end.b - start.b) / p.timeToLive);
    p.deltaColor.a = static_cast<float>((end.a - start.a) / p.timeToLive);

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * CCRANDOM_MINUS1_1());
    p.size = startSize;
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

    if (_positionType == CCParticleFollowParent) {
        p.startPosition = position_;
    } else if (_positionType == CCParticleFollowNone) {
        p.startPosition = convertToWorldSpace(CGPointZero);
    }

    const float a = (_angle + _angleVar * CCRANDOM_MINUS1_1()) * kDegreesToRadians;

    if (_emitterMode != CCEmitterModeGravity) {
        const CCParticleRadiusParameters& B = _mode.B;
        const float startRadius = B.startRadius + B.startRadiusVar * CCRANDOM_MINUS1_1();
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
        p.modeA.direction = {std::cos(a) * s, std::sin(a) * s};
        p.modeA.radialAccel = A.radialAccel + A.radialAccelVar * CCRANDOM_MINUS1_1();
        p.modeA.tangentialAccel = A.tangentialAccel + A.tangentialAccelVar * CCRANDOM_MINUS1_1();
    }
}

void CCParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void CCParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    for (uint64_t i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0;
}

CGPoint CCParticleSystem::referencePosition() {
    switch (_positionType) {
        case CCParticleFollowNone:
            return convertToWorldSpace(CGPointZero);
        case CCParticleFollowParent:
            return position_;
        default:
            return CGPointZero;
    }
}

// The step.

void CCParticleSystem::update(ccTime dt) {
    if (_active && _emissionRate != 0) {
        const float rate = 1.0f / _emissionRate;
        // A full system builds up no backlog.
        if (_particleCount < _totalParticles) _emitCounter = static_cast<float>(_emitCounter + dt);
        while (_particleCount < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed = static_cast<float>(_elapsed + dt);
        if (_duration != CCEmitterDurationEndless && _duration < _elapsed) stopSystem();
    }

    _particleIdx = 0;
    const CGPoint currentPosition = referencePosition();

    if (!visible_) {
        if (!_batchNode) postStep();
        return;
    }

    const bool followsEmitter = _positionType != CCParticleFollowNone && _positionType != CCParticleFollowParent;
    const bool gravityMode = _emitterMode == CCEmitterModeGravity;
    while (_particleIdx < _particleCount) {
        sCCParticle& p = _particles[_particleIdx];
        p.timeToLive -= dt;

        if (p.timeToLive > 0) {
            if (gravityMode) {
                CGPoint radial = CGPointZero;
                if (p.position.x != 0 || p.position.y != 0) radial = pointNormalize(p.position);
                const CGPoint tangential{-radial.y, radial.x};
                const double radialAccel = p.modeA.radialAccel;
                const double tangentialAccel = p.modeA.tangentialAccel;
                const CGPoint acceleration{radial.x * radialAccel + tangential.x * tangentialAccel + _mode.A.gravity.x,
                                           radial.y * radialAccel + tangential.y * tangentialAccel + _mode.A.gravity.y};
                p.modeA.direction.x += acceleration.x * dt;
                p.modeA.direction.y += acceleration.y * dt;
                p.position.x += p.modeA.direction.x * dt;
                p.position.y += p.modeA.direction.y * dt;
            } else {
                p.modeB.angle = static_cast<float>(p.modeB.angle + p.modeB.anglePerSecond * dt);
                p.modeB.radius = static_cast<float>(p.modeB.radius + p.modeB.deltaRadius * dt);
                p.position.x = -std::cos(p.modeB.angle) * p.modeB.radius;
                p.position.y = -std::sin(p.modeB.angle) * p.modeB.radius;
            }

            p.color.r = static_cast<float>(p.color.r + p.deltaColor.r * dt);
            p.color.g = static_cast<float>(p.color.g + p.deltaColor.g * dt);
            p.color.b = static_cast<float>(p.color.b + p.deltaColor.b * dt);
            p.color.a = static_cast<float>(p.color.a + p.deltaColor.a * dt);
            p.size = std::max(0.0f, static_cast<float>(p.size + p.deltaSize * dt));
            p.rotation = static_cast<float>(p.rotation + p.deltaRotation * dt);

            CGPoint drawAt = p.position;
            if (!followsEmitter) {
                drawAt.x -= currentPosition.x - p.startPosition.x;
                drawAt.y -= currentPosition.y - p.startPosition.y;
            }
            // A batch node draws all its systems in its own space.
            if (_batchNode) {
                drawAt.x += position_.x;
                drawAt.y += position_.y;
            }
            updateQuadWithParticle(&p, drawAt);
            ++_particleIdx;
            continue;
        }

        // The particle dies: the last live record takes its place and is
        // stepped in this same pass.
        const uint64_t freedIndex = p.atlasIndex;
        const uint64_t last = _particleCount - 1;
        if (_particleIdx != last) p = _particles[last];
        if (_batchNode) {
            _batchNode->disableParticle(_atlasIndex + freedIndex);
            // The freed quad goes to the next particle emitted into the last slot.
            _particles[last].atlasIndex = freedIndex;
        }
        --_particleCount;
        if (_particleCount == 0 && _autoRemoveOnFinish) {
            // Removal may drop the last reference: stay alive until it is done.
            const Ref<CCParticleSystem> keepAlive(this);
            unscheduleUpdate();
            if (parent_) parent_->removeChild(this, true);
            return;
        }
    }

    if (!_batchNode) postStep();
}

// Texture and blending.

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(const ccBlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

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
    for (uint64_t i = 0; i < _totalParticles; ++i) _particles[i].atlasIndex = i;
}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    _batchNode = batchNode;
    if (batchNode) numberAtlasIndexes();
}

void CCParticleSystem::setTotalParticles(uint64_t count) {
    if (count > _allocatedParticles) {
        systemLog("Particle system: %llu particles asked for, %llu allocated; keeping %llu",
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(_allocatedParticles),
                  static_cast<unsigned long long>(_allocatedParticles));
        count = _allocatedParticles;
    }
    _totalParticles = count;
}
