/*
 * Maps level numbers 1..kLevelCount to registered class names, logging and answering empty outside
 * them.
 */
#include "game/screens/level/LevelClasses.h"

#include "platform/foundation/Log.h"

std::string levelClassName(int32_t level) {
    if (level < 1 || level > kLevelCount) {
        systemLog("There is no level %d: levels run from 1 to %d", level, kLevelCount);
        return {};
    }
    return "particleLevel" + std::to_string(level);
}
