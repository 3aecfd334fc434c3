/*
 * Plays one level without the game's menus. firstScene sets the level on GameManager and returns
 * its scene, and didLaunch only starts the music feeder. The back key acts on the running
 * mainSceneLayer that runningLevel finds.
 */
#include "app/LevelApp.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/world/GameManager.h"
#include "game/world/LevelClasses.h"
#include "game/world/mainSceneHud.h"
#include "game/world/mainSceneLayer.h"
#include "platform/foundation/ClassRegistry.h"

bool LevelApp::levelAvailable(int32_t level) {
    const std::string name = levelClassName(level);
    return !name.empty() && classNamed(name);
}

void LevelApp::didLaunch() { musicFeeder().start(); }

CCScene* LevelApp::firstScene(CGSize) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->setLevel(level_);
    // Coming from the menus, whose music the level's replaces.
    manager->playBgAudio(true);
    return mainSceneLayer::scene2();
}

void LevelApp::applicationDidBecomeActive() {
    DirectorApp::applicationDidBecomeActive();
    GameManager::sharedGameManager()->setGameResumed(true);
}

mainSceneLayer* LevelApp::runningLevel() {
    CCScene* scene = CCDirector::sharedDirector()->runningScene();
    // No scene yet, or a scene without children, gives no level; otherwise the first
    // mainSceneLayer child is taken.
    if (!scene || !scene->children()) return nullptr;
    for (Object* child : *scene->children())
        if (auto* level = dynamic_cast<mainSceneLayer*>(child)) return level;
    return nullptr;
}

bool LevelApp::applicationDidRequestBack() {
    mainSceneLayer* level = runningLevel();
    // Returning false hands the key back to the shell, which quits. This happens once the level
    // has exited, or when no level or HUD is there.
    if (!level || level->exited() || !level->hud()) return false;
    GameManager* manager = GameManager::sharedGameManager();
    if (!manager->paused()) {
        level->hud()->actionPause();
        return true;
    }
    // What the pause screen's resume does.
    level->resumeSchedulerAndActions();
    level->hud()->enableButtons(true);
    manager->setPaused(false);
    return true;
}
