/*
 * Creates the level's static bodies in LevelPhysics' world and keeps pointers to them for the
 * accessors and isGround. Each body comes from a default definition, so it is static at the
 * origin, and gets World-owned two-sided edge fixtures. Only the terrain body is ever replaced.
 * createModuleBody must run before addModuleEdges, because the edges go on modules_.
 */
#include "game/world/TerrainBodies.h"

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_world.h>

#include "game/world/LevelPhysics.h"
#include "game/world/PhysicsConventions.h"

namespace {

// Terrain and modules: friction 1, no bounce, density 0.
constexpr FixtureValues kTerrainFixture{.friction = 1.0f, .restitution = 0, .density = 0};
// The walls take the library's defaults but for density 0.
constexpr FixtureValues kWallFixture{};

b2Body* createStaticBody(b2World& world) {
    b2BodyDef def;
    return world.CreateBody(&def);
}

void addEdges(b2Body* body, std::span<const EdgeInMetres> edges, const FixtureValues& values) {
    for (const EdgeInMetres& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided({edge.start.x, edge.start.y}, {edge.end.x, edge.end.y});
        addFixture(body, shape, values, FixtureOwner::World);
    }
}

}  // namespace

void TerrainBodies::createGround() { ground_ = createStaticBody(physics_.world()); }

void TerrainBodies::createModuleBody() { modules_ = createStaticBody(physics_.world()); }

void TerrainBodies::addModuleEdges(std::span<const EdgeInMetres> edges) { addEdges(modules_, edges, kTerrainFixture); }

void TerrainBodies::createWall(float groundMaxX, double windowHeight) {
    wall_ = createStaticBody(physics_.world());
    addEdges(wall_, wallEdges(groundMaxX, windowHeight), kWallFixture);
}

void TerrainBodies::rebuildTerrain(const BoundedTable<CGPoint>& keyPoints) {
    // The old body is destroyed before the new one is made, so two terrain bodies never coexist;
    // on the first call terrain_ is still null here.
    physics_.destroyBody(terrain_);
    terrain_ = createStaticBody(physics_.world());
    addEdges(terrain_, terrainEdges(keyPoints), kTerrainFixture);
}

bool TerrainBodies::isGround(const b2Body* body) const {
    // The wall is left out, so a body that touches only the wall is not on the ground.
    return body && (body == ground_ || body == terrain_ || body == modules_);
}
