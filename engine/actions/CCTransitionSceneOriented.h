#pragma once
// CCTransitionSceneOriented: a transition with one of two mirror-image
// directions, chosen by its orientation.

#include <cstdint>

#include "engine/actions/CCTransitionScene.h"

enum TransitionOrientation : int32_t {
    kCCTransitionOrientationLeftOver = 0,
    kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0,
    kCCTransitionOrientationDownOver = 1,
};

class CCTransitionSceneOriented : public CCTransitionScene {
public:
    static CCTransitionSceneOriented* transitionWithDuration(ccTime duration, CCScene* scene,
                                                             TransitionOrientation orientation);
    using CCTransitionScene::initWithDuration;
    bool initWithDuration(ccTime duration, CCScene* scene, TransitionOrientation orientation);
    const char* className() const override { return "CCTransitionSceneOriented"; }

    TransitionOrientation orientation() const { return orientation_; }

protected:
    // Made with the plain constructor, a transition is left-over (0).
    TransitionOrientation orientation_ = kCCTransitionOrientationLeftOver;
};
