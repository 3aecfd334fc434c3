#pragma once
// CCMenu: a full-window layer that holds menu items and takes single touches
// before the rest of the game (a swallowing one-by-one touch delegate at
// priority CCMenuTouchPriority).
//
// A touch that begins on an enabled, visible item is claimed: the item is
// shown selected while the finger stays on it, the selection follows the
// finger from item to item, and the item under the finger when it lifts is
// activated. A touch that begins on no item passes on to the next handler.
// One touch is tracked at a time. The alignment operations place the items
// around the menu's origin, which sits at the centre of the window.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/CCLayerRGBA.h"
#include "platform/foundation/Ref.h"

class CCArray;
class CCMenuItem;

enum CCMenuTouchState : int32_t {
    CCMenuTouchIdle = 0,      // no touch claimed; a new one is accepted
    CCMenuTouchTracking = 1,  // following a claimed touch; others are refused
};

// The priority of every menu in the touch dispatcher: before the game's
// control buttons (1) and layers (0).
inline constexpr int64_t CCMenuTouchPriority = -128;

class CCMenu : public CCLayerRGBA {
public:
    static CCMenu* menuWithArray(CCArray* items);
    // The items up to the first null one.
    static CCMenu* menuWithItems(std::initializer_list<CCMenuItem*> items);

    const char* className() const override { return "CCMenu"; }

    // A menu without items.
    bool init() override;
    // Each item becomes a child whose z-order is its index in the array.
    virtual bool initWithArray(CCArray* items);

    // Unselects the tracked item before leaving the touch dispatcher.
    void onExit() override;
    // Moves the menu within the touch dispatcher.
    virtual void setHandlerPriority(int64_t priority);

    // The first child, in child order, that is a visible and enabled item
    // whose touch rectangle holds the touch; null when there is none.
    virtual CCMenuItem* itemForTouch(Touch* touch);

    uint32_t targetedTouchOperations() const override { return CCTouchOperationAll; }
    bool ccTouchBegan(Touch* touch, const TouchEvent* event) override;
    void ccTouchMoved(Touch* touch, const TouchEvent* event) override;
    void ccTouchEnded(Touch* touch, const TouchEvent* event) override;
    void ccTouchCancelled(Touch* touch, const TouchEvent* event) override;

    // A column of the children, centred on the origin, first at the top,
    // with scaled heights; the default padding is 5.
    virtual void alignItemsVertically();
    virtual void alignItemsVerticallyWithPadding(float padding);
    // A row of the children, centred on the origin, first at the left, with
    // scaled widths; the default padding is 5.
    virtual void alignItemsHorizontally();
    virtual void alignItemsHorizontallyWithPadding(float padding);
    // Rows of items, given by the number of items in each row from the top;
    // each row spreads its items evenly over the window's width.
    virtual void alignItemsInColumns(std::initializer_list<uint64_t> itemsPerRow);
    virtual void alignItemsInColumnsWithArray(const std::vector<uint64_t>& itemsPerRow);
    // Columns of items, given by the number of items in each column from the
    // left; each column is centred vertically in the window.
    virtual void alignItemsInRows(std::initializer_list<uint64_t> itemsPerColumn);
    virtual void alignItemsInRowsWithArray(const std::vector<uint64_t>& itemsPerColumn);
    // In both grid layouts, children beyond the counts are left where they
    // are, and an unfilled last row or column is laid out with what it holds.

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    // Whether the menu and every ancestor are visible.
    bool isShownWithAncestors() const;

    bool enabled_ = false;
    // Retained while a touch is tracked, so that an item removed from the menu
    // meanwhile is not left dangling.
    Ref<CCMenuItem> selectedItem_;
    CCMenuTouchState state_ = CCMenuTouchIdle;
};
