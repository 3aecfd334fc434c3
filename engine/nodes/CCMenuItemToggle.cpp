/*
 * Shows one sub-item at a time from a private copy of an array, as the toggle's only displayed
 * child, and steps through them on activation. initWithItems seeds selectedIndex_ with a sentinel
 * so that setSelectedIndex(0) runs. setSelectedIndex swaps the child, records it in currentItem_
 * and resizes the toggle. selected and unselected forward to the item that selectedItem reads from
 * subItems_ by index, not from currentItem_.
 */
#include "engine/nodes/CCMenuItemToggle.h"

#include <limits>

#include "engine/core/CCArray.h"

CCMenuItemToggle* CCMenuItemToggle::itemWithTarget(Object* target, Selector<Object*> selector,
                                                   std::initializer_list<CCMenuItem*> items) {
    CCArray* array = CCArray::arrayWithCapacity(2);
    for (CCMenuItem* item : items) {
        // A null item ends the list, so {a, nullptr, b} gives a toggle of one item.
        if (!item) break;
        array->addObject(item);
    }
    // The target and selector become the toggle's block.
    return itemWithItems(array, blockCalling(target, selector));
}

CCMenuItemToggle* CCMenuItemToggle::itemWithItems(CCArray* items) { return itemWithItems(items, CCMenuItemBlock()); }

CCMenuItemToggle* CCMenuItemToggle::itemWithItems(CCArray* items, CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemToggle>(
        [&](CCMenuItemToggle* toggle) { return toggle->initWithItems(items, std::move(block)); });
}

CCMenuItemToggle::CCMenuItemToggle() = default;
CCMenuItemToggle::~CCMenuItemToggle() = default;

bool CCMenuItemToggle::initWithItems(CCArray* items, CCMenuItemBlock block) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    // A null array gives an empty toggle; setSelectedIndex(0) then returns without showing
    // anything.
    subItems_ = items ? Ref<CCArray>::adopt(items->copy()) : newObject<CCArray>();
    currentItem_ = nullptr;
    // No index yet, so that showing the first item always takes effect.
    selectedIndex_ = std::numeric_limits<uint64_t>::max();
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Replaces the array only; the shown child and the selected index stay as they are until
// setSelectedIndex picks again.
void CCMenuItemToggle::setSubItems(CCArray* items) { subItems_ = items; }

void CCMenuItemToggle::setSelectedIndex(uint64_t index) {
    if (index == selectedIndex_ || !subItems_ || index >= subItems_->count()) return;
    selectedIndex_ = index;
    // Removed without cleanup, so the outgoing sub-item stays ready to be shown again later.
    if (currentItem_) removeChild(currentItem_, false);
    auto* item = static_cast<CCMenuItem*>(subItems_->objectAtIndex(index));
    addChild(item, 0);
    currentItem_ = item;
    const CGSize size = item->contentSize();
    setContentSize(size);
    // Places the sub-item at the toggle's centre point: an 80 x 40 item goes to (40, 20).
    item->setPosition({size.width * 0.5, size.height * 0.5});
}

CCMenuItem* CCMenuItemToggle::selectedItem() const {
    if (!subItems_ || selectedIndex_ >= subItems_->count()) return nullptr;
    return static_cast<CCMenuItem*>(subItems_->objectAtIndex(selectedIndex_));
}

void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    if (CCMenuItem* item = selectedItem()) item->selected();
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    if (CCMenuItem* item = selectedItem()) item->unselected();
}

void CCMenuItemToggle::activate() {
    // Wraps around: with three sub-items, index 2 becomes (2 + 1) % 3 = 0. A disabled toggle keeps
    // its index but still reaches the base activate.
    if (isEnabled_ && subItems_ && subItems_->count() > 0) setSelectedIndex((selectedIndex_ + 1) % subItems_->count());
    CCMenuItem::activate();
}

void CCMenuItemToggle::setIsEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    CCMenuItem::setIsEnabled(enabled);
    if (!subItems_) return;
    // Every sub-item gets the same state, whether it is shown or not.
    for (CCMenuItem* item : subItems_->objectsAs<CCMenuItem>()) item->setIsEnabled(enabled);
}
