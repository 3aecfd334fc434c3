#pragma once
// The arithmetic of one particle's step, two lanes at a time with SSE2 where
// the machine has it and one value at a time otherwise. Both do the same
// operations in the same order on the same operands, so they give the same
// bits: floats are widened to double, moved on by dt and rounded back.

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/CGPointExtension.h"
#include "engine/nodes/CCParticleSystem.h"

static_assert(offsetof(sCCParticle, deltaSize) == offsetof(sCCParticle, size) + sizeof(float) &&
                  offsetof(sCCParticle, rotation) == offsetof(sCCParticle, size) + 2 * sizeof(float) &&
                  offsetof(sCCParticle, deltaRotation) == offsetof(sCCParticle, size) + 3 * sizeof(float),
              "size, deltaSize, rotation and deltaRotation are read as one group of four floats");

// colour += deltaColor × dt, per component.
inline void advanceParticleColor(sCCParticle& p, double dt) {
#if defined(__SSE2__)
    const __m128 color = _mm_loadu_ps(&p.color.r);
    const __m128 delta = _mm_loadu_ps(&p.deltaColor.r);
    const __m128d t = _mm_set1_pd(dt);
    const __m128d rg = _mm_add_pd(_mm_cvtps_pd(color), _mm_mul_pd(_mm_cvtps_pd(delta), t));
    const __m128d ba =
        _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(color, color)), _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(delta, delta)), t));
    _mm_storeu_ps(&p.color.r, _mm_movelh_ps(_mm_cvtpd_ps(rg), _mm_cvtpd_ps(ba)));
#else
    p.color.r = static_cast<float>(p.color.r + p.deltaColor.r * dt);
    p.color.g = static_cast<float>(p.color.g + p.deltaColor.g * dt);
    p.color.b = static_cast<float>(p.color.b + p.deltaColor.b * dt);
    p.color.a = static_cast<float>(p.color.a + p.deltaColor.a * dt);
#endif
}

// size += deltaSize × dt, not below 0; rotation += deltaRotation × dt.
inline void advanceParticleSizeAndRotation(sCCParticle& p, double dt) {
#if defined(__SSE2__)
    const __m128 group = _mm_loadu_ps(&p.size);  // size, deltaSize, rotation, deltaRotation
    const __m128d values = _mm_cvtps_pd(_mm_shuffle_ps(group, group, _MM_SHUFFLE(3, 1, 2, 0)));
    const __m128d deltas = _mm_cvtps_pd(_mm_shuffle_ps(group, group, _MM_SHUFFLE(2, 0, 3, 1)));
    __m128 moved = _mm_cvtpd_ps(_mm_add_pd(values, _mm_mul_pd(deltas, _mm_set1_pd(dt))));
    // max(size, 0) as std::max(0.0f, size) takes it: 0 unless size > 0.
    moved = _mm_max_ss(moved, _mm_setzero_ps());
    _mm_store_ss(&p.size, moved);
    _mm_store_ss(&p.rotation, _mm_shuffle_ps(moved, moved, _MM_SHUFFLE(1, 1, 1, 1)));
#else
    p.size = std::max(0.0f, static_cast<float>(p.size + p.deltaSize * dt));
    p.rotation = static_cast<float>(p.rotation + p.deltaRotation * dt);
#endif
}

// Gravity mode: the direction takes the radial, tangential and gravity
// accelerations for dt, and the position moves along it.
inline void advanceParticleInGravity(sCCParticle& p, CGPoint gravity, double dt) {
#if defined(__SSE2__)
    const __m128d position = _mm_loadu_pd(&p.position.x);
    __m128d radial = _mm_setzero_pd();
    if (p.position.x != 0 || p.position.y != 0) {
        // pointNormalize: the length in single precision, the scale in double.
        const __m128d squares = _mm_mul_pd(position, position);
        const __m128d sum = _mm_add_sd(squares, _mm_unpackhi_pd(squares, squares));
        const __m128 length = _mm_sqrt_ss(_mm_cvtsd_ss(_mm_setzero_ps(), sum));
        const __m128d scale = _mm_div_sd(_mm_set_sd(1.0), _mm_cvtss_sd(_mm_setzero_pd(), length));
        radial = _mm_mul_pd(position, _mm_unpacklo_pd(scale, scale));
    }
    // The tangential is the radial turned a quarter: (-y, x).
    const __m128d tangential = _mm_xor_pd(_mm_shuffle_pd(radial, radial, 1), _mm_set_sd(-0.0));
    // Gravity is put together from its two halves: loaded as 16 bytes, it was
    // kept as two 8-byte spills, and that load waited on both stores every particle.
    const __m128d acceleration =
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(radial, _mm_set1_pd(p.modeA.radialAccel)),
                              _mm_mul_pd(tangential, _mm_set1_pd(p.modeA.tangentialAccel))),
                   _mm_setr_pd(gravity.x, gravity.y));
    const __m128d t = _mm_set1_pd(dt);
    const __m128d direction = _mm_add_pd(_mm_loadu_pd(&p.modeA.direction.x), _mm_mul_pd(acceleration, t));
    _mm_storeu_pd(&p.modeA.direction.x, direction);
    _mm_storeu_pd(&p.position.x, _mm_add_pd(position, _mm_mul_pd(direction, t)));
#else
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
#endif
}
