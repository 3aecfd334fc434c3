#pragma once
// Helpers the transition classes share: the class-level constructor, the
// director's window size, and the check that both scenes are there to animate.

#include "engine/actions/CCTransitionScene.h"
#include "engine/core/CCDirector.h"
#include "platform/foundation/Object.h"

template <class Transition>
Transition* makeTransition(ccTime duration, CCScene* scene) {
    return createAutoreleased<Transition>(
        [&](Transition* transition) { return transition->initWithDuration(duration, scene); });
}

inline CGSize transitionWinSize() { return CCDirector::sharedDirector()->winSize(); }

// A transition made while the director ran no scene (or without an incoming
// one) has nothing to animate: it hands over at once. True when it did.
inline bool finishedForMissingScene(CCTransitionScene* transition) {
    if (transition->inScene() && transition->outScene()) return false;
    transition->finish();
    return true;
}
