#pragma once
// Flip transitions: the outgoing scene turns away about an axis through the
// camera over the first half and is hidden; the incoming scene is shown and
// turns into place over the second half. The zoom variants also shrink the
// outgoing scene to half size and grow the incoming one back to full size.
// The orientation picks which way the scenes turn.

#include "engine/actions/CCTransitionSceneOriented.h"

// Declares a flip class's constructors and its onEnter.
#define KESTROVA_FLIP_TRANSITION(Name)                                          \
    class Name : public CCTransitionSceneOriented {                             \
    public:                                                                     \
        static Name* transitionWithDuration(ccTime duration, CCScene* scene);   \
        static Name* transitionWithDuration(ccTime duration, CCScene* scene,    \
                                            TransitionOrientation orientation); \
        const char* className() const override { return #Name; }                \
        void onEnter() override;                                                \
    }

// About the vertical axis.
KESTROVA_FLIP_TRANSITION(CCTransitionFlipX);
// About the horizontal axis.
KESTROVA_FLIP_TRANSITION(CCTransitionFlipY);
// About a diagonal axis.
KESTROVA_FLIP_TRANSITION(CCTransitionFlipAngular);
KESTROVA_FLIP_TRANSITION(CCTransitionZoomFlipX);
KESTROVA_FLIP_TRANSITION(CCTransitionZoomFlipY);
KESTROVA_FLIP_TRANSITION(CCTransitionZoomFlipAngular);

#undef KESTROVA_FLIP_TRANSITION
