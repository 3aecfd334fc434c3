#pragma once
// Where the camera puts the level for the truck's position: the truck a
// quarter of the window from the left and no lower than mid-height, never
// showing left of the terrain's start or right of its end; zoomed out (down to
// 0.75) while the truck is above mid-height, and zoomed back in by 3 % a frame
// within 1.5 window widths of the end. Single precision, as the game's rules.

#include "platform/foundation/Geometry.h"

struct LevelCameraPlacement {
    // The unscaled layer position (the background layer's), and the level
    // layer's scale; the level layer stands at (x, y) x scale.
    float x;
    float y;
    float scale;
};

LevelCameraPlacement placeLevelCamera(CGSize window, CGPoint truck, float groundMaxX, float currentScale);
