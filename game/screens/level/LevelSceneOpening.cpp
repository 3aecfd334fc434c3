/*
 * Delegates entirely to mainSceneLayer::scene2, passing a null result through.
 */
#include "game/screens/level/LevelSceneOpening.h"

#include "game/screens/level/mainSceneLayer.h"

CCScene* newLevelScene() { return mainSceneLayer::scene2(); }
