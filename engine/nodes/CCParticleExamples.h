#pragma once
// The eleven stock emitters: quad particle systems whose initialisers fill in
// a complete set of gravity-mode parameters, placed from the director's window
// size at creation and drawn with the bundle's "fire.png".

#include <cstdint>

#include "engine/nodes/CCParticleSystemQuad.h"

#define CC_PARTICLE_PRESET(Class)                                 \
    class Class : public CCParticleSystemQuad {                   \
    public:                                                       \
        CC_PARTICLE_SYSTEM_CONSTRUCTORS(Class)                    \
        const char* className() const override { return #Class; } \
        /* The preset's own particle count. */                    \
        bool init() override;                                     \
        bool initWithTotalParticles(uint64_t count) override;     \
    };

CC_PARTICLE_PRESET(CCParticleFireworks)
CC_PARTICLE_PRESET(CCParticleFire)
CC_PARTICLE_PRESET(CCParticleSun)
CC_PARTICLE_PRESET(CCParticleGalaxy)
CC_PARTICLE_PRESET(CCParticleFlower)
CC_PARTICLE_PRESET(CCParticleMeteor)
CC_PARTICLE_PRESET(CCParticleSpiral)
CC_PARTICLE_PRESET(CCParticleExplosion)
CC_PARTICLE_PRESET(CCParticleSmoke)
CC_PARTICLE_PRESET(CCParticleSnow)
CC_PARTICLE_PRESET(CCParticleRain)

#undef CC_PARTICLE_PRESET
