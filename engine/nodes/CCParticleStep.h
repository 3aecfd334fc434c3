#pragma once
// The per-particle part of CCParticleSystem's step, a template over the quad
// writer so that CCParticleSystemQuad runs it with its writing inlined.
// Included only by the particle systems' own sources.

#include <algorithm>
#include <cmath>

#include "engine/core/CGPointExtension.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleSystem.h"

template <class WriteQuad>
bool CCParticleSystem::stepLiveParticlesWith(ccTime dt, WriteQuad&& writeQuad) {
    const CGPoint currentPosition = referencePosition();
    const bool followsEmitter = _positionType != CCParticleFollowNone && _positionType != CCParticleFollowParent;
    const bool gravityMode = _emitterMode == CCEmitterModeGravity;
    const CGPoint gravity = _mode.A.gravity;
    // A batch node draws all its systems in its own space.
    const bool batched = _batchNode != nullptr;
    const CGPoint batchOffset = position_;

    uint64_t index = 0;
    while (index < _particleCount) {
        sCCParticle& p = _particles[index];
        p.timeToLive -= dt;

        if (p.timeToLive > 0) {
            if (gravityMode) {
                CGPoint radial = CGPointZero;
                if (p.position.x != 0 || p.position.y != 0) radial = pointNormalize(p.position);
                const CGPoint tangential{-radial.y, radial.x};
                const double radialAccel = p.modeA.radialAccel;
                const double tangentialAccel = p.modeA.tangentialAccel;
                const CGPoint acceleration{radial.x * radialAccel + tangential.x * tangentialAccel + gravity.x,
                                           radial.y * radialAccel + tangential.y * tangentialAccel + gravity.y};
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
            if (batched) {
                drawAt.x += batchOffset.x;
                drawAt.y += batchOffset.y;
            }
            writeQuad(p, drawAt, index);
            ++index;
            continue;
        }

        // The particle dies: the last live record takes its place and is
        // stepped in this same pass.
        const uint64_t freedIndex = p.atlasIndex;
        const uint64_t last = _particleCount - 1;
        if (index != last) p = _particles[last];
        if (batched) {
            _batchNode->disableParticle(_atlasIndex + freedIndex);
            // The freed quad goes to the next particle emitted into the last slot.
            _particles[last].atlasIndex = freedIndex;
        }
        --_particleCount;
        if (_particleCount == 0 && _autoRemoveOnFinish) {
            _particleIdx = index;
            // Removal may drop the last reference: stay alive until it is done.
            const Ref<CCParticleSystem> keepAlive(this);
            unscheduleUpdate();
            if (parent_) parent_->removeChild(this, true);
            return false;
        }
    }
    _particleIdx = index;
    return true;
}
