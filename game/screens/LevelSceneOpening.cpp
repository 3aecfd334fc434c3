#include "game/screens/LevelSceneOpening.h"

#include "game/world/GameManager.h"
#include "platform/foundation/Log.h"

CCScene* newLevelScene() {
    systemLog("level scene for level %d is not available yet", GameManager::sharedGameManager()->level());
    return nullptr;
}
