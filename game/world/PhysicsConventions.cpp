/*
 * Builds fixtures and bodies by the game's conventions. addFixture fills a fixture definition from
 * the values and picks the collision filter by owner; the polygon and edge-chain helpers convert
 * metre outlines to library vectors and then go through it. createSpriteBody makes a body and
 * links it to its sprite through attachSprite, whose user-data pointer spriteOf reads back.
 */
#include "game/world/PhysicsConventions.h"

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "game/world/Box2DSprite.h"

namespace {

constexpr uint16_t kWorldCategory = 0x0001;
constexpr uint16_t kTruckCategory = 0x0002;
constexpr int16_t kTruckGroup = -1;
constexpr uint16_t kAllMask = 0xFFFF;

b2Vec2 vec(const MetrePoint& point) { return {point.x, point.y}; }

}  // namespace

b2Fixture* addFixture(b2Body* body, const b2Shape& shape, const FixtureValues& values, FixtureOwner owner) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = values.friction;
    def.restitution = values.restitution;
    def.density = values.density;
    def.isSensor = values.isSensor;
    const bool truck = owner == FixtureOwner::Truck;
    def.filter.categoryBits = truck ? kTruckCategory : kWorldCategory;
    def.filter.maskBits = kAllMask;
    // A negative group shared by two fixtures makes them never collide, whatever their masks, so
    // truck parts pass through each other; group 0 leaves world fixtures to category and mask.
    def.filter.groupIndex = truck ? kTruckGroup : 0;
    return body->CreateFixture(&def);
}

b2Fixture* addPolygonFixture(b2Body* body, const MetreOutline& outline, const FixtureValues& values,
                             FixtureOwner owner) {
    std::array<b2Vec2, b2_maxPolygonVertices> corners;
    // Points past the library's corner limit are dropped: with a limit of 8, an outline of count
    // 10 keeps only its first eight corners.
    const int count = std::min<int>(outline.count, b2_maxPolygonVertices);
    for (int i = 0; i < count; ++i) corners[i] = vec(outline.points[i]);
    b2PolygonShape polygon;
    polygon.Set(corners.data(), count);
    return addFixture(body, polygon, values, owner);
}

void addEdgeChainFixtures(b2Body* body, const MetreOutline& outline, const FixtureValues& values, FixtureOwner owner) {
    // An outline of n points gives n - 1 edges, and none joins the last point back to the first;
    // fewer than two points give none.
    for (int i = 0; i + 1 < outline.count; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(vec(outline.points[i]), vec(outline.points[i + 1]));
        addFixture(body, edge, values, owner);
    }
}

b2Body* createSpriteBody(b2World& world, b2BodyType type, const b2Vec2& position, Box2DSprite* sprite) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    b2Body* body = world.CreateBody(&def);
    attachSprite(body, sprite);
    return body;
}

void attachSprite(b2Body* body, Box2DSprite* sprite) {
    // The sprite's address is stored as an integer in the user data; a null sprite stores 0, which
    // spriteOf turns back into null.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    if (sprite) sprite->setBody(body);
}

Box2DSprite* spriteOf(b2Body* body) {
    return body ? reinterpret_cast<Box2DSprite*>(body->GetUserData().pointer) : nullptr;
}
