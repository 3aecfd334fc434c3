/*
 * Splits a hold-to-use control into a touch target and a node that draws it. HoldableButton claims
 * touches within the skin's reach and keeps them until they end or are cancelled.
 * HoldableButtonSkin links to one button, registers it with the touch dispatcher only while the
 * skin is on stage, and on each visit shows an image chosen from the button's active().
 */
#include "game/screens/level/HoldableButton.h"

#include <algorithm>

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCSprite.h"

namespace {

CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->touchDispatcher(); }

}  // namespace

HoldableButton* HoldableButton::button() { return createAutoreleased<HoldableButton>(); }

bool HoldableButton::ccTouchBegan(Touch* touch, const TouchEvent*) {
    // Without a skin placed in a parent the button has no area, so the touch is not claimed.
    if (!skin_ || !skin_->parent() || !touch) return false;
    const CGPoint at = skin_->parent()->convertTouchToNodeSpace(touch);
    const CGPoint centre = skin_->position();
    const double dx = at.x - centre.x;
    const double dy = at.y - centre.y;
    const double reach = skin_->reach();
    // The area is a circle around the skin's position with a radius of half the default image's
    // width: a 64-wide image claims touches within 32 points. Without a default image the reach is
    // 0, so only a touch exactly at the centre counts.
    if (dx * dx + dy * dy > reach * reach) return false;
    holdingTouches_.emplace_back(touch);
    return true;
}

void HoldableButton::ccTouchEnded(Touch* touch, const TouchEvent*) { letGo(touch); }

void HoldableButton::ccTouchCancelled(Touch* touch, const TouchEvent*) { letGo(touch); }

void HoldableButton::letGo(Touch* touch) {
    std::erase_if(holdingTouches_, [touch](const Ref<Touch>& held) { return held.get() == touch; });
}

HoldableButtonSkin* HoldableButtonSkin::skin() { return createAutoreleased<HoldableButtonSkin>(); }

HoldableButtonSkin::~HoldableButtonSkin() {
    if (button_) button_->setSkin(nullptr);
}

void HoldableButtonSkin::replaceImage(Ref<CCSprite>& slot, CCSprite* image) {
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setPosition(CGPointZero);
        addChild(image);
    }
    showImageOfState();
}

void HoldableButtonSkin::setDefaultImage(CCSprite* image) {
    replaceImage(defaultImage_, image);
    // Only the default image sets the content size; the other images leave it unchanged.
    setContentSize(image ? image->contentSize() : CGSizeZero);
}

void HoldableButtonSkin::setActivatedImage(CCSprite* image) { replaceImage(activatedImage_, image); }

void HoldableButtonSkin::setPressedImage(CCSprite* image) { replaceImage(pressedImage_, image); }

void HoldableButtonSkin::setButton(HoldableButton* button) {
    // Registration follows the skin's stage state: while running, the old button is removed and
    // the new one added here; otherwise onEnter adds it later. The old button also lets go of its
    // touches.
    const bool running = isRunning();
    if (button_) {
        if (running) touchDispatcher()->removeDelegate(button_);
        button_->setSkin(nullptr);
        button_->letGoOfAll();
    }
    button_ = button;
    if (button_) {
        button_->setSkin(this);
        if (running) touchDispatcher()->addTargetedDelegate(button_, HoldableButton::kTouchPriority, true);
    }
}

double HoldableButtonSkin::reach() const { return defaultImage_ ? defaultImage_->contentSize().width / 2 : 0; }

void HoldableButtonSkin::onEnter() {
    CCNode::onEnter();
    if (button_) touchDispatcher()->addTargetedDelegate(button_, HoldableButton::kTouchPriority, true);
}

void HoldableButtonSkin::onExit() {
    if (button_) {
        touchDispatcher()->removeDelegate(button_);
        button_->letGoOfAll();
    }
    CCNode::onExit();
}

void HoldableButtonSkin::showImageOfState() {
    const bool held = button_ && button_->active();
    CCSprite* shown = defaultImage_.get();
    // While held, the pressed image wins over the activated one; with neither set, the default
    // stays shown.
    if (held) shown = pressedImage_ ? pressedImage_.get() : activatedImage_ ? activatedImage_.get() : shown;
    for (CCSprite* image : {defaultImage_.get(), activatedImage_.get(), pressedImage_.get()})
        if (image) image->setVisible(image == shown);
}

void HoldableButtonSkin::visit() {
    showImageOfState();
    CCNode::visit();
}
