/*
 * Registers factories that make the pause and level-end screens, each under its class name
 * constant.
 */
#include "game/screens/ScreenClasses.h"

#include "game/screens/PassLevelLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/world/LevelOverlays.h"
#include "platform/foundation/ClassRegistry.h"

void registerScreenClasses() {
    registerClass(kPauseScreenClassName, [] { return newObject<PauseLayer>(); });
    registerClass(kLevelEndScreenClassName, [] { return newObject<PassLevelLayer>(); });
}
