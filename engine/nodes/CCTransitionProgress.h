#pragma once
// Progress transitions: one scene is drawn once into a render texture when
// the transition begins, and a progress timer over that snapshot wipes it
// away (or, for the in-out transition, wipes it in) over the duration. The
// subclasses choose the timer's shape; the base class has none and hands
// over at once.

#include <cstdint>

#include "engine/actions/CCTransitionScene.h"

class CCNode;
class CCRenderTexture;

// The tag of the timer node the progress transitions add at z 2.
inline constexpr int64_t kSceneRadial = 0xC001;

class CCTransitionProgress : public CCTransitionScene {
public:
    static CCTransitionProgress* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionProgress"; }
    void onEnter() override;
    void onExit() override;
    // The incoming scene draws under the outgoing one.
    void sceneOrder() override;
    // The outgoing scene is wiped from 100 to 0 percent.
    virtual void setupTransition();
    // The node that shows the snapshot; none here.
    virtual CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture);

protected:
    float to_ = 0;
    float from_ = 0;
    // One of the two scenes, held by the transition.
    CCScene* sceneToBeModified_ = nullptr;
};

// Declares a progress class with its constructor and timer node.
#define KESTROVA_PROGRESS_TRANSITION(Name, ...)                                        \
    class Name : public CCTransitionProgress {                                         \
    public:                                                                            \
        static Name* transitionWithDuration(ccTime duration, CCScene* scene);          \
        const char* className() const override { return #Name; }                       \
        CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override; \
        __VA_ARGS__                                                                    \
    }

// The outgoing scene is wiped away counter-clockwise round the centre.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressRadialCCW);
// The same, clockwise.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressRadialCW);
// The outgoing scene shrinks towards the right edge.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressHorizontal);
// The outgoing scene shrinks towards the bottom edge.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressVertical);
// The incoming scene grows out of the centre over the outgoing one.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressInOut, void setupTransition() override;);
// The outgoing scene shrinks into the centre.
KESTROVA_PROGRESS_TRANSITION(CCTransitionProgressOutIn);

#undef KESTROVA_PROGRESS_TRANSITION
