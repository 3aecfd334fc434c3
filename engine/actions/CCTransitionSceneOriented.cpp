/*
 * Oriented transition. The three-argument init runs the base init and only then stores the
 * orientation, so a failed base init returns false with the orientation still at its default. The
 * two-argument init is the base one.
 */
#include "engine/actions/CCTransitionSceneOriented.h"

CCTransitionSceneOriented* CCTransitionSceneOriented::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                             TransitionOrientation orientation) {
    return createAutoreleased<CCTransitionSceneOriented>([&](CCTransitionSceneOriented* transition) {
        return transition->initWithDuration(duration, scene, orientation);
    });
}

bool CCTransitionSceneOriented::initWithDuration(ccTime duration, CCScene* scene, TransitionOrientation orientation) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    orientation_ = orientation;
    return true;
}
