/*
 * Hands level opening to mainSceneLayer's scene2 and returns its scene unchanged.
 */
#include "game/screens/LevelSceneOpening.h"

#include "game/world/mainSceneLayer.h"

CCScene* newLevelScene() { return mainSceneLayer::scene2(); }
