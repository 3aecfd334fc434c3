/*
 * Works out the tiled grid size from the director's window and builds the sequence that ends a
 * grid transition. Both are shared by the transitions built from grid effects.
 */
#include "engine/actions/GridTransitionSupport.h"

#include <cmath>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionGrid.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"

CGSize tiledTransitionGridSize() {
    constexpr float kRows = 12;
    const CGSize window = transitionWinSize();
    // Computed in float: 1024 / 768 gives 1.3333334, times 12 is just over 16, which truncates to
    // 16 columns.
    const float aspect = static_cast<float>(window.width / window.height);
    // Truncated as a float: a degenerate window gives a size no grid accepts.
    return {std::trunc(aspect * kRows), kRows};
}

CCFiniteTimeAction* effectThenFinish(CCTransitionScene* transition, CCFiniteTimeAction* effect) {
    return CCSequence::actions({
        effect,
        CCCallFunc::actionWithTarget(transition, SEL(CCTransitionScene, finish)),
        CCStopGrid::action(),
    });
}
