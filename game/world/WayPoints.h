#pragma once
// The route's miniature that the HUD draws: the key points scaled into a box
// of the miniature's size, thinned, and placed centred near the bottom of the
// window, in screen points.

#include "game/world/BoundedTable.h"
#include "platform/foundation/Geometry.h"

inline constexpr int kWayPointCapacity = 1000;

// Clears wayPoints and fills it: the first key point always, each later one
// only when its miniature lies at a truncated city-block distance of at least
// 11 from the last point kept. The box's x and y ranges run from the key
// points' minimum to their maximum, both taken with 0; an empty range maps to
// 0 on its axis.
void generateWayPoints(const BoundedTable<CGPoint>& keyPoints, CGSize miniature, CGSize windowSize,
                       BoundedTable<CGPoint>& wayPoints);
