#pragma once
// The left fold that builds a sequence or spawn of many actions from nested
// pairs: ((a1, a2), a3) ... A single action comes back unwrapped; an empty
// list or a null first action gives nothing.

#include "engine/core/CCAction.h"
#include "engine/core/CCArray.h"

template <class Pair, class Range>
CCFiniteTimeAction* foldActionPairs(const Range& actions) {
    auto it = actions.begin();
    if (!(it != actions.end())) return nullptr;
    CCFiniteTimeAction* folded = *it;
    if (!folded) return nullptr;
    for (++it; it != actions.end(); ++it) folded = Pair::actionOne(folded, *it);
    return folded;
}

template <class Pair>
CCFiniteTimeAction* foldActionArray(const CCArray* actions) {
    if (!actions) return nullptr;
    return foldActionPairs<Pair>(actions->objectsAs<CCFiniteTimeAction>());
}
