#pragma once
// The application the launcher runs until the game's own start-up exists: it
// sets up the view and the director as the game will, and shows a test scene
// of layers.

#include "engine/core/CCDirector.h"
#include "platform/linux/shell/ApplicationDelegate.h"

class TestSceneApp : public ApplicationDelegate, public CCDirectorDelegate {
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

    // Runs the test scene once the view has its size.
    void directorDidReshapeProjection(CCDirector* director) override;

private:
    bool launched_ = false;
};
