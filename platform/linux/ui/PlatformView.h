#pragma once
// The platform's view: a rectangle of the window with its own content scale
// that receives touches and is laid out by the window (the shell asks it to
// lay out once after it was made, and again whenever its size or scale
// changes). The window shows one root view; the shell hands it every touch.

#include "platform/foundation/Geometry.h"
#include "platform/linux/ui/Touch.h"

class PlatformView : public TouchResponder {
public:
    explicit PlatformView(CGRect frame = CGRectZero) : frame_(frame) {}
    ~PlatformView() override;
    PlatformView(const PlatformView&) = delete;
    PlatformView& operator=(const PlatformView&) = delete;

    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame);
    // The view's own coordinates: origin (0, 0), the frame's size.
    CGRect bounds() const { return {CGPointZero, frame_.size}; }

    // Pixels per point of the view's drawing; 1 until set.
    double contentScaleFactor() const { return contentScaleFactor_; }
    virtual void setContentScaleFactor(double factor);

    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews when a layout is pending.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // Touches are dropped unless a subclass takes them.
    void touchesBegan(const TouchSet&, const TouchEvent*) override {}
    void touchesMoved(const TouchSet&, const TouchEvent*) override {}
    void touchesEnded(const TouchSet&, const TouchEvent*) override {}
    void touchesCancelled(const TouchSet&, const TouchEvent*) override {}

private:
    CGRect frame_;
    double contentScaleFactor_ = 1;
    bool needsLayout_ = true;
};

// The window's root view (not owned), which the shell lays out and gives the
// touches to. A view leaves the window when it is destroyed.
void setRootView(PlatformView* view);
PlatformView* rootView();
