#pragma once
// On-screen buttons that are held: a button skin node shows the button's
// images centred on its position, and its button is pressed by every touch
// that begins within half the default image's width of that position, until
// the touch ends or is cancelled. Each button is a targeted touch handler at
// priority 1 that swallows the touches it takes, so menus (priority -128) are
// served before it and standard handlers after it. Buttons answer touches
// while their skin is in a running scene, visible or not, and any number of
// them can be held at once. Whoever needs a button's state polls active().

#include <cstdint>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegateProtocol.h"
#include "platform/foundation/Ref.h"

class CCSprite;
class HoldableButtonSkin;

class HoldableButton : public Object, public CCTouchOneByOneDelegate {
public:
    // The touch priority of every button.
    static constexpr int64_t kTouchPriority = 1;

    // An autoreleased button, not yet on a skin.
    static HoldableButton* button();
    const char* className() const override { return "HoldableButton"; }

    // Whether a touch holds the button now.
    bool active() const { return !holdingTouches_.empty(); }
    // The skin the button is attached to (not retained), or nothing.
    HoldableButtonSkin* skin() const { return skin_; }

    uint32_t targetedTouchOperations() const override {
        return CCTouchOperationBegan | CCTouchOperationEnded | CCTouchOperationCancelled;
    }
    // Takes a touch that begins within reach of the skin's position.
    bool ccTouchBegan(Touch* touch, const TouchEvent* event) override;
    void ccTouchEnded(Touch* touch, const TouchEvent* event) override;
    void ccTouchCancelled(Touch* touch, const TouchEvent* event) override;

private:
    friend class HoldableButtonSkin;
    void setSkin(HoldableButtonSkin* skin) { skin_ = skin; }
    void letGo(Touch* touch);
    void letGoOfAll() { holdingTouches_.clear(); }

    HoldableButtonSkin* skin_ = nullptr;
    std::vector<Ref<Touch>> holdingTouches_;
};

class HoldableButtonSkin : public CCNode {
public:
    static HoldableButtonSkin* skin();
    ~HoldableButtonSkin() override;
    const char* className() const override { return "HoldableButtonSkin"; }

    // The images, each a child of the skin centred on its position: the
    // default one while the button is not held; while it is held, the pressed
    // one, or the activated one when there is no pressed one. The skin is the
    // size of the default image, whose width also sets the button's reach.
    void setDefaultImage(CCSprite* image);
    CCSprite* defaultImage() const { return defaultImage_.get(); }
    void setActivatedImage(CCSprite* image);
    CCSprite* activatedImage() const { return activatedImage_.get(); }
    void setPressedImage(CCSprite* image);
    CCSprite* pressedImage() const { return pressedImage_.get(); }

    // The button (retained) that this skin shows and places.
    void setButton(HoldableButton* button);
    HoldableButton* button() const { return button_.get(); }
    // Half the default image's width; 0 without one.
    double reach() const;

    // The button takes touches while the skin runs.
    void onEnter() override;
    void onExit() override;
    // Shows the image of the button's state, then draws.
    void visit() override;

private:
    void replaceImage(Ref<CCSprite>& slot, CCSprite* image);
    void showImageOfState();

    Ref<CCSprite> defaultImage_;
    Ref<CCSprite> activatedImage_;
    Ref<CCSprite> pressedImage_;
    Ref<HoldableButton> button_;
};
