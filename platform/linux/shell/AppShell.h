#pragma once
// What the window and the headless shell share: the life cycle as the
// application delegate sees it, touches with stable identities handed to the
// window's root view, tilt samples for the accelerometer, and the run-loop
// turn: events, layout, tilt, display links, the main-thread queue, the
// autorelease pool.

#include <cstdint>
#include <map>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/ui/Accelerometer.h"
#include "platform/linux/ui/Touch.h"

class ApplicationDelegate;

class AppShell {
public:
    explicit AppShell(ApplicationDelegate& delegate) : delegate_(delegate) {}
    virtual ~AppShell() = default;
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Makes this thread the main thread, lets the delegate launch, then
    // becomes active.
    void launch();

    // Life-cycle changes; each is sent once per change of state, in the
    // phone's order (resigning before entering the background, coming to the
    // foreground before becoming active).
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    void memoryWarning();
    void significantTimeChange();
    // The player's "back" (Escape): the delegate's current screen goes back
    // or pauses; when it has nothing to go back to, the application quits.
    void requestBack();
    bool isActive() const { return active_; }
    bool isInBackground() const { return background_; }
    bool isTerminated() const { return terminated_; }

    // Touches from a source (a finger, or the mouse) at a location in window
    // points, origin top left. A source's touch keeps its identity
    // from began to ended; the next began makes a new touch.
    void touchBegan(std::int64_t source, CGPoint location);
    void touchMoved(std::int64_t source, CGPoint location);
    void touchEnded(std::int64_t source, CGPoint location);
    // Every touch in progress ends as cancelled (focus loss).
    void cancelAllTouches();

    // The shell's clock, in seconds.
    virtual double now() const = 0;

protected:
    // One run-loop turn after the shell's own events: lays out the root view,
    // samples the tilt when due, lets the display links count the refreshes
    // passed (none: they do not fire), drains the main-thread queue and the
    // autorelease pool.
    void finishTurn(double displayTime, int refreshesPassed);
    // The tilt now, in g; false when there is none to give.
    virtual bool readTilt(Acceleration& tilt) = 0;

private:
    void deliver(TouchPhase phase, const TouchSet& touches);
    // Hands the accelerometer's delegate a sample when one is due.
    void sampleTilt();
    TouchSet activeTouches() const;

    ApplicationDelegate& delegate_;
    bool active_ = false;
    bool background_ = false;
    bool terminated_ = false;
    std::map<std::int64_t, Ref<Touch>> touches_;
    double lastTiltSample_ = -1;
};
