/*
 * Shows the steering choice over the level background. On a choice, it records the choice in the
 * game manager and fades into a new level scene; the back key fades to the level list without
 * recording anything.
 */
#include "game/screens/ChooseSteerLayer.h"

#include "engine/core/CCScene.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/screens/LevelScene.h"
#include "game/screens/kit/SceneFade.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/services/GameManager.h"
#include "platform/foundation/Log.h"

CCScene* ChooseSteerLayer::scene() {
    CCScene* scene = CCScene::node();
    if (ChooseSteerLayer* layer = node()) scene->addChild(layer, 6);
    return scene;
}

ChooseSteerLayer* ChooseSteerLayer::node() { return createAutoreleased<ChooseSteerLayer>(); }

ChooseSteerLayer::~ChooseSteerLayer() { systemLog("ChooseSteerLayer dealloc"); }

bool ChooseSteerLayer::init() {
    // A black tint at alpha 64 of 255, drawn under the background and the panel.
    if (!CCLayerColor::initWithColor({0, 0, 0, 64})) return false;
    setTouchEnabled(true);
    const CGPoint centre = screenPoint(0.5, 0.5);
    if (CCSprite* background = CCSprite::spriteWithFile("background_level.png")) {
        background->setPosition(centre);
        addChild(background);
    }
    CCSprite* panel = CCSprite::spriteWithFile("choose_steer.png");
    if (panel) {
        panel->setPosition(centre);
        addChild(panel);
    }
    ZoomButton* tilt = plateButton("choose_steer_tilt.png", "", this, SEL(ChooseSteerLayer, actionTilt));
    ZoomButton* touch = plateButton("choose_steer_touch.png", "", this, SEL(ChooseSteerLayer, actionTouch));
    // Without both buttons the layer still shows, and only the back key leaves it.
    if (!tilt || !touch) return true;
    tilt->setZoomScale(1.1f);
    touch->setZoomScale(1.1f);
    const double panelHeight = panel ? panel->contentSize().height : 0;
    // The row sits 8 % of the panel's height below the centre and draws above the panel at z 90.
    addChild(rowMenu({tilt, touch}, 0.3 * tilt->contentSize().width, {centre.x, centre.y - 0.08 * panelHeight}), 90);
    return true;
}

// Tilt is recorded as button steering set to false.
void ChooseSteerLayer::actionTilt(Object*) { choose(false); }

void ChooseSteerLayer::actionTouch(Object*) { choose(true); }

bool ChooseSteerLayer::actionBack() {
    fadeToScene(levelScene::node());
    return true;
}

void ChooseSteerLayer::choose(bool buttonSteer) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->setButtonSteer(buttonSteer);
    // The manager's choose-steer flag is cleared before the fade.
    manager->setChooseSteer(false);
    fadeToScene(newLevelScene());
}
