/*
 * Builds the pause screen: a dim layer, a title and a five-button column. Resume hands control
 * back to the level layer set on the screen; every other button leaves through leaveLevelFor. The
 * banner is shown in init and hidden again on each way out.
 */
#include "game/screens/level/PauseLayer.h"

#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "platform/foundation/Log.h"

namespace {

constexpr double kTitleY = 0.7;
constexpr double kColumnY = 0.35;

}  // namespace

PauseLayer* PauseLayer::node() { return createAutoreleased<PauseLayer>(); }

PauseLayer::~PauseLayer() { systemLog("pauselayer dealloc"); }

bool PauseLayer::init() {
    if (!CCLayerColor::initWithColor({0, 0, 0, 64})) return false;
    setTouchEnabled(true);
    setupAll();
    GameManager::sharedGameManager()->showAdMob(true);
    return true;
}

void PauseLayer::setupAll() {
    if (CCSprite* title = CCSprite::spriteWithFile("paused.png")) {
        title->setPosition(screenPoint(0.5, kTitleY));
        addChild(title);
    }
    buttons_ = columnMenu({plateButton("board1.png", "Resume", this, SEL(PauseLayer, resumeGame)),
                           plateButton("board1.png", "Restart", this, SEL(PauseLayer, restartGame)),
                           plateButton("board1.png", "Garage", this, SEL(PauseLayer, actionGarage)),
                           plateButton("board1.png", "Menu", this, SEL(PauseLayer, actionMenu)),
                           plateButton("board1.png", "Choose Level", this, SEL(PauseLayer, chooseLevel))},
                          kPlateGapOfHeight * screenSize().height, screenPoint(0.5, kColumnY));
    if (buttons_) addChild(buttons_);
}

void PauseLayer::resumeGame(Object*) {
    // Removing the screen may release it while this runs.
    const Ref<PauseLayer> keepAlive(this);
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    // Without a level layer set, the screen still goes and the pause flag clears, but no scheduler
    // or actions are resumed.
    if (mainlayer_) {
        mainlayer_->resumeSchedulerAndActions();
        if (mainlayer_->hud()) mainlayer_->hud()->enableButtons(true);
    }
    // The pause flag is cleared only after the screen has been removed.
    removeFromParentAndCleanup(true);
    manager->setPaused(false);
}

// A new scene for the manager's unchanged level, not a reset of the running one.
void PauseLayer::restartGame(Object*) { leaveLevelFor(newLevelScene); }

void PauseLayer::actionGarage(Object*) { leaveLevelFor(LevelExit::Garage); }

void PauseLayer::actionMenu(Object*) { leaveLevelFor(LevelExit::Title); }

void PauseLayer::chooseLevel(Object*) { leaveLevelFor(LevelExit::LevelList); }

// Acts like Resume and always reports the key as handled.
bool PauseLayer::actionBack() {
    resumeGame(nullptr);
    return true;
}
