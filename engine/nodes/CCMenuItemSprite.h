#pragma once
// CCMenuItemSprite: an item that shows one of three image nodes: its normal
// image, its selected image while pressed, its disabled image while disabled.
// The selected and disabled images are optional; without them the normal
// image stands in. The images are children of the item, anchored at their
// bottom-left corners; the item takes the normal image's size and cascades
// its colour and opacity to them.

#include <utility>

#include "engine/nodes/CCMenuItem.h"

class CCMenuItemSprite : public CCMenuItem {
public:
    static CCMenuItemSprite* itemWithNormalSprite(CCNode* normal, CCNode* selected);
    static CCMenuItemSprite* itemWithNormalSprite(CCNode* normal, CCNode* selected, Object* target,
                                                  Selector<Object*> selector);
    static CCMenuItemSprite* itemWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                  Object* target, Selector<Object*> selector);
    static CCMenuItemSprite* itemWithNormalSprite(CCNode* normal, CCNode* selected, CCMenuItemBlock block);
    static CCMenuItemSprite* itemWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                  CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemSprite"; }

    virtual bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, Object* target,
                                      Selector<Object*> selector);
    virtual bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCMenuItemBlock block);

    // Older names.
    [[deprecated("use itemWithNormalSprite")]]
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected) {
        return itemWithNormalSprite(normal, selected);
    }
    [[deprecated("use itemWithNormalSprite")]]
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, Object* target,
                                                  Selector<Object*> selector) {
        return itemWithNormalSprite(normal, selected, target, selector);
    }
    [[deprecated("use itemWithNormalSprite")]]
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, Object* target,
                                                  Selector<Object*> selector) {
        return itemWithNormalSprite(normal, selected, disabled, target, selector);
    }
    [[deprecated("use itemWithNormalSprite")]]
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCMenuItemBlock block) {
        return itemWithNormalSprite(normal, selected, std::move(block));
    }
    [[deprecated("use itemWithNormalSprite")]]
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                  CCMenuItemBlock block) {
        return itemWithNormalSprite(normal, selected, disabled, std::move(block));
    }
    [[deprecated("use initWithNormalSprite")]]
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, Object* target,
                              Selector<Object*> selector) {
        return initWithNormalSprite(normal, selected, disabled, target, selector);
    }
    [[deprecated("use initWithNormalSprite")]]
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCMenuItemBlock block) {
        return initWithNormalSprite(normal, selected, disabled, std::move(block));
    }

    // Each setter replaces the image (the old one is removed with cleanup);
    // null removes it. The item takes the normal image's size (zero without one).
    virtual void setNormalImage(CCNode* image);
    virtual void setSelectedImage(CCNode* image);
    virtual void setDisabledImage(CCNode* image);
    CCNode* normalImage() const { return normalImage_; }
    CCNode* selectedImage() const { return selectedImage_; }
    CCNode* disabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;
    // Shows the images that fit the enabled state of an unpressed item.
    virtual void updateImagesVisibility();

protected:
    // Held through the child list.
    CCNode* normalImage_ = nullptr;
    CCNode* selectedImage_ = nullptr;
    CCNode* disabledImage_ = nullptr;

private:
    // Puts the image in the slot in place of the one there; false when it is
    // the same.
    bool replaceImage(CCNode*& slot, CCNode* image);
};
