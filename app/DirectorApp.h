#pragma once
// What the launcher's applications share: at launch the GL view of the
// device's window and the director (60 frames a second, 2D projection, the
// screen's content scale) are set up as the game will set them up, the first
// scene runs once the view has its size, and the life cycle moves the
// director: pausing while inactive, stopping in the background, a zero frame
// time after each return, everything ended at termination.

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

    // Runs the first scene once the view has its size.
    void directorDidReshapeProjection(CCDirector* director) override;

protected:
    // Before the director takes the view (the statistics display, say).
    virtual void prepareDirector(CCDirector* /*director*/) {}
    // The application's own part of the launch, once the director is set up.
    virtual void didLaunch() {}
    // The scene to run first, for a window of the given size in points;
    // nothing when there is none.
    virtual CCScene* firstScene(CGSize window) = 0;
    MusicStreamFeeder& musicFeeder() { return musicFeeder_; }

private:
    bool launched_ = false;
    MusicStreamFeeder musicFeeder_;
};
