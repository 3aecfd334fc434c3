#pragma once
// The static edges of the terrain in metres (32 points per metre), apart from
// the physics library: the level layer attaches each as an edge fixture.

#include <span>
#include <vector>

#include "game/world/HillKeyPoints.h"

struct EdgeInMetres {
    MetrePoint start;
    MetrePoint end;
    friend bool operator==(const EdgeInMetres&, const EdgeInMetres&) = default;
};

// One edge per pair of neighbouring key points with at least one end above
// y = 0; stretches with both ends at or below 0 stay open pits.
std::vector<EdgeInMetres> terrainEdges(const BoundedTable<CGPoint>& keyPoints);

// The two vertical boundaries, at x = 0 and x = groundMaxX, from y = 0 to
// 20 window heights.
std::vector<EdgeInMetres> wallEdges(float groundMaxX, double windowHeight);

// A terrain module: a closed solid shape from a level's vertex list, its box
// placed at start, stretched by the ratios. The outline is in points; every
// edge (the last closes to the first vertex) is solid at any height.
struct ModuleShape {
    std::vector<CGPoint> outline;
    std::vector<EdgeInMetres> edges;
};
ModuleShape moduleShape(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, float xRatio,
                        float yRatio);
