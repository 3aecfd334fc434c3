#pragma once
// The application's side of the life cycle: the shell calls these as the
// window (or a headless script) changes state. Every callback is optional.

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationDidReceiveMemoryWarning() {}
    virtual void applicationSignificantTimeChange() {}
    // The player asked to go back (Escape): the current screen does what its
    // back or pause button does and answers true; false when there is
    // nothing to go back to, and the shell quits.
    virtual bool applicationDidRequestBack() { return false; }
};
