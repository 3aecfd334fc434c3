/*
 * Holds the one factory for the level's ways out and routes each exit through leaveLevelFor: the
 * banner is hidden, the scene is faded to, and the pause flag is cleared.
 */
#include "game/screens/level/LevelExit.h"

#include <utility>

#include "game/screens/kit/SceneFade.h"
#include "game/services/GameManager.h"
#include "platform/foundation/Log.h"

namespace {

// A function-local static is built on first use, so it is ready whenever the screens set it.
std::function<CCScene*(LevelExit)>& exitScenes() {
    static std::function<CCScene*(LevelExit)> makeScene;
    return makeScene;
}

}  // namespace

void setLevelExitScenes(std::function<CCScene*(LevelExit)> makeScene) { exitScenes() = std::move(makeScene); }

CCScene* levelExitScene(LevelExit exit) {
    const std::function<CCScene*(LevelExit)>& makeScene = exitScenes();
    if (makeScene) return makeScene(exit);
    systemLog("level: no screens to leave the level for");
    return nullptr;
}

void leaveLevelFor(const std::function<CCScene*()>& makeTarget) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    // The target is made only here, after the banner is hidden.
    fadeToScene(makeTarget());
    manager->setPaused(false);
}

void leaveLevelFor(LevelExit exit) {
    leaveLevelFor([exit] { return levelExitScene(exit); });
}
