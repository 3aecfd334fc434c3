#pragma once
// The device-dependent sizes of the terrain, in points: tablets (interface
// idiom 1) use the larger of each pair.

#include "platform/foundation/Geometry.h"

struct TerrainSizes {
    // Width of the textured road and border strips.
    float roadWidth;
    // Spacing of ground objects along the terrain, also their height step.
    int objectStep;
    // The route's miniature (way points).
    CGSize miniature;

    static constexpr TerrainSizes phone() { return {10, 32, {250, 10}}; }
    static constexpr TerrainSizes tablet() { return {20, 64, {500, 20}}; }
    // The sizes of the device the game runs on.
    static TerrainSizes current();
};
