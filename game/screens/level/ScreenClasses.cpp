/*
 * Binds the pause-screen and level-end-screen class names to factories, so that each lookup by
 * name can make a new PauseLayer or PassLevelLayer.
 */
#include "game/screens/level/ScreenClasses.h"

#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/LevelOverlays.h"
#include "platform/foundation/ClassRegistry.h"

void registerScreenClasses() {
    // Each call of a factory lambda makes a new object, so no screen instance is shared between
    // openings.
    registerClass(kPauseScreenClassName, [] { return newObject<PauseLayer>(); });
    registerClass(kLevelEndScreenClassName, [] { return newObject<PassLevelLayer>(); });
}
