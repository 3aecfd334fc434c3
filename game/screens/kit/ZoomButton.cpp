/*
 * Builds the game's image buttons, with labels and stars as children, and animates their scale on
 * press. selected() starts a tagged scale action toward originalScale_ times zoomScale_.
 * unselected() stops that action and scales back to originalScale_, so the rest scale is captured
 * only when no tagged action is running. setIsEnabled tints the image and labels grey unless a
 * disabled image is set. The factories create autoreleased buttons through the matching
 * initialiser.
 */
#include "game/screens/kit/ZoomButton.h"

#include "engine/actions/CCActionScale.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/screens/kit/ScreenMetrics.h"

namespace {

constexpr double kZoomDuration = 0.1;
constexpr float kDefaultZoomScale = 1.2f;
// Labels at z 100 draw above the stars at z 0.
constexpr int64_t kLabelZ = 100;
constexpr int64_t kStarZ = 0;
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kPressedTint{128, 128, 128};
constexpr ccColor3B kDisabledTint{200, 200, 200};
constexpr ccColor3B kDisabledLabelTint{128, 128, 128};

void setShown(CCNode* node, bool shown) {
    if (node) node->setVisible(shown);
}

void tint(CCNodeRGBA* node, const ccColor3B& color) {
    if (node) node->setColor(color);
}

}  // namespace

ZoomButton* ZoomButton::itemFromNormalImage(const std::string& image, const std::string& text, int fontSize,
                                            Object* target, Selector<Object*> selector) {
    return createAutoreleased<ZoomButton>(
        [&](ZoomButton* button) { return button->initFromNormalImage(image, text, fontSize, target, selector); });
}

ZoomButton* ZoomButton::itemFromNormalImage(const std::string& image, int index, int stars, const std::string& text,
                                            Object* target, Selector<Object*> selector) {
    return createAutoreleased<ZoomButton>(
        [&](ZoomButton* button) { return button->initFromNormalImage(image, index, stars, text, target, selector); });
}

ZoomButton* ZoomButton::itemFromNormalImage(const std::string& image, int number, const std::string& text,
                                            Object* target, Selector<Object*> selector) {
    return createAutoreleased<ZoomButton>(
        [&](ZoomButton* button) { return button->initFromNormalImage(image, number, text, target, selector); });
}

ZoomButton* ZoomButton::itemWithNormalImage(const std::string& normal, const std::string& selected, Object* target,
                                            Selector<Object*> selector) {
    return createAutoreleased<ZoomButton>([&](ZoomButton* button) {
        return button->initWithNormalImage(normal, selected, std::string(), target, selector);
    });
}

bool ZoomButton::init() {
    if (!CCMenuItemImage::init()) return false;
    originalScale_ = 1.0f;
    return true;
}

bool ZoomButton::initWithImage(const std::string& image, Object* target, Selector<Object*> selector) {
    return initWithNormalImage(image, std::string(), std::string(), target, selector);
}

bool ZoomButton::initFromNormalImage(const std::string& image, const std::string& text, int fontSize,
                                     Object* target, Selector<Object*> selector) {
    if (!initWithImage(image, target, selector)) return false;
    // The label is centred at half the button's width and height; if it cannot be made, uplabel_
    // stays null, which setIsEnabled checks.
    uplabel_ = addLabel(text, fontSize, 0.5, 0.5);
    return true;
}

bool ZoomButton::initFromNormalImage(const std::string& image, int index, int stars, const std::string&,
                                     Object* target, Selector<Object*> selector) {
    if (!initWithImage(image, target, selector)) return false;
    // The level number sits at 65% of the height, which leaves the lower part for the stars; it is
    // 40 points on a tablet and 20 elsewhere.
    uplabel_ = addLabel(std::to_string(index), isTabletDevice() ? 40 : 20, 0.5, 0.65);
    const CGSize size = contentSize();
    const double xFractions[3] = {0.25, 0.5, 0.75};
    for (int i = 0; i < 3; ++i) {
        // A count outside 1..3 (0, negative, 4) makes every star grey; with 2, stars 0 and 1 are
        // yellow and star 2 is grey.
        const bool earned = stars >= 1 && stars <= 3 && i < stars;
        CCSprite* star = CCSprite::spriteWithFile(earned ? "yellowstar.png" : "greystar.png");
        stars_[i] = star;
        if (!star) continue;
        // On a button 120 wide and 100 high, the stars stand at x 30, 60 and 90, all at y 20.
        star->setPosition({xFractions[i] * size.width, 0.2 * size.height});
        addChild(star, kStarZ);
    }
    return true;
}

bool ZoomButton::initFromNormalImage(const std::string& image, int number, const std::string& text, Object* target,
                                     Selector<Object*> selector) {
    if (!initWithImage(image, target, selector)) return false;
    uplabel_ = addLabel(std::to_string(number), isTabletDevice() ? 40 : 20, 0.5, 0.65);
    downlabel_ = addLabel(text, isTabletDevice() ? 20 : 10, 0.5, 0.2);
    return true;
}

CCLabelTTF* ZoomButton::addLabel(const std::string& text, double fontSize, double xFraction, double yFraction) {
    CCLabelTTF* label = CCLabelTTF::labelWithString(text, kScreenFontName, fontSize);
    if (!label) return nullptr;
    const CGSize size = contentSize();
    label->setColor(kWhite);
    label->setPosition({xFraction * size.width, yFraction * size.height});
    addChild(label, kLabelZ);
    return label;
}

void ZoomButton::startScaleTo(float scale) {
    CCAction* zoom = CCScaleTo::actionWithDuration(kZoomDuration, scale);
    zoom->setTag(ZoomButtonZoomTag);
    runAction(zoom);
}

void ZoomButton::selected() {
    CCMenuItemImage::selected();
    if (!dontZoom_) {
        // Also catches a zoom factor that is not a number.
        if (!(zoomScale_ > 0)) zoomScale_ = kDefaultZoomScale;
        // With a selected image no zoom runs; only the base item's selection applies.
        if (!selectedImage_) {
            // A press during a zoom or shrink-back starts again from the rest
            // scale, so quick presses never change it.
            if (CCAction* running = getActionByTag(ZoomButtonZoomTag)) {
                stopAction(running);
            } else {
                // Captured only when no zoom is running: at rest scale 1 and factor 1.2 the button
                // grows to 1.2, and a press mid-shrink restarts from 1.
                originalScale_ = scale();
            }
            startScaleTo(originalScale_ * zoomScale_);
        }
    }
    if (blackMode_) setColor(kPressedTint);
}

void ZoomButton::unselected() {
    CCMenuItemImage::unselected();
    if (!dontZoom_) {
        // Stopping the grow first keeps two scale actions from running together; the shrink
        // carries the same tag, so the next press can stop it.
        stopActionByTag(ZoomButtonZoomTag);
        startScaleTo(originalScale_);
    }
    if (blackMode_) setColor(kWhite);
}

void ZoomButton::setIsEnabled(bool enabled) {
    CCMenuItemImage::setIsEnabled(enabled);
    // When a disabled image is set, no tinting or hiding is done here.
    if (disabledImage_) return;
    setColor(enabled ? kWhite : kDisabledTint);
    const ccColor3B labelTint = enabled ? kWhite : kDisabledLabelTint;
    if (uplabel_) {
        tint(uplabel_, labelTint);
        // Hiding applies only when an upper label exists; without one, the stars stay shown.
        if (hideUplabelDisabled_) {
            setShown(uplabel_, enabled);
            for (CCSprite* star : stars_) setShown(star, enabled);
        }
    }
    tint(downlabel_, labelTint);
}
