/*
 * Gives the level two callbacks at start-up. The first builds the scene for each way out of a
 * level. The second is the back key's fallback: it looks for a level layer among a scene's
 * children and pauses it through its HUD.
 */
#include "game/screens/LevelConnections.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCScene.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/BackKey.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"

namespace {

CCScene* exitScene(LevelExit exit) {
    switch (exit) {
        case LevelExit::Title: return mainMenuScene::node();
        case LevelExit::LevelList: return levelScene::node();
        case LevelExit::Garage: return PurchaseScene::node();
    }
    // Reached only for a value that matches none of the three named exits; the caller then gets no
    // scene.
    return nullptr;
}

// A level scene holds its level layer as a child.
bool pauseLevelIn(CCScene* scene) {
    CCArray* children = scene->children();
    if (!children) return false;
    for (CCNode* child : children->objectsAs<CCNode>()) {
        if (auto* level = dynamic_cast<mainSceneLayer*>(child)) {
            if (level->hud()) level->hud()->actionPause();
            // Answers true once a level layer is found, whether or not it has a HUD to pause.
            return true;
        }
    }
    return false;
}

}  // namespace

void connectLevelToScreens() {
    setLevelExitScenes(exitScene);
    setBackKeyFallback(pauseLevelIn);
}
