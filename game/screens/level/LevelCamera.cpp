/*
 * Places the level for one frame: the truck sets a clamped offset, and the zoom is clamped to
 * 0.75..1.
 */
#include "game/screens/level/LevelCamera.h"

namespace {

constexpr float kNearestZoom = 1.0f;
constexpr float kFarthestZoom = 0.75f;

}  // namespace

LevelCameraPlacement placeLevelCamera(CGSize window, CGPoint truck, float groundMaxX, float currentScale) {
    const double width = window.width;
    const double height = window.height;
    float x = static_cast<float>(width * 0.25 - truck.x);
    if (x > 0) x = 0;
    if (x < width - groundMaxX) x = static_cast<float>(width - groundMaxX);
    float y = static_cast<float>(height * 0.5 - truck.y);
    if (y > 0) y = 0;

    float scale = kNearestZoom;
    // Near the end the zoom grows from last frame's scale (0.8, 0.824, 0.849, up to the cap of 1);
    // otherwise a 480-high window with the truck at y 300 gives 240 / 300 = 0.8.
    if (truck.x > groundMaxX - 1.5 * width) {
        scale = static_cast<float>(currentScale * 1.03);
    } else if (truck.y > 0) {
        scale = static_cast<float>(height * 0.5 / truck.y);
    }
    if (scale > kNearestZoom) scale = kNearestZoom;
    if (scale < kFarthestZoom) scale = kFarthestZoom;
    return {x, y, scale};
}
