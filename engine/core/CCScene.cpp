#include "engine/core/CCScene.h"

#include "engine/core/CCDirector.h"

CCScene* CCScene::node() { return createAutoreleased<CCScene>(); }

bool CCScene::init() {
    if (!CCNode::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    // Set directly: the anchor in points follows once the content size is known.
    anchorPoint_ = {0.5, 0.5};
    setContentSize(CCDirector::sharedDirector()->winSize());
    return true;
}
