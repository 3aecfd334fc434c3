/*
 * Tells a scene with the transition role apart by a dynamic cast.
 */
#include "engine/core/CCTransitionRole.h"

#include "engine/core/CCScene.h"

bool isTransitionScene(const CCScene* scene) { return dynamic_cast<const CCTransitionRole*>(scene) != nullptr; }
