#pragma once
// The set of targets that the pause-all operations of the scheduler and the
// action manager hand back, and that their resumeTargets take again. Each
// target appears once and is retained while it is in the set.

#include <algorithm>
#include <vector>

#include "platform/foundation/Object.h"

using CCTargetSet = std::vector<Ref<Object>>;

// Adds a target unless the set already holds it.
inline void addTargetOnce(CCTargetSet& set, Object* target) {
    if (std::find(set.begin(), set.end(), target) == set.end()) set.emplace_back(target);
}
