#pragma once
// Shared by the level tests: the level scene of a registered test level run
// headless through the real director and scheduler, frame by frame at the
// display's 60 Hz, drawn into an off-screen target of the window's size;
// fingers sent through the director's touch dispatcher; the keyboard holding
// the pedal keys the test sets; the physics step backlog empty at the start.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/level/PedalKeys.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/shell/DisplayLink.h"
#include "platform/linux/ui/Touch.h"
#include "tests/game/world/GamePhysicsTest.h"

class Box2DSprite;
class CCDirector;
class GLPixelTarget;
class mainSceneHud;
class mainSceneLayer;

class LevelSceneTest : public GamePhysicsTest {
protected:
    LevelSceneTest();
    ~LevelSceneTest() override;
    void SetUp() override;
    void TearDown() override;

    // Plays the level class as level `number` of the game manager; the level
    // layer, or nothing when it could not be built.
    mainSceneLayer* play(const char* levelClass, int number = 1);
    // Leaves the level scene and switches the device (window size, content scale, images).
    void takeDevice(const DeviceProfile& device);
    // Switches the device, then plays as play() does.
    mainSceneLayer* playOn(const DeviceProfile& device, const char* levelClass, int number = 1);
    // Frames through the director, each 1/60 s after the one before.
    void runFrames(int count);
    // Frames until `done` holds (checked after each), at most `limit`; whether it held.
    bool runUntil(const std::function<bool()>& done, int limit);
    // A new player's saved state (the saved files go too).
    void freshPlayer();
    // Leaves the level scene (it is cleaned up and released).
    void endScene();

    mainSceneHud* hud() const;
    // The texts of the labels the HUD holds itself (its pop-ups).
    std::vector<std::string> hudPopups() const;
    // Moves the truck, wheels and all, to stand at x (points) on its ground
    // line, at rest.
    void moveTruckTo(double x);
    // Goods of the type dropped into the truck's bed, then a second to settle.
    Box2DSprite* loadIntoBed(int type);
    // The off-screen target's pixel (window pixels from the bottom left), RGB.
    std::array<int, 3> pixel(int x, int y) const;
    // Writes the last frame drawn as a PNG file; whether it was written.
    bool writeFrame(const std::string& path) const;

    CCDirector* director = nullptr;
    mainSceneLayer* level = nullptr;
    PedalKeys keys;

private:
    VirtualDisplayClock clock_;
    std::unique_ptr<GLPixelTarget> target_;
};

// One touch through the director's touch dispatcher, placed in window points
// from the bottom left.
class LevelFinger {
public:
    explicit LevelFinger(CGPoint at);
    ~LevelFinger();
    void lift();
    void cancel();

private:
    void send(TouchPhase phase);

    Ref<Touch> touch_;
    bool down_ = true;
};
