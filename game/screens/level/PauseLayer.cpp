#include "game/screens/level/PauseLayer.h"

#include "engine/core/CCDirector.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/LevelScene.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/services/GameManager.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "platform/foundation/Log.h"

namespace {

// Above the column of five buttons, which reaches 0.64 of the height on a phone.
constexpr double kTitleY = 0.75;
constexpr double kColumnY = 0.35;
constexpr double kGapOfHeight = 0.03;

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
    const CGSize window = CCDirector::sharedDirector()->winSize();
    if (CCSprite* title = CCSprite::spriteWithFile("paused.png")) {
        title->setPosition({0.5 * window.width, kTitleY * window.height});
        addChild(title);
    }
    const int fontSize = GameManager::sharedGameManager()->getBigFontSize();
    ZoomButton* resume = ZoomButton::itemFromNormalImage("board1.png", "Resume", fontSize, this, SEL(PauseLayer, resumeGame));
    ZoomButton* restart = ZoomButton::itemFromNormalImage("board1.png", "Restart", fontSize, this, SEL(PauseLayer, restartGame));
    ZoomButton* garage = ZoomButton::itemFromNormalImage("board1.png", "Garage", fontSize, this, SEL(PauseLayer, actionGarage));
    ZoomButton* menu = ZoomButton::itemFromNormalImage("board1.png", "Menu", fontSize, this, SEL(PauseLayer, actionMenu));
    ZoomButton* choose =
        ZoomButton::itemFromNormalImage("board1.png", "Choose Level", fontSize, this, SEL(PauseLayer, chooseLevel));
    if (!resume || !restart || !garage || !menu || !choose) return;
    buttons_ = CCMenu::menuWithItems({resume, restart, garage, menu, choose});
    buttons_->alignItemsVerticallyWithPadding(static_cast<float>(kGapOfHeight * window.height));
    buttons_->setPosition({0.5 * window.width, kColumnY * window.height});
    addChild(buttons_);
}

void PauseLayer::resumeGame(Object*) {
    // Removing the screen may release it while this runs.
    const Ref<PauseLayer> keepAlive(this);
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    if (mainlayer_) {
        mainlayer_->resumeSchedulerAndActions();
        if (auto* level = dynamic_cast<mainSceneLayer*>(mainlayer_); level && level->hud())
            level->hud()->enableButtons(true);
    }
    removeFromParentAndCleanup(true);
    manager->setPaused(false);
}

void PauseLayer::restartGame(Object*) { leaveLevelFor(newLevelScene); }

void PauseLayer::actionGarage(Object*) { leaveLevelFor([] { return PurchaseScene::node(); }); }

void PauseLayer::actionMenu(Object*) { leaveLevelFor([] { return mainMenuScene::node(); }); }

void PauseLayer::chooseLevel(Object*) { leaveLevelFor([] { return levelScene::node(); }); }

bool PauseLayer::actionBack() {
    resumeGame(nullptr);
    return true;
}
