/*
 * Keeps three flags so each delegate callback goes out once per change of state, a map from touch
 * source to its live Touch, and the per-turn work of finishTurn. launch() comes first; the
 * life-cycle calls then chain, with becomeActive leaving the background first and enterBackground
 * resigning first, and once terminated the shell ignores becomeActive, enterBackground and
 * requestBack.
 */
#include "platform/linux/shell/AppShell.h"

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/shell/ApplicationDelegate.h"
#include "platform/linux/shell/DisplayLink.h"
#include "platform/linux/ui/PlatformView.h"

void AppShell::launch() {
    // Marked before the delegate runs, so its launch already happens on the main thread.
    markCurrentThreadAsMainThread();
    delegate_.applicationDidFinishLaunching();
    becomeActive();
}

void AppShell::resignActive() {
    if (!active_) return;
    active_ = false;
    // Touches end as cancelled before the delegate hears that the application resigns.
    cancelAllTouches();
    delegate_.applicationWillResignActive();
}

void AppShell::becomeActive() {
    if (terminated_) return;
    // From the background the delegate sees willEnterForeground, then didBecomeActive.
    enterForeground();
    if (active_) return;
    active_ = true;
    delegate_.applicationDidBecomeActive();
}

void AppShell::enterBackground() {
    if (terminated_) return;
    // An active shell resigns first, so the order is willResignActive, then didEnterBackground.
    resignActive();
    if (background_) return;
    background_ = true;
    delegate_.applicationDidEnterBackground();
}

void AppShell::enterForeground() {
    if (!background_) return;
    background_ = false;
    delegate_.applicationWillEnterForeground();
}

void AppShell::terminate() {
    if (terminated_) return;
    terminated_ = true;
    delegate_.applicationWillTerminate();
}

void AppShell::memoryWarning() { delegate_.applicationDidReceiveMemoryWarning(); }

void AppShell::significantTimeChange() { delegate_.applicationSignificantTimeChange(); }

void AppShell::requestBack() {
    if (terminated_) return;
    // The delegate answering false (its default) quits the application.
    if (!delegate_.applicationDidRequestBack()) terminate();
}

void AppShell::touchBegan(std::int64_t source, CGPoint location) {
    // A second began from a source already touching is ignored, so the touch keeps its identity
    // until it ends.
    if (touches_.count(source)) return;
    Touch* touch = Touch::touchAt(location, now());
    touches_.emplace(source, touch);
    deliver(TouchPhase::Began, TouchSet(touch));
}

void AppShell::touchMoved(std::int64_t source, CGPoint location) {
    auto found = touches_.find(source);
    // Moves and ends from a source with no touch in progress are dropped.
    if (found == touches_.end()) return;
    Ref<Touch> touch = found->second;
    touch->update(TouchPhase::Moved, location, now());
    deliver(TouchPhase::Moved, TouchSet(touch));
}

void AppShell::touchEnded(std::int64_t source, CGPoint location) {
    auto found = touches_.find(source);
    if (found == touches_.end()) return;
    Ref<Touch> touch = found->second;
    touch->update(TouchPhase::Ended, location, now());
    deliver(TouchPhase::Ended, TouchSet(touch));
    // Erased only after delivery, so the ended touch is still among the event's touches.
    touches_.erase(source);
}

void AppShell::cancelAllTouches() {
    if (touches_.empty()) return;
    TouchSet cancelled = activeTouches();
    // Cancelled touches keep their last location.
    for (const Ref<Touch>& touch : cancelled) touch->update(TouchPhase::Cancelled, touch->locationInView(), now());
    deliver(TouchPhase::Cancelled, cancelled);
    touches_.clear();
}

TouchSet AppShell::activeTouches() const {
    TouchSet all;
    for (const auto& entry : touches_) all.add(entry.second);
    return all;
}

void AppShell::deliver(TouchPhase phase, const TouchSet& touches) {
    PlatformView* view = rootView();
    // Without a root view nothing is delivered, yet touches are still tracked.
    if (!view) return;
    // The event carries every touch in progress, not only the changed ones; Stationary is never
    // delivered.
    TouchEvent event(now(), activeTouches());
    switch (phase) {
        case TouchPhase::Began: view->touchesBegan(touches, &event); break;
        case TouchPhase::Moved: view->touchesMoved(touches, &event); break;
        case TouchPhase::Ended: view->touchesEnded(touches, &event); break;
        case TouchPhase::Cancelled: view->touchesCancelled(touches, &event); break;
        case TouchPhase::Stationary: break;
    }
}

void AppShell::sampleTilt() {
    Accelerometer& accelerometer = Accelerometer::sharedAccelerometer();
    // The tolerance keeps an interval of a whole number of refreshes from
    // slipping a refresh through rounding.
    constexpr double tolerance = 1e-9;
    // Due at the first call, or once the interval has passed: with an interval of 1/30 s and turns
    // 1/60 s apart, a sample goes out every second turn.
    bool due = lastTiltSample_ < 0 || now() - lastTiltSample_ >= accelerometer.updateInterval() - tolerance;
    Acceleration tilt;
    // When nothing is sampled, lastTiltSample_ stays put, so the next turn tries again.
    if (!accelerometer.delegate() || !due || !readTilt(tilt)) return;
    tilt.timestamp = lastTiltSample_ = now();
    accelerometer.accelerate(tilt);
}

void AppShell::finishTurn(double displayTime, int refreshesPassed) {
    if (PlatformView* view = rootView()) view->layoutIfNeeded();
    sampleTilt();
    // With no refresh passed, the links neither count nor fire.
    if (refreshesPassed > 0) RunLoop::current().displayRefresh(displayTime, refreshesPassed);
    drainMainQueue();
    // The pool drains last, so objects autoreleased by any earlier step live through the whole
    // turn.
    AutoreleasePool::drainCurrent();
}
