#pragma once
// The level classes, found by name: level n (1..60) is the class registered
// as "particleLevel<n>". A level class is a level layer (mainSceneLayer) that
// overrides the level hooks; its registered factory only allocates it, since
// the level scene initialises it with its background layer.

#include <cstdint>
#include <string>

#include "game/save/GameState.h"
#include "platform/foundation/ClassRegistry.h"

inline constexpr int32_t kLevelCount = GameState::kLevelCount;

// "particleLevel<n>", or nothing, with a log line, for a number outside 1..60.
std::string levelClassName(int32_t level);

template <class Level>
void registerLevelClass(const std::string& name) {
    registerClass(name, [] { return Ref<Object>::adopt(new Level()); });
}
