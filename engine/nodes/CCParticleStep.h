#pragma once
// The per-particle part of CCParticleSystem's step, a template over the quad
// writer so that CCParticleSystemQuad runs it with its writing inlined.
// Included only by the particle systems' own sources.

#include <cmath>

#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleSystem.h"
#include "engine/nodes/ParticleStepMath.h"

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
                advanceParticleInGravity(p, gravity, dt);
            } else {
                p.modeB.angle = static_cast<float>(p.modeB.angle + p.modeB.anglePerSecond * dt);
                p.modeB.radius = static_cast<float>(p.modeB.radius + p.modeB.deltaRadius * dt);
                p.position.x = -std::cos(p.modeB.angle) * p.modeB.radius;
                p.position.y = -std::sin(p.modeB.angle) * p.modeB.radius;
            }

            advanceParticleColor(p, dt);
            advanceParticleSizeAndRotation(p, dt);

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
