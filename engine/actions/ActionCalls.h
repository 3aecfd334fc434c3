#pragma once
// Messages to an inner action or target that may be absent.
//
// A composite or ease built around the reverse of an action that has none
// holds nothing in that place; such a member behaves as an action of duration
// 0 that does nothing. Actions of nodes reach their node through nodeOf, so an
// action run on some other object changes nothing.

#include "engine/core/CCAction.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"

inline ccTime durationOf(const CCFiniteTimeAction* action) { return action ? action->duration() : 0; }

inline void startIfAny(CCAction* action, Object* target) {
    if (action) action->startWithTarget(target);
}

inline void updateIfAny(CCAction* action, ccTime t) {
    if (action) action->update(t);
}

inline void stopIfAny(CCAction* action) {
    if (action) action->stop();
}

inline bool isDoneIfAny(const CCAction* action) { return action && action->isDone(); }

// The action's reverse (autoreleased), or nothing.
template <class T>
auto reverseIfAny(const T* action) -> decltype(action->reverse()) {
    return action ? action->reverse() : nullptr;
}

// An autoreleased copy of the action, or nothing. A copy is of the class of
// the original, so it is at least a T.
template <class T>
T* copyIfAny(const T* action) {
    return action ? autoreleased(static_cast<T*>(action->copy())) : nullptr;
}

inline CCNode* nodeOf(Object* target) { return dynamic_cast<CCNode*>(target); }
inline CCRGBAProtocol* rgbaOf(Object* target) { return dynamic_cast<CCRGBAProtocol*>(target); }
