/*
 * Wraps the given scene in a fade of kSceneFadeSeconds and hands it to the director as the
 * replacement.
 */
#include "game/screens/kit/SceneFade.h"

#include "engine/actions/CCTransitionFade.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"

void fadeToScene(CCScene* scene) {
    if (!scene) return;
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::transitionWithDuration(kSceneFadeSeconds, scene));
}
