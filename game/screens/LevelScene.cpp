/*
 * Builds the level list scene with a freshly made level layer as its child.
 */
#include "game/screens/LevelScene.h"

#include "game/screens/LevelLayer.h"

levelScene* levelScene::node() { return createAutoreleased<levelScene>(); }

bool levelScene::init() {
    if (!CCScene::init()) return false;
    layer_ = levelLayer::node();
    if (layer_) addChild(layer_);
    return true;
}
