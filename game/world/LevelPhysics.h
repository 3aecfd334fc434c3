#pragma once
// The physics world of a level with its contact recorder: gravity 10 m/s^2
// down, sleeping allowed, continuous collision on, every other setting the
// library's own. It is stepped only at the level's fixed step.
//
// Bodies are destroyed only through destroyBody, which first forgets the
// body's contact records; the world goes before the recorder it reports to.

#include <memory>

#include "game/world/ContactListener.h"

class b2Body;
class b2World;

class LevelPhysics {
public:
    // The fixed step: 1/60 s in single precision, 3 velocity and 2 position iterations.
    static constexpr float kStep = static_cast<float>(1.0 / 60);
    static constexpr int kVelocityIterations = 3;
    static constexpr int kPositionIterations = 2;

    LevelPhysics();
    ~LevelPhysics();
    LevelPhysics(const LevelPhysics&) = delete;
    LevelPhysics& operator=(const LevelPhysics&) = delete;

    b2World& world() const { return *world_; }
    ContactListener& contacts() { return contacts_; }

    // One fixed step.
    void step();
    // Forgets the body's contact records, then destroys it; nothing for null.
    void destroyBody(b2Body* body);

private:
    ContactListener contacts_;
    std::unique_ptr<b2World> world_;  // declared after the recorder, so it goes first
};
