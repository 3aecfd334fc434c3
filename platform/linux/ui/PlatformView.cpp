/*
 * Tracks the window's root view in one file-level pointer and marks a view for layout when its
 * size or scale changes.
 */
#include "platform/linux/ui/PlatformView.h"

namespace {
PlatformView* windowRootView = nullptr;
}  // namespace

PlatformView::~PlatformView() {
    if (windowRootView == this) windowRootView = nullptr;
}

void PlatformView::setFrame(CGRect frame) {
    // Moving a view without resizing it does not request a layout.
    if (frame.size != frame_.size) setNeedsLayout();
    frame_ = frame;
}

void PlatformView::setContentScaleFactor(double factor) {
    if (factor != contentScaleFactor_) setNeedsLayout();
    contentScaleFactor_ = factor;
}

void PlatformView::layoutIfNeeded() {
    if (!needsLayout_) return;
    needsLayout_ = false;
    layoutSubviews();
}

void setRootView(PlatformView* view) { windowRootView = view; }

PlatformView* rootView() { return windowRootView; }
