#pragma once
// The application the launcher runs until the game's own start-up exists: it
// sets up the view and the director as the game will, and shows a test scene
// of layers with music in the background and a button that plays a sound.
// Escape quits it: it has no screen to go back to.

#include <functional>
#include <string>
#include <vector>

#include "app/MusicStreamFeeder.h"
#include "engine/core/CCDirector.h"
#include "platform/linux/shell/ApplicationDelegate.h"

class CCScene;

class TestSceneApp : public ApplicationDelegate, public CCDirectorDelegate {
public:
    // Makes the first scene for a window of the given size in points.
    using SceneMaker = std::function<CCScene*(CGSize window)>;
    // The test scene, or the scene a test makes.
    explicit TestSceneApp(SceneMaker makeScene = nullptr) : makeScene_(std::move(makeScene)) {}

    // False when the GL view could not be made at launch.
    bool launched() const { return launched_; }
    // Bundle files it cannot run without.
    static std::vector<std::string> requiredBundleFiles();

    void applicationDidFinishLaunching() override;
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning() override;
    void applicationSignificantTimeChange() override;
    // No screen to go back to: the shell quits.
    bool applicationDidRequestBack() override { return false; }

    // Runs the test scene once the view has its size.
    void directorDidReshapeProjection(CCDirector* director) override;

private:
    SceneMaker makeScene_;
    bool launched_ = false;
    MusicStreamFeeder musicFeeder_;
};
