#pragma once
// Helpers shared by the 3D and the tiled grid effects: walking grid points and
// tiles, the phase of waves, single-precision sines and effect construction.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Object.h"

namespace grid_effect {

constexpr double kPi = std::numbers::pi;

// Visits the grid points (i, j), i = first .. W - inset, j = first .. H - inset,
// column by column.
template <class Visit>
void forEachPoint(CGSize gridSize, int64_t first, int64_t inset, Visit visit) {
    const int64_t columns = static_cast<int64_t>(gridSize.width), rows = static_cast<int64_t>(gridSize.height);
    for (int64_t i = first; i <= columns - inset; ++i)
        for (int64_t j = first; j <= rows - inset; ++j)
            visit(CGPoint{static_cast<double>(i), static_cast<double>(j)});
}

template <class Visit>
void forEachPoint(CGSize gridSize, Visit visit) {
    forEachPoint(gridSize, 0, 0, visit);
}

// Visits every tile, x outer and y inner.
template <class Visit>
void forEachTile(CGSize gridSize, Visit visit) {
    forEachPoint(gridSize, 0, 1, visit);
}

// 2 pi t n, the phase of n waves, twirls or jumps at progress t.
inline double phaseOf(ccTime t, uint64_t count) { return kPi * t * static_cast<double>(count) * 2; }

inline float sinOf(double angle) { return std::sin(static_cast<float>(angle)); }

// The class-level constructor of an effect: made, initialised, autoreleased.
template <class Effect, class... Args>
Effect* makeEffect(Args... args) {
    return createAutoreleased<Effect>([&](Effect* made) { return made->initWithDuration(args...); });
}

// A copy of an effect's configuration, owned by the caller.
template <class Effect, class... Args>
Effect* copyEffect(Args... args) {
    return newObject<Effect>([&](Effect* made) { return made->initWithDuration(args...); }).detach();
}

}  // namespace grid_effect
