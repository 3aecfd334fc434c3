#pragma once
// The game's four particle effects. Each fixes every parameter of a quad
// particle system in its initialiser (no description file), placed from the
// window size at creation; a count given to initWithTotalParticles replaces
// the class's own, and the emission rate follows it (count / life).
//
//   bigExplosion, littleExplosion  the wrecked truck's burst (tablet / phone)
//   tailSmoke                      the truck's exhaust
//   particleFlower                 the stars at a collected reward
//
// Users make one with node(), add it to the scene, and replay it with
// resetSystem().

#include <cstdint>

#include "engine/nodes/CCParticleSystemQuad.h"

#define GAME_PARTICLE_EFFECT(Class)                               \
    class Class : public CCParticleSystemQuad {                   \
    public:                                                       \
        CC_PARTICLE_SYSTEM_CONSTRUCTORS(Class)                    \
        const char* className() const override { return #Class; } \
        /* The effect's own particle count. */                    \
        bool init() override;                                     \
        bool initWithTotalParticles(uint64_t count) override;     \
    };

GAME_PARTICLE_EFFECT(bigExplosion)
GAME_PARTICLE_EFFECT(littleExplosion)
GAME_PARTICLE_EFFECT(tailSmoke)
GAME_PARTICLE_EFFECT(particleFlower)

#undef GAME_PARTICLE_EFFECT
