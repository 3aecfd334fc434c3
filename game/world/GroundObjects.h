#pragma once
// Where the terrain's decorations and pick-ups go: trees, signs and the two
// coin rewards scattered along the ground and over the terrain modules, drawn
// from the game's random source in a fixed order so that a seed fixes the
// level; and the places of the start and destination signs.
//
// The level layer adds one sprite or reward per placement, in list order; the
// number of placements along the ground is what it logs as "scount:%d".

#include <cstdint>
#include <vector>

#include "game/world/TerrainEdges.h"

enum class GroundObjectKind { Reward, Tree, Sign };

struct GroundObject {
    GroundObjectKind kind;
    // Reward type (1: two coins, 2: five coins), or the number of the tree
    // ("tree%d.png", 1..24) or sign ("sign%d.png", 1..5).
    int number;
    CGPoint position;
    // z of a tree or sign in the layer; 0 for a reward.
    int z;
    friend bool operator==(const GroundObject&, const GroundObject&) = default;
};

// Sprite tags and anchor points of the decorations.
inline constexpr int64_t kTreeTag = 4;
inline constexpr int64_t kSignTag = 5;
inline constexpr CGPoint kTreeAnchor{0.5, 0.1};
inline constexpr CGPoint kSignAnchor{0.5, 0.2};

// Along every rising-or-level pair of key points with an end above y = 0, one
// ground point every objectStep points; at each, in this order of draws:
// height, 2-coin reward (1 in 16) or else 5-coin reward (1 in
// 2 (60 - level / 3)), tree (1 in 16, then its number and z), sign (1 in 128,
// then its number).
std::vector<GroundObject> groundObjectPlacements(const BoundedTable<CGPoint>& keyPoints, int objectStep, int level);

// Over the middle of every module edge that runs rightwards more than
// objectStep points: a tree (1 in 16, numbers 8..15, then its z), then a
// reward as along the ground (height, 2-coin, else 5-coin), straight above
// the middle. Modules carry no signs.
std::vector<GroundObject> moduleObjectPlacements(const ModuleShape& module, int objectStep, int level);

// The fixed signs: "go.png" (anchor (0, 0), z -20), "dest_bg.png" (anchor
// (1, 0), z -22) and "stop.png" (anchor (1, 0), z -20, 2.5 of its widths left
// of the end).
struct FixedSignPlaces {
    CGPoint go;
    CGPoint destination;
    CGPoint stopFor(double stopWidth) const { return {destination.x - 2.5 * stopWidth, destination.y}; }
};
FixedSignPlaces fixedSignPlaces(const BoundedTable<CGPoint>& keyPoints, float groundMaxX, double windowWidth);
