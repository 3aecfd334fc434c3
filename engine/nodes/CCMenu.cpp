/*
 * Sets up a menu as a full-window touch layer that holds its items, finds the item under a touch,
 * and runs the began, moved, ended or cancelled sequence that selects and activates items.
 * ccTouchBegan claims a touch only when idle and switches to tracking. ccTouchMoved moves the
 * selection as the finger crosses items. ccTouchEnded and ccTouchCancelled both unselect and
 * return to idle, but only ended activates. selectedItem_ and state_ are shared by these calls,
 * and onExit resets them if the menu leaves while tracking.
 */
#include "engine/nodes/CCMenu.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/nodes/CCMenuItem.h"

namespace {

// The desktop window has no status bar over the game's content.
constexpr double kStatusBarHeight = 0;

bool rectContainsPoint(const CGRect& rect, CGPoint point) {
    // Half-open: the left and bottom edges count, the right and top do not; for a 100-wide rect at
    // x 0, x = 100 misses.
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

}  // namespace

CCMenu* CCMenu::menuWithArray(CCArray* items) {
    return createAutoreleased<CCMenu>([&](CCMenu* menu) { return menu->initWithArray(items); });
}

CCMenu* CCMenu::menuWithItems(std::initializer_list<CCMenuItem*> items) {
    // array stays null when the list is empty or starts with null, which gives a menu without
    // items.
    CCArray* array = nullptr;
    for (CCMenuItem* item : items) {
        if (!item) break;
        if (!array) array = CCArray::array();
        array->addObject(item);
    }
    return menuWithArray(array);
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayerRGBA::init()) return false;
    setTouchPriority(CCMenuTouchPriority);
    setTouchMode(CCLayerTouchMode::OneByOne);
    setTouchEnabled(true);
    enabled_ = true;

    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5, 0.5});
    const CGSize window = CCDirector::sharedDirector()->winSize();
    setContentSize(window);
    // With kStatusBarHeight at 0 this is the window's centre, e.g. (240, 160) for a 480×320
    // window.
    setPosition({window.width * 0.5, (window.height - kStatusBarHeight) * 0.5});

    if (items) {
        int64_t z = 0;
        for (CCMenuItem* item : items->objectsAs<CCMenuItem>()) addChild(item, z++);
    }
    selectedItem_ = nullptr;
    state_ = CCMenuTouchIdle;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::onExit() {
    // Only a tracked touch has a selection to clear; the next touch after re-entry then starts
    // from idle.
    if (state_ == CCMenuTouchTracking) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = CCMenuTouchIdle;
        selectedItem_ = nullptr;
    }
    CCLayerRGBA::onExit();
}

void CCMenu::setHandlerPriority(int64_t priority) {
    // Does nothing when the director has no touch dispatcher.
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->touchDispatcher())
        dispatcher->setPriority(priority, this);
}

CCMenuItem* CCMenu::itemForTouch(Touch* touch) {
    if (!children_) return nullptr;
    // The touch goes into GL coordinates, then into each item's own space before it is tested
    // against activeArea.
    const CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView());
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        // Only items take part in the hit test.
        auto* item = dynamic_cast<CCMenuItem*>(child);
        if (!item || !item->visible() || !item->isEnabled()) continue;
        if (rectContainsPoint(item->activeArea(), item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool CCMenu::isShownWithAncestors() const {
    // Walks up through parent() to the root; one hidden ancestor makes the menu refuse touches.
    for (const CCNode* node = this; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

bool CCMenu::ccTouchBegan(Touch* touch, const TouchEvent* /*event*/) {
    // Returning false lets the touch reach the next handler, whether a touch is already tracked,
    // the menu is disabled or it is hidden.
    if (state_ != CCMenuTouchIdle || !enabled_ || !isShownWithAncestors()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    state_ = CCMenuTouchTracking;
    return true;
}

void CCMenu::ccTouchMoved(Touch* touch, const TouchEvent* /*event*/) {
    CCMenuItem* current = itemForTouch(touch);
    // Still on the same item, or still on none: nothing changes, so selected() is not called again
    // on every move.
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void CCMenu::ccTouchEnded(Touch* /*touch*/, const TouchEvent* /*event*/) {
    // Held here too: the item's callback may take it out of the menu.
    const Ref<CCMenuItem> item = selectedItem_;
    if (item) {
        item->unselected();
        // Unselected before activation, so the item is back to normal when its callback runs.
        item->activate();
    }
    // Reset even when the finger lifted over no item.
    state_ = CCMenuTouchIdle;
    selectedItem_ = nullptr;
}

void CCMenu::ccTouchCancelled(Touch* /*touch*/, const TouchEvent* /*event*/) {
    // Like ended, but nothing is activated.
    if (selectedItem_) selectedItem_->unselected();
    state_ = CCMenuTouchIdle;
    selectedItem_ = nullptr;
}
