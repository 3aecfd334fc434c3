#pragma once
// The level's static bodies: the ground under the start, the terrain's edges,
// the solid modules' edges and the walls at both ends of the track. Built from
// the key points and shapes alone; every body is the world's.

#include <span>

#include "game/world/HillKeyPoints.h"
#include "game/world/TerrainEdges.h"

class LevelPhysics;
class b2Body;

class TerrainBodies {
public:
    explicit TerrainBodies(LevelPhysics& physics) : physics_(physics) {}

    void createGround();
    // The one body every module's edges go on.
    void createModuleBody();
    void addModuleEdges(std::span<const EdgeInMetres> edges);
    // The walls at x 0 and at the end of the track.
    void createWall(float groundMaxX, double windowHeight);
    // Replaces the terrain's body with one of the key points' edges.
    void rebuildTerrain(const BoundedTable<CGPoint>& keyPoints);

    // The ground, the terrain or the modules: what goods are lost on.
    bool isGround(const b2Body* body) const;
    b2Body* ground() const { return ground_; }
    b2Body* wall() const { return wall_; }
    b2Body* terrain() const { return terrain_; }
    b2Body* modules() const { return modules_; }

private:
    LevelPhysics& physics_;
    b2Body* ground_ = nullptr;  // bodies are the world's
    b2Body* wall_ = nullptr;
    b2Body* terrain_ = nullptr;
    b2Body* modules_ = nullptr;
};
