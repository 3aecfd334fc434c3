// The level layer's camera: it follows the truck, zooms, and moves the
// background layer with it.

#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/level/LevelCamera.h"
#include "game/screens/level/mainSceneGround.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/Truck.h"

void mainSceneLayer::followTruck() {
    const LevelCameraPlacement camera =
        placeLevelCamera(screenSize(), truck_->position(), groundMaxX(), scale());
    if (theGround_) theGround_->setPosition({camera.x, camera.y});
    setScale(camera.scale);
    setPosition({camera.x * camera.scale, camera.y * camera.scale});
    offsetX_ = -camera.x;
}
