#pragma once
// The developers' test scene (kestrova --test-scene): the view and the
// director set up as the game sets them up, and a scene of layers, drawing
// primitives and particles with music in the background and a button that
// plays a sound. Escape quits it: it has no screen to go back to.

#include <functional>
#include <string>
#include <vector>

#include "app/DirectorApp.h"

class TestSceneApp : public DirectorApp {
public:
    // Makes the first scene for a window of the given size in points.
    using SceneMaker = std::function<CCScene*(CGSize window)>;
    // The test scene, or the scene a test makes.
    explicit TestSceneApp(SceneMaker makeScene = nullptr) : makeScene_(std::move(makeScene)) {}

    // Bundle files it cannot run without.
    static std::vector<std::string> requiredBundleFiles();

    // No screen to go back to: the shell quits.
    bool applicationDidRequestBack() override { return false; }

protected:
    // The test scene shows the frame rate, the frame time and the draw calls.
    void prepareDirector(CCDirector* director) override;
    // Music in the background, the button's sound ready.
    void didLaunch() override;
    CCScene* firstScene(CGSize window) override;

private:
    SceneMaker makeScene_;
};
