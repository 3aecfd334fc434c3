#include "game/screens/level/LevelExit.h"

#include "game/screens/kit/SceneFade.h"
#include "game/services/GameManager.h"

void leaveLevelFor(const std::function<CCScene*()>& makeTarget) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    fadeToScene(makeTarget());
    manager->setPaused(false);
}
