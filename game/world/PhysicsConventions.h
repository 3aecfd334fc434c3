#pragma once
// The game's physics conventions, kept in one place so every body is made alike.
//
// Units: 32 points to the metre. A point value p goes to the physics as
// p x 0.03125, multiplied in double precision and narrowed to float; a body's
// metres come back as metres x 32 in single precision. Physics angles are
// radians counter-clockwise, sprite rotations degrees clockwise.
//
// Collision filters: the truck's own parts (chassis and wheels) share category
// 0x0002 and group -1, so they never collide with one another; every other
// fixture of the game has category 0x0001 and group 0; every mask is 0xFFFF.
//
// A body made for a sprite carries the sprite as its user data (spriteOf), and
// the sprite points back at the body.

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>

#include <array>

#include "game/world/PhysicsUnits.h"
#include "platform/foundation/Geometry.h"

class Box2DSprite;
class b2Fixture;
class b2Shape;
class b2World;

inline float metresFromPoints(double points) { return static_cast<float>(points * 0.03125); }
inline b2Vec2 metresFromPoints(CGPoint point) { return {metresFromPoints(point.x), metresFromPoints(point.y)}; }
inline float pointsFromMetres(float metres) { return metres * kPointsPerMetre; }
inline CGPoint pointsFromMetres(const b2Vec2& metres) {
    return {pointsFromMetres(metres.x), pointsFromMetres(metres.y)};
}

// Sprite rotation (degrees, clockwise) of a body angle (radians, counter-clockwise) and back.
inline float spriteRotationFromBodyAngle(float radians) { return radians * -57.29578f; }
inline float bodyAngleFromSpriteRotation(float degrees) { return degrees * -0.0174532924f; }

// Which collision filter a fixture takes.
enum class FixtureOwner {
    Truck,  // a part of the player's truck
    World,  // everything else
};

struct FixtureValues {
    float friction = 0.2f;
    float restitution = 0;
    float density = 0;
    bool isSensor = false;
};

// Up to 8 points in metres in a body's frame, in order (a polygon of the
// physics library has at most 8 corners).
struct MetreOutline {
    int count;
    std::array<MetrePoint, 8> points;
};

// Adds a fixture of the shape with the values and the owner's filter.
b2Fixture* addFixture(b2Body* body, const b2Shape& shape, const FixtureValues& values, FixtureOwner owner);

// A polygon fixture of the outline's corners in their order (the library
// makes their convex hull).
b2Fixture* addPolygonFixture(b2Body* body, const MetreOutline& outline, const FixtureValues& values,
                             FixtureOwner owner);
// One two-sided edge fixture per consecutive pair of the outline's points.
void addEdgeChainFixtures(b2Body* body, const MetreOutline& outline, const FixtureValues& values, FixtureOwner owner);

// A body at the position (angle 0, the library's other defaults) carrying the
// sprite as its user data; the sprite's body becomes the new body. A null
// sprite gives a body without user data.
b2Body* createSpriteBody(b2World& world, b2BodyType type, const b2Vec2& position, Box2DSprite* sprite);

// Makes the body carry the sprite and the sprite point at the body.
void attachSprite(b2Body* body, Box2DSprite* sprite);

// The sprite a body carries, or nothing.
Box2DSprite* spriteOf(b2Body* body);
