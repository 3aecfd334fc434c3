/*
 * An engine-drawn modal alert. initWithTitle gathers the button titles with cancel first, makes
 * this dimmed layer swallow touches, and layOut builds a centred panel, wrapped labels and a menu
 * of plate buttons. show adds it to the running scene at a very high z. A press finds the button's
 * index in buttons_ and goes through dismissWithClickedButtonIndex, which removes the alert before
 * calling the delegate. showing_ is cleared on dismissal and in onExit.
 */
#include "game/screens/kit/AlertView.h"

#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"

namespace {

// A z this high draws the alert above any sibling added with a smaller one.
constexpr int64_t kAlertZ = int64_t{1} << 30;
// The alert's buttons come before everything, then the alert itself, which
// takes every other touch: the scene's menus (at CCMenuTouchPriority) never see one.
constexpr int64_t kAlertTouchPriority = CCMenuTouchPriority - 1;
constexpr int64_t kAlertButtonsTouchPriority = CCMenuTouchPriority - 2;
constexpr ccColor4B kDimmedScreen{0, 0, 0, 128};
constexpr ccColor4B kPanelColor{43, 45, 66, 240};
constexpr const char* kButtonImage = "board1.png";
// The message uses 85% of the title's font size.
constexpr double kMessageFontScale = 0.85;
// A button title may use 90% of its plate's width.
constexpr double kButtonTextRoom = 0.9;

// A centred label wrapped to the width, as high as its lines need.
CCLabelTTF* wrappedLabel(const std::string& text, double fontSize, double width) {
    // The text is first measured on one line to find how many lines it needs.
    const CCLabelTTF* oneLine = CCLabelTTF::labelWithString(text, kScreenFontName, fontSize);
    const CGSize line = oneLine ? oneLine->contentSize() : CGSizeZero;
    // One line more than the text's length needs leaves room for breaks at words.
    const double lines = line.width > width ? std::ceil(line.width / width) + 1 : 1;
    return CCLabelTTF::labelWithString(text, kScreenFontName, fontSize, {width, lines * line.height},
                                       kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter);
}

// A null node counts as height 0.
double heightOf(const CCNode* node) { return node ? node->contentSize().height : 0; }

}  // namespace

AlertView* AlertView::alertWithTitle(const std::string& title, const std::string& message,
                                     AlertViewDelegate* delegate, const std::string& cancelButtonTitle,
                                     const std::vector<std::string>& otherButtonTitles) {
    return createAutoreleased<AlertView>([&](AlertView* alert) {
        return alert->initWithTitle(title, message, delegate, cancelButtonTitle, otherButtonTitles);
    });
}

bool AlertView::initWithTitle(const std::string& title, const std::string& message, AlertViewDelegate* delegate,
                              const std::string& cancelButtonTitle,
                              const std::vector<std::string>& otherButtonTitles) {
    if (!CCLayerColor::initWithColor(kDimmedScreen)) return false;
    title_ = title;
    message_ = message;
    delegate_ = delegate;
    std::vector<std::string> titles;
    // An empty cancel title means no cancel button, and cancelButtonIndex_ stays -1.
    if (!cancelButtonTitle.empty()) {
        cancelButtonIndex_ = 0;
        titles.push_back(cancelButtonTitle);
    }
    titles.insert(titles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    setTouchMode(CCLayerTouchMode::OneByOne);
    setTouchPriority(kAlertTouchPriority);
    setTouchSwallow(true);
    setTouchEnabled(true);
    layOut(titles);
    return true;
}

void AlertView::layOut(const std::vector<std::string>& titles) {
    const CGSize window = screenSize();
    const double fontSize = bigFontSize();
    const double margin = std::round(window.height * 0.04);
    const double panelWidth = std::round(window.width * 0.7);
    const double textWidth = panelWidth - 2 * margin;

    CCLabelTTF* titleLabel = wrappedLabel(title_, fontSize, textWidth);
    CCLabelTTF* messageLabel = wrappedLabel(message_, std::round(fontSize * kMessageFontScale), textWidth);

    CCArray* items = CCArray::array();
    for (const std::string& buttonTitle : titles) {
        ZoomButton* button = plateButton(kButtonImage, buttonTitle, this, SEL(AlertView, buttonPressed));
        if (CCLabelTTF* label = button->uplabel()) {
            // A long title shrinks to stay on its plate.
            const double room = button->contentSize().width * kButtonTextRoom;
            // For example, a 200-point plate leaves 180 points of room, so a 240-point title is
            // scaled to 0.75.
            if (label->contentSize().width > room) label->setScale(static_cast<float>(room / label->contentSize().width));
        }
        buttons_.push_back(button);
        items->addObject(button);
    }
    // In a column the cancel button goes last.
    const bool column = buttons_.size() > 2;
    // Only the menu's item order changes; buttons_ keeps the index order, so indices still match
    // what buttonPressed reports.
    if (column && cancelButtonIndex_ == 0) {
        items->removeObjectAtIndex(0);
        items->addObject(buttons_.front());
    }
    CCMenu* menu = CCMenu::menuWithArray(items);
    menu->setTouchPriority(kAlertButtonsTouchPriority);
    // Every button is taken to be as high as the first, since all of them use the same plate.
    const double buttonHeight = buttons_.empty() ? 0 : heightOf(buttons_.front());
    const double gap = margin * 0.5;
    double buttonsHeight = buttonHeight;
    if (column) {
        menu->alignItemsVerticallyWithPadding(static_cast<float>(gap));
        // Three buttons 40 high with a gap of 10 take 3×40 + 2×10 = 140 points; a column always
        // has at least three buttons, so size − 1 cannot underflow.
        buttonsHeight = buttons_.size() * buttonHeight + (buttons_.size() - 1) * gap;
    } else {
        menu->alignItemsHorizontallyWithPadding(static_cast<float>(margin));
    }

    // From the top: margin, title, gap, message, margin, buttons, margin.
    const double panelHeight =
        margin + heightOf(titleLabel) + gap + heightOf(messageLabel) + margin + buttonsHeight + margin;
    CCLayerColor* panel =
        CCLayerColor::layerWithColor(kPanelColor, static_cast<float>(panelWidth), static_cast<float>(panelHeight));
    panel->setPosition({(window.width - panelWidth) * 0.5, (window.height - panelHeight) * 0.5});
    addChild(panel);

    // Labels hang from their top centre, starting one margin below the panel's top edge.
    double top = (window.height + panelHeight) * 0.5 - margin;
    for (CCLabelTTF* label : {titleLabel, messageLabel}) {
        if (!label) continue;
        label->setAnchorPoint({0.5, 1});
        label->setPosition({window.width * 0.5, top});
        addChild(label);
        top -= label->contentSize().height + gap;
    }
    // After the message, top has already dropped by a gap; subtracting margin − gap makes that
    // space a full margin, and the menu is centred, so it goes down a further half of the buttons'
    // height.
    menu->setPosition({window.width * 0.5, top - (margin - gap) - buttonsHeight * 0.5});
    addChild(menu);
}

bool AlertView::show() {
    CCScene* scene = CCDirector::sharedDirector()->runningScene();
    // An alert that is already up returns true without being added again; with no running scene it
    // returns false.
    if (!scene || showing_) return showing_;
    showing_ = true;
    scene->addChild(this, kAlertZ);
    return true;
}

void AlertView::dismissWithClickedButtonIndex(int64_t buttonIndex, bool) {
    if (!showing_) return;
    showing_ = false;
    // Keeps the alert alive while removal from the scene drops the scene's hold, so the delegate
    // still gets a live alert.
    const Ref<AlertView> keepAlive(this);
    removeFromParentAndCleanup(true);
    // By now isShowing is false, so a delegate that calls dismiss again does nothing.
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(this, buttonIndex);
}

void AlertView::onExit() {
    // Clears the flag when the scene goes away, so a later dismiss reaches no delegate.
    showing_ = false;
    CCLayerColor::onExit();
}

void AlertView::buttonPressed(Object* sender) {
    // The index is the sender's place in buttons_; a sender not found there is ignored.
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        if (buttons_[index] != sender) continue;
        dismissWithClickedButtonIndex(static_cast<int64_t>(index), true);
        return;
    }
}

std::string AlertView::buttonTitleAtIndex(int64_t index) const {
    const ZoomButton* button = buttonAtIndex(index);
    return button && button->uplabel() ? button->uplabel()->string() : std::string();
}

ZoomButton* AlertView::buttonAtIndex(int64_t index) const {
    // Any index outside 0 to count − 1 gives null.
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}
