/*
 * Frames come from a display-synchronised timer: startAnimation creates a timer whose callback is
 * mainLoop, and mainLoop draws one frame; stopAnimation invalidates the timer and drops it.
 * calculateDeltaTime compares the timer's timestamp with the previous frame's timestamp, which is
 * kept in lastDisplayTime_.
 */
#include "engine/core/CCDirectorDisplayLink.h"

#include <cmath>

#include "engine/core/CCWallClock.h"
#include "platform/linux/shell/DisplayLink.h"

CCDirectorDisplayLink::CCDirectorDisplayLink() = default;

CCDirectorDisplayLink::~CCDirectorDisplayLink() {
    // The run loop must never call a director that is gone.
    if (displayLink_) displayLink_->invalidate();
}

void CCDirectorDisplayLink::mainLoop(DisplayLink* link) {
    // Held through the frame: a pause or resume in the frame replaces the timer.
    Ref<DisplayLink> firing(link);
    drawScene();
}

void CCDirectorDisplayLink::setAnimationInterval(double seconds) {
    animationInterval_ = seconds;
    // When no timer exists, the new interval is only stored and takes effect at the next
    // startAnimation.
    if (displayLink_) {
        stopAnimation();
        startAnimation();
    }
}

void CCDirectorDisplayLink::startAnimation() {
    CCDirectorIOS::startAnimation();
    // The base class's startAnimation runs on every call, but a second start while animating
    // creates no second timer.
    if (isAnimating_) return;
    lastUpdate_ = wallClockSeconds();
    displayLink_ = DisplayLink::displayLinkWithCallback([this](DisplayLink* link) { mainLoop(link); });
    // For example, an interval of 0.5 s gives 30 refreshes between fires; any interval under 1/60
    // s gives 0.
    displayLink_->setFrameInterval(static_cast<int>(std::floor(animationInterval_ * 60)));
    displayLink_->addToRunLoop(RunLoop::current());
    isAnimating_ = true;
}

void CCDirectorDisplayLink::stopAnimation() {
    if (!isAnimating_) return;
    displayLink_->invalidate();
    displayLink_ = nullptr;
    isAnimating_ = false;
}

void CCDirectorDisplayLink::calculateDeltaTime() {
    // Without a timer the timestamp is 0.
    const double timestamp = displayLink_ ? displayLink_->timestamp() : 0;
    if (nextDeltaTimeZero_ || lastDisplayTime_ == 0) {
        dt_ = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // For example, a previous timestamp of 10.0 and a current one of 10.016 give dt 0.016.
        dt_ = timestamp > lastDisplayTime_ ? timestamp - lastDisplayTime_ : 0;
    }
    lastDisplayTime_ = timestamp;
    if (displayStats()) lastUpdate_ = wallClockSeconds();
}
