#pragma once
// An alert drawn by the engine over the running scene: a title, a message and
// a few buttons on a panel, over a dimmed screen that takes every touch, so
// nothing beneath can be pressed while it shows. The cancel button, when
// there is one, has index 0 and the other buttons follow in order; one or two
// buttons sit in a row (cancel on the left), more in a column (cancel last).
//
// A button press, or dismissWithClickedButtonIndex from code, takes the alert
// away first and then tells the delegate the index, so a press can answer only
// once. An alert whose scene goes away goes with it, unanswered.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCLayerColor.h"

class AlertView;
class CCMenu;
class ZoomButton;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView* alertView, int64_t buttonIndex) = 0;
};

class AlertView : public CCLayerColor {
public:
    // The delegate is not retained: it must outlive the alert or be cleared.
    static AlertView* alertWithTitle(const std::string& title, const std::string& message,
                                     AlertViewDelegate* delegate, const std::string& cancelButtonTitle,
                                     const std::vector<std::string>& otherButtonTitles);

    const char* className() const override { return "UIAlertView"; }
    bool initWithTitle(const std::string& title, const std::string& message, AlertViewDelegate* delegate,
                       const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

    // Puts the alert over the running scene; false when no scene runs.
    bool show();
    // Whether the alert is up and unanswered.
    bool isShowing() const { return showing_; }
    // Takes the alert away and tells the delegate the index (any value, -1
    // for none); the alert is never animated.
    void dismissWithClickedButtonIndex(int64_t buttonIndex, bool animated);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int64_t numberOfButtons() const { return static_cast<int64_t>(buttons_.size()); }
    // 0 when the alert has a cancel button, -1 otherwise.
    int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    std::string buttonTitleAtIndex(int64_t index) const;
    ZoomButton* buttonAtIndex(int64_t index) const;
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

    void onExit() override;

private:
    void buttonPressed(Object* sender);
    void layOut(const std::vector<std::string>& titles);

    std::string title_;
    std::string message_;
    AlertViewDelegate* delegate_ = nullptr;
    int64_t cancelButtonIndex_ = -1;
    std::vector<ZoomButton*> buttons_;  // by index; the menu holds them
    bool showing_ = false;
};
