/*
 * Builds the title scene: the title layer at z 0 and an ad panel above it at z 50, started with
 * false.
 */
#include "game/screens/MainMenuScene.h"

#include "game/screens/AdLayer.h"
#include "game/screens/MainMenuLayer.h"

mainMenuScene* mainMenuScene::node() { return createAutoreleased<mainMenuScene>(); }

bool mainMenuScene::init() {
    if (!CCScene::init()) return false;
    layer_ = mainMenuLayer::node();
    if (layer_) addChild(layer_, 0);
    panel_ = adLayer::node();
    if (panel_) {
        panel_->start(false);
        addChild(panel_, 50);
    }
    return true;
}
