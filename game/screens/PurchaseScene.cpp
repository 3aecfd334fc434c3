/*
 * init adds a new garage layer as its child; a failed layer leaves layer_ null, yet init succeeds.
 */
#include "game/screens/PurchaseScene.h"

#include "game/screens/PurchaseLayer.h"

PurchaseScene* PurchaseScene::node() { return createAutoreleased<PurchaseScene>(); }

bool PurchaseScene::init() {
    if (!CCScene::init()) return false;
    layer_ = PurchaseLayer::node();
    if (layer_) addChild(layer_);
    return true;
}
