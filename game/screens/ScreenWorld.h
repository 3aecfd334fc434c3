#pragma once
// The small physics world of a screen's show pieces (the title's truck, the
// garage's coin sign): gravity 10 m/s² down, sleeping and continuous physics
// on, and one static ground body at the origin for the screen's fixtures.

#include <memory>

class b2Body;
class b2World;

struct ScreenWorld {
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;  // owned by the world
};

ScreenWorld makeScreenWorld();
