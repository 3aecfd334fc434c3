/*
 * Implements the label item's feedback. setLabel installs the label as a child and copies its
 * size. selected and unselected run tagged scale actions between the recorded original scale and
 * 1.2 times it. activate cancels these and restores that scale before running the callback.
 * setIsEnabled swaps the label's colour with a saved backup. originalScale_ and colorBackup_ are
 * the state these steps share.
 */
#include "engine/nodes/CCMenuItemLabel.h"

#include "engine/actions/CCActionScale.h"
#include "engine/render/CCLabelProtocol.h"
#include "platform/foundation/EngineException.h"

namespace {

// Each press zoom is a 0.1 second scale action, so an item at scale 1 zooms to 1.2 and back.
constexpr float kZoomDuration = 0.1f;
constexpr float kZoomFactor = 1.2f;

}  // namespace

CCMenuItemLabel* CCMenuItemLabel::itemWithLabel(CCNode* label) { return itemWithLabel(label, CCMenuItemBlock()); }

CCMenuItemLabel* CCMenuItemLabel::itemWithLabel(CCNode* label, Object* target, Selector<Object*> selector) {
    return createAutoreleased<CCMenuItemLabel>(
        [&](CCMenuItemLabel* item) { return item->initWithLabel(label, target, selector); });
}

CCMenuItemLabel* CCMenuItemLabel::itemWithLabel(CCNode* label, CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemLabel>(
        [&](CCMenuItemLabel* item) { return item->initWithLabel(label, std::move(block)); });
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, Object* target, Selector<Object*> selector) {
    return initWithLabel(label, blockCalling(target, selector));
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCMenuItemBlock block) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    originalScale_ = 1;
    colorBackup_ = ccWHITE;
    // A grey used only when disabling; the item starts enabled, so the label keeps its own colour
    // for now.
    setDisabledColor({126, 126, 126});
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

CCLabelProtocol* CCMenuItemLabel::labelText() const { return dynamic_cast<CCLabelProtocol*>(label_); }

CCRGBAProtocol* CCMenuItemLabel::labelColor() const { return dynamic_cast<CCRGBAProtocol*>(label_); }

void CCMenuItemLabel::setLabel(CCNode* label) {
    // Setting the same label again does nothing, so it is not removed and re-added.
    if (label == label_) return;
    engineAssert(!label || (dynamic_cast<CCLabelProtocol*>(label) && dynamic_cast<CCRGBAProtocol*>(label)),
                 "setLabel: a label item's label must answer CCLabelProtocol and CCRGBAProtocol");
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label) {
        setContentSize(CGSizeZero);
        return;
    }
    addChild(label);
    // The bottom-left anchor puts the label's origin at the item's origin, so the two content
    // sizes match one to one.
    label->setAnchorPoint({0, 0});
    setContentSize(label->contentSize());
}

void CCMenuItemLabel::setString(const std::string& string) {
    if (!label_) return;
    labelText()->setString(string);
    // New text can change the label's size, so the item's size and touch rectangle are taken
    // again.
    setContentSize(label_->contentSize());
}

void CCMenuItemLabel::zoomTo(float scale) {
    CCAction* zoom = CCScaleTo::actionWithDuration(kZoomDuration, scale);
    zoom->setTag(CCMenuItemLabelZoomTag);
    runAction(zoom);
}

void CCMenuItemLabel::activate() {
    if (!isEnabled_) return;
    stopAllActions();
    setScale(originalScale_);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected() {
    if (!isEnabled_) return;
    CCMenuItem::selected();
    // A zoom still running from an earlier press keeps the scale recorded then.
    if (CCAction* zoom = getActionByTag(CCMenuItemLabelZoomTag))
        stopAction(zoom);
    else
        originalScale_ = scale();
    // Zooms from the recorded scale, not the current one: a re-press caught mid-zoom at 1.1, from
    // 1, still targets 1.2.
    zoomTo(originalScale_ * kZoomFactor);
}

void CCMenuItemLabel::unselected() {
    if (!isEnabled_) return;
    CCMenuItem::unselected();
    stopActionByTag(CCMenuItemLabelZoomTag);
    zoomTo(originalScale_);
}

void CCMenuItemLabel::setIsEnabled(bool enabled) {
    // The colour is swapped only on a real change, so disabling twice does not overwrite the
    // backup with the grey.
    if (enabled != isEnabled_) {
        if (CCRGBAProtocol* color = labelColor()) {
            if (enabled) {
                color->setColor(colorBackup_);
            } else {
                colorBackup_ = color->color();
                color->setColor(disabledColor_);
            }
        }
    }
    CCMenuItem::setIsEnabled(enabled);
}
