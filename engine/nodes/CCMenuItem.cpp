/*
 * Builds the base menu item's state. Every init path funnels into initWithBlock, which sets the
 * callback, the centre anchor and the default flags. Target-and-selector forms are first turned
 * into a callback by blockCalling. activate runs the callback, and cleanup drops it unless
 * releaseBlockAtCleanup was cleared.
 */
#include "engine/nodes/CCMenuItem.h"

#include "platform/foundation/Ref.h"

CCMenuItem* CCMenuItem::itemWithTarget(Object* target, Selector<Object*> selector) {
    return createAutoreleased<CCMenuItem>([&](CCMenuItem* item) { return item->initWithTarget(target, selector); });
}

CCMenuItem* CCMenuItem::itemWithBlock(CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItem>([&](CCMenuItem* item) { return item->initWithBlock(std::move(block)); });
}

// With no callback, activate returns at once until setBlock or setTarget supplies one.
bool CCMenuItem::init() { return initWithBlock(nullptr); }

bool CCMenuItem::initWithTarget(Object* target, Selector<Object*> selector) {
    return initWithBlock(blockCalling(target, selector));
}

bool CCMenuItem::initWithBlock(CCMenuItemBlock block) {
    if (!CCNodeRGBA::init()) return false;
    block_ = std::move(block);
    setAnchorPoint({0.5, 0.5});
    isEnabled_ = true;
    isSelected_ = false;
    releaseBlockAtCleanup_ = true;
    return true;
}

CCMenuItemBlock CCMenuItem::blockCalling(Object* target, Selector<Object*> selector) {
    return [target, selector](CCMenuItem* sender) { selector(target, sender); };
}

void CCMenuItem::setTarget(Object* target, Selector<Object*> selector) { setBlock(blockCalling(target, selector)); }

void CCMenuItem::setContentSize(CGSize size) {
    CCNodeRGBA::setContentSize(size);
    // The touch rectangle follows the content: a 40 by 20 size gives the rectangle from (0,0) to
    // (40,20), replacing any rectangle set earlier with setActiveArea.
    activeArea_ = CGRectMake(0, 0, size.width, size.height);
}

void CCMenuItem::cleanup() {
    if (releaseBlockAtCleanup_) block_ = nullptr;
    CCNodeRGBA::cleanup();
}

void CCMenuItem::activate() {
    if (!isEnabled_ || !block_) return;
    // The callback may drop the item's last reference or replace the callback
    // (by removing the item with cleanup, say): both stay alive until it returns.
    const Ref<CCMenuItem> keepAlive(this);
    const CCMenuItemBlock block = block_;
    block(this);
}
