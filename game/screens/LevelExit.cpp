/*
 * Leaves a level: hides the ad, fades to the scene the callback builds, then clears the game
 * manager's pause.
 */
#include "game/screens/LevelExit.h"

#include "game/screens/SceneFade.h"
#include "game/world/GameManager.h"

void leaveLevelFor(const std::function<CCScene*()>& makeTarget) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    fadeToScene(makeTarget());
    manager->setPaused(false);
}
