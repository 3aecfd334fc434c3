/*
 * Builds a menu item from up to three image nodes and keeps one of them visible to match its
 * state. The factories all funnel into one initialiser. That initialiser folds a target and
 * selector into a block and installs each image through the shared replaceImage helper. It then
 * sizes the item from the normal image. selected, unselected, setIsEnabled and
 * updateImagesVisibility each rewrite the visibility of the images present, so whichever of them
 * ran last decides what shows.
 */
#include "engine/nodes/CCMenuItemSprite.h"

namespace {

// Tolerates a missing image, so callers can write all three slots without checking which ones
// exist.
void setShown(CCNode* image, bool shown) {
    if (image) image->setVisible(shown);
}

}  // namespace

CCMenuItemSprite* CCMenuItemSprite::itemWithNormalSprite(CCNode* normal, CCNode* selected) {
    // No target and an empty block, so the item gets no callback; the disabled slot stays empty.
    return itemWithNormalSprite(normal, selected, nullptr, CCMenuItemBlock());
}

CCMenuItemSprite* CCMenuItemSprite::itemWithNormalSprite(CCNode* normal, CCNode* selected, Object* target,
                                                         Selector<Object*> selector) {
    // Passes a null disabled image, so a disabled item keeps showing its normal image.
    return itemWithNormalSprite(normal, selected, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::itemWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                         Object* target, Selector<Object*> selector) {
    return createAutoreleased<CCMenuItemSprite>([&](CCMenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, target, selector);
    });
}

CCMenuItemSprite* CCMenuItemSprite::itemWithNormalSprite(CCNode* normal, CCNode* selected, CCMenuItemBlock block) {
    return itemWithNormalSprite(normal, selected, nullptr, std::move(block));
}

CCMenuItemSprite* CCMenuItemSprite::itemWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                         CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemSprite>([&](CCMenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, std::move(block));
    });
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, Object* target,
                                            Selector<Object*> selector) {
    // The target and selector become a block, so both initialisers share one body.
    return initWithNormalSprite(normal, selected, disabled, blockCalling(target, selector));
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            CCMenuItemBlock block) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    // The images are installed only after the base init succeeds; each setter adds its image as a
    // child.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // Needed even after setNormalImage: with a null normal image the slot is unchanged,
    // replaceImage returns false and the setter skips its own size update.
    setContentSize(normalImage_ ? normalImage_->contentSize() : CGSizeZero);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image) {
    // Setting the same node again must not reach removeChild, which would clean it up and then
    // re-add it.
    if (image == slot) return false;
    if (image) image->setAnchorPoint({0, 0});
    if (slot) removeChild(slot, true);
    if (image) addChild(image);
    slot = image;
    return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) {
    if (!replaceImage(normalImage_, image)) return;
    setContentSize(image ? image->contentSize() : CGSizeZero);
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
    if (replaceImage(selectedImage_, image)) updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
    if (replaceImage(disabledImage_, image)) updateImagesVisibility();
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    // With no selected image, the normal image stays on show while the item is pressed.
    if (selectedImage_) {
        setShown(normalImage_, false);
        setShown(selectedImage_, true);
    } else {
        setShown(normalImage_, true);
    }
    setShown(disabledImage_, false);
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    setShown(normalImage_, true);
    setShown(selectedImage_, false);
    setShown(disabledImage_, false);
}

void CCMenuItemSprite::setIsEnabled(bool enabled) {
    // Skipping an unchanged state also leaves a pressed item's images as selected() set them.
    if (enabled == isEnabled_) return;
    CCMenuItem::setIsEnabled(enabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility() {
    if (isEnabled_) {
        setShown(normalImage_, true);
        setShown(selectedImage_, false);
        setShown(disabledImage_, false);
    } else if (disabledImage_) {
        setShown(normalImage_, false);
        setShown(selectedImage_, false);
        setShown(disabledImage_, true);
    } else {
        setShown(normalImage_, true);
        setShown(selectedImage_, false);
    }
}
