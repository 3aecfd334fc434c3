#pragma once
// What the launcher's applications share. At launch: the application's own
// services first, then the GL view of the device's window (RGB565, no depth)
// and the director (60 frames a second, the view, the 2D projection, the
// screen's content scale), the texture format and the file suffixes of the
// devices, the window's root view, and last the application's own steps. The
// first scene runs once the view has its size. The life cycle moves the
// director (pausing while inactive, stopping in the background, a zero frame
// time after each return, everything ended at termination) and posts the
// application notifications the audio engine and the rating prompt observe.

#include "app/MusicStreamFeeder.h"
#include "engine/core/CCDirector.h"
#include "platform/linux/shell/ApplicationDelegate.h"

class CCScene;

class DirectorApp : public ApplicationDelegate, public CCDirectorDelegate {
public:
    // False when the GL view could not be made at launch.
    bool launched() const { return launched_; }

    void applicationDidFinishLaunching() override;
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning() override;
    void applicationSignificantTimeChange() override;

    // Runs the first scene once the view has its size; later layouts start nothing.
    void directorDidReshapeProjection(CCDirector* director) override;

protected:
    // The application's services, before the view is made.
    virtual void willLaunch() {}
    // Before the director takes the view (the statistics display, say).
    virtual void prepareDirector(CCDirector* /*director*/) {}
    // The application's own part of the launch, once the window shows the view.
    virtual void didLaunch() {}
    // The scene to run first, for a window of the given size in points;
    // nothing when there is none.
    virtual CCScene* firstScene(CGSize window) = 0;
    MusicStreamFeeder& musicFeeder() { return musicFeeder_; }

private:
    bool launched_ = false;
    MusicStreamFeeder musicFeeder_;
};
