#pragma once
// CCMenuItem: the base of everything a CCMenu holds.
//
// An item carries its activation callback, its enabled and selected flags and
// its touch rectangle (activeArea, in the item's own space, reset to the whole
// content whenever the content size is set). The menu selects and unselects
// it while a touch is tracked over it and activates it when the touch ends on
// it. The item kinds override selected, unselected, activate and setIsEnabled
// to show their feedback.

#include <functional>
#include <utility>

#include "engine/core/CCNodeRGBA.h"
#include "platform/foundation/Selector.h"

class CCMenuItem;

// An activation callback; it receives the item that was activated.
using CCMenuItemBlock = std::function<void(CCMenuItem* sender)>;

class CCMenuItem : public CCNodeRGBA {
public:
    static CCMenuItem* itemWithTarget(Object* target, Selector<Object*> selector);
    static CCMenuItem* itemWithBlock(CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItem"; }

    // An item whose activation runs nothing.
    bool init() override;
    // The target is not retained: it must outlive the item, or be replaced
    // with setTarget before it goes.
    virtual bool initWithTarget(Object* target, Selector<Object*> selector);
    virtual bool initWithBlock(CCMenuItemBlock block);

    // Also makes the touch rectangle the whole new content.
    void setContentSize(CGSize size) override;
    // Drops the callback unless releaseBlockAtCleanup was cleared.
    void cleanup() override;

    virtual void selected() { isSelected_ = true; }
    virtual void unselected() { isSelected_ = false; }
    // Runs the callback with the item when the item is enabled and has one.
    virtual void activate();
    virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }
    virtual bool isEnabled() const { return isEnabled_; }
    virtual bool isSelected() const { return isSelected_; }

    virtual void setBlock(CCMenuItemBlock block) { block_ = std::move(block); }
    virtual void setTarget(Object* target, Selector<Object*> selector);

    bool releaseBlockAtCleanup() const { return releaseBlockAtCleanup_; }
    void setReleaseBlockAtCleanup(bool release) { releaseBlockAtCleanup_ = release; }
    CGRect activeArea() const { return activeArea_; }
    void setActiveArea(CGRect area) { activeArea_ = area; }

    // The older rectangle property is gone: it answers the zero rectangle and
    // ignores what it is given.
    [[deprecated("use activeArea")]]
    CGRect rect() const { return CGRect{}; }
    [[deprecated("use setActiveArea")]]
    void setRect(CGRect) {}

protected:
    // A callback that sends the operation to the (unretained) target with the
    // item as its argument.
    static CCMenuItemBlock blockCalling(Object* target, Selector<Object*> selector);

    CCMenuItemBlock block_;
    bool isEnabled_ = true;
    bool isSelected_ = false;
    bool releaseBlockAtCleanup_ = true;
    CGRect activeArea_;
};
