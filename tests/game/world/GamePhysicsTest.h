#pragma once
// Shared by the game-world physics tests: a headless GL context (sprites load
// their images from the bundle), a phone or a tablet with its window size, a
// fresh saved game state and game manager, audio through loopback outputs, a
// layer to hold the sprites, and a physics world as the level makes it, with
// grounds made of plain edges, stepped at the level's fixed step.

#include <box2d/b2_math.h>
#include <box2d/b2_world.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"

class b2Body;
class Truck;

class GamePhysicsTest : public HeadlessGLTest {
protected:
    // The level's step: 1/60 s in single precision, 3 velocity and 2 position iterations.
    static constexpr float kStep = static_cast<float>(1.0 / 60);

    void SetUp() override;
    void TearDown() override;

    // Switches the device (window size, image suffixes) and starts a new world.
    void useDevice(const DeviceProfile& device);
    // An empty world with the level's settings and an empty layer for its sprites.
    void newWorld();

    // A static ground body of two-sided edges through the points (metres).
    b2Body* addGround(const std::vector<b2Vec2>& points);
    // Flat ground at y metres from x -50 m to 300 m.
    b2Body* addFlatGround(float y);
    // The truck of the saved choices at the point, added to the layer with its wheels.
    Truck* addTruck(CGPoint at);

    // One frame: a physics step, then the sprites follow their bodies.
    void step();
    void steps(int count);
    // Steps the actions of the running nodes by dt.
    static void stepActions(double dt);

    // Whether a fixture of the body touches one of the other now (for a
    // sensor: overlaps it).
    static bool touches(b2Body* body, const b2Body* other);

    // Points the bundle at an empty folder (images cannot be found) until TearDown.
    void useEmptyBundle();
    // Counts the effects the audio facade is asked to play, by name.
    int effectsPlayed(const std::string& name) const;

    std::unique_ptr<b2World> world;
    Ref<CCNode> layer;

private:
    static void forgetLoadedImages();

    DeviceProfile savedDevice_;
    CGSize savedWindow_;
    std::string savedBundle_;
    std::vector<std::string> effects_;
};
