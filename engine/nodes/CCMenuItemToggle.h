#pragma once
// CCMenuItemToggle: an item that shows one of its sub-items at a time and
// moves to the next one, wrapping after the last, each time it is activated
// (before its callback runs, so the callback sees the new index). Enabling,
// selecting and unselecting the toggle pass on to the sub-items. A toggle
// without sub-items shows nothing and does not change.

#include <cstdint>
#include <initializer_list>

#include "engine/nodes/CCMenuItem.h"
#include "platform/foundation/Ref.h"

class CCArray;

class CCMenuItemToggle : public CCMenuItem {
public:
    // The items up to the first null one.
    static CCMenuItemToggle* itemWithTarget(Object* target, Selector<Object*> selector,
                                            std::initializer_list<CCMenuItem*> items);
    static CCMenuItemToggle* itemWithItems(CCArray* items);
    static CCMenuItemToggle* itemWithItems(CCArray* items, CCMenuItemBlock block);

    CCMenuItemToggle();  // out of line: the array's class is only declared here
    ~CCMenuItemToggle() override;
    const char* className() const override { return "CCMenuItemToggle"; }

    // Keeps a copy of the array; shows the first item.
    virtual bool initWithItems(CCArray* items, CCMenuItemBlock block);

    // Shows the sub-item at the index, centred in the toggle, which takes its
    // size; an index past the last sub-item changes nothing.
    virtual void setSelectedIndex(uint64_t index);
    uint64_t selectedIndex() const { return selectedIndex_; }
    // The sub-item at the selected index; none when there is none.
    virtual CCMenuItem* selectedItem() const;

    void selected() override;
    void unselected() override;
    void activate() override;
    void setIsEnabled(bool enabled) override;

    CCMenuItem* currentItem() const { return currentItem_; }
    void setCurrentItem(CCMenuItem* item) { currentItem_ = item; }
    CCArray* subItems() const { return subItems_.get(); }
    void setSubItems(CCArray* items);

protected:
    CCMenuItem* currentItem_ = nullptr;  // the shown sub-item, held through the child list
    uint64_t selectedIndex_ = 0;
    Ref<CCArray> subItems_;
};
