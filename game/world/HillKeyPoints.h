#pragma once
// The hill key points: the level's terrain as one polyline in layer points,
// appended segment by segment from the level's vertex lists, stretched once
// and closed by a side point at each end. The physics edges, the drawn
// terrain, the ground objects and the route's miniature all derive from it.

#include <span>

#include "game/world/BoundedTable.h"
#include "game/world/PhysicsUnits.h"
#include "platform/foundation/Geometry.h"

// One vertex of a level's vertex list: metres from the centre of a box.
struct LevelVertex {
    float x;
    float y;
};

inline constexpr int kHillKeyPointCapacity = 1000;

struct HillKeyPoints {
    // Slot 0 is held for the left side point.
    HillKeyPoints() { points.append({}); }

    BoundedTable<CGPoint> points{"hill key points", kHillKeyPointCapacity};
    // The right end of the terrain in layer points.
    float groundMaxX = 0;
};

// Appends one segment, a box of box.width x box.height points placed at
// groundMaxX, then moves groundMaxX on by the box's width plus 2. A target
// below y = 0 is raised to 0 (the level's very first point excepted); gaps
// wider than windowWidth / 8 are filled with points at most windowWidth / 16
// apart; a point at the x of the one before moves 1 point right. Vertices stop
// being taken once the table holds more than 999 points.
void appendHillSegment(HillKeyPoints& hills, std::span<const LevelVertex> vertices, CGSize box, double windowWidth);

// Multiplies every key point's x and y, and groundMaxX, by the ratios.
void stretchHillKeyPoints(HillKeyPoints& hills, float xRatio, float yRatio);

// Key point 0 becomes (0, y of key point 1) and (groundMaxX, y of the last
// key point) is appended.
void insertSideHillPoints(HillKeyPoints& hills);
