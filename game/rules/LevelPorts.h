#pragma once
// What the level's rules need from outside themselves, each through a small
// port: the saved game they pay and are paid from, and the pieces of the level
// (the terrain and the truck) as their bodies and places.

#include <cstdint>

#include "platform/foundation/Geometry.h"

class b2Body;

// The saved game's coins and scores.
class SavedGamePort {
public:
    virtual ~SavedGamePort() = default;
    virtual void incCoins(int32_t coins) = 0;
    // Takes the coins; negative, taking nothing, when there are too few.
    virtual int32_t decCoins(int32_t coins) = 0;
    // Keeps the level's best score and opens the next level.
    virtual void recordLevelPassed(int32_t level, int32_t score) = 0;
};

enum class TruckPart { Chassis, LeftWheel, RightWheel };

// The level's terrain and truck as the rules see them.
class LevelPieces {
public:
    virtual ~LevelPieces() = default;

    // The ground, the terrain and the modules: goods that touch them are lost.
    virtual bool isGroundBody(const b2Body* body) const = 0;
    // The wall at the end of the track.
    virtual b2Body* wallBody() const = 0;
    // Where the track ends, in points.
    virtual float groundMaxX() const = 0;

    // The tag of the piece a body carries; -1 for a body that carries none.
    virtual int64_t tagOf(b2Body* body) const = 0;

    virtual CGPoint truckPosition() const = 0;
    virtual bool truckDestroyed() const = 0;
    virtual b2Body* truckBody(TruckPart part) const = 0;
    // Kilograms of the chassis and both wheels.
    virtual float truckMass() const = 0;
    virtual void setTruckMotorSpeed(float speed) = 0;
    virtual void stopTruck() = 0;
    // The wreck test, once a frame after the physics steps: true only on the
    // test that wrecks the truck.
    virtual bool testTruckWreck() = 0;
};
