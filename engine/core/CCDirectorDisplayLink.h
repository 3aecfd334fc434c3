#pragma once
// The shared director: frames driven by the display-synchronised timer of the
// current thread's run loop. A frame's delta time is the difference of the
// timer's timestamps: 0 on the first frame, on the first frame after every
// start of the timer (so after every pause and resume) and after
// setNextDeltaTimeZero; never negative; not capped.

#include "engine/core/CCDirectorIOS.h"

class DisplayLink;

class CCDirectorDisplayLink : public CCDirectorIOS {
public:
    CCDirectorDisplayLink();  // out of line: the timer's class is only declared here
    ~CCDirectorDisplayLink() override;

    const char* className() const override { return "CCDirectorDisplayLink"; }

    // The frame timer's call.
    void mainLoop(DisplayLink* link);
    // Restarts a running timer with the new interval.
    void setAnimationInterval(double seconds) override;
    // The timer fires every floor(interval x 60) display refreshes.
    void startAnimation() override;
    void stopAnimation() override;
    void calculateDeltaTime() override;

private:
    Ref<DisplayLink> displayLink_;
    double lastDisplayTime_ = 0;  // the timer's timestamp of the previous frame
};
