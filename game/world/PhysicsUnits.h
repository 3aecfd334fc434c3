#pragma once
// The one scale between the layer's points and the physics' metres, and a
// point in metres: shared by the geometry (which knows no physics library) and
// the physics conventions.

inline constexpr float kPointsPerMetre = 32;

// A point in metres (in a body's frame, or the world's).
struct MetrePoint {
    float x;
    float y;
    friend bool operator==(const MetrePoint&, const MetrePoint&) = default;
};
