/*
 * Builds six flip transitions from one routine, runFlip, which is driven by a table of constant
 * shapes. The macro gives each class its constructors and an onEnter that runs the flip unless
 * finishedForMissingScene returns true. runFlip hides the incoming scene, turns the outgoing scene
 * through deltaZ over the first half and then hides it. Meanwhile the incoming scene waits half
 * the duration, is shown and turns into place, with finish at the end of its sequence.
 */
#include "engine/actions/CCTransitionFlip.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionCamera.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"

namespace {

struct FlipShape {
    // The orientation for which the incoming scene starts at 270 degrees and
    // turns by +90; any other starts it at 90 and turns it by -90.
    TransitionOrientation upwardOrientation;
    float inAngleX;
    float outAngleX;
    bool zoom;
    // One more show between the incoming scene's turn and the finish.
    bool showAgain;
};

constexpr FlipShape kFlipX{kCCTransitionOrientationRightOver, 0, 0, false, false};
constexpr FlipShape kFlipY{kCCTransitionOrientationUpOver, 90, 90, false, false};
constexpr FlipShape kFlipAngular{kCCTransitionOrientationRightOver, -45, 45, false, false};
constexpr FlipShape kZoomFlipX{kCCTransitionOrientationRightOver, 0, 0, true, false};
constexpr FlipShape kZoomFlipY{kCCTransitionOrientationUpOver, 90, 90, true, false};
constexpr FlipShape kZoomFlipAngular{kCCTransitionOrientationUpOver, -45, 45, true, true};

void runFlip(CCTransitionSceneOriented* transition, const FlipShape& shape) {
    CCScene* in = transition->inScene();
    CCScene* out = transition->outScene();
    in->setVisible(false);

    // The orientation only picks which way round the turn goes. Upward, the outgoing scene turns
    // from 0 to 90 and the incoming one from 270 to 360; otherwise from 0 to -90 and from 90 to 0.
    const bool upward = transition->orientation() == shape.upwardOrientation;
    const float inAngleZ = upward ? 270 : 90;
    const float deltaZ = upward ? 90 : -90;
    // For example, a duration of 1 gives two turns of 0.5 each, one after the other.
    const float half = static_cast<float>(transition->duration() / 2);
    CCFiniteTimeAction* inTurn = CCOrbitCamera::actionWithDuration(half, 1, 0, inAngleZ, deltaZ, shape.inAngleX, 0);
    CCFiniteTimeAction* outTurn = CCOrbitCamera::actionWithDuration(half, 1, 0, 0, deltaZ, shape.outAngleX, 0);
    CCFiniteTimeAction* finish = CCCallFunc::actionWithTarget(transition, SEL(CCTransitionScene, finish));

    if (shape.zoom) {
        // The incoming scene starts at half size and grows back to full size during its turn,
        // while the outgoing scene shrinks to half size during its own turn.
        in->setScale(0.5f);
        inTurn = CCSpawn::actions({inTurn, CCScaleTo::actionWithDuration(half, 1.0f), CCShow::action()});
        outTurn = CCSpawn::actions({outTurn, CCScaleTo::actionWithDuration(half, 0.5f)});
        if (shape.showAgain) inTurn = CCSequence::actionOne(inTurn, CCShow::action());
        // Here the show is part of the spawn, so the hidden incoming scene appears as its turn
        // begins.
        in->runAction(CCSequence::actions({CCDelayTime::actionWithDuration(half), inTurn, finish}));
    } else {
        in->runAction(CCSequence::actions({CCDelayTime::actionWithDuration(half), CCShow::action(), inTurn, finish}));
    }
    // The trailing delay makes the outgoing scene's sequence last the full duration, like the
    // incoming one.
    out->runAction(CCSequence::actions({outTurn, CCHide::action(), CCDelayTime::actionWithDuration(half)}));
}

}  // namespace

#define KESTROVA_FLIP_DEFINITIONS(Name, shape)                                                               \
    Name* Name::transitionWithDuration(ccTime duration, CCScene* scene) {                                    \
        return makeTransition<Name>(duration, scene);                                                        \
    }                                                                                                        \
    Name* Name::transitionWithDuration(ccTime duration, CCScene* scene, TransitionOrientation orientation) { \
        return createAutoreleased<Name>(                                                                     \
            [&](Name* transition) { return transition->initWithDuration(duration, scene, orientation); });   \
    }                                                                                                        \
    void Name::onEnter() {                                                                                   \
        CCTransitionScene::onEnter();                                                                        \
        if (!finishedForMissingScene(this)) runFlip(this, shape);                                            \
    }

KESTROVA_FLIP_DEFINITIONS(CCTransitionFlipX, kFlipX)
KESTROVA_FLIP_DEFINITIONS(CCTransitionFlipY, kFlipY)
KESTROVA_FLIP_DEFINITIONS(CCTransitionFlipAngular, kFlipAngular)
KESTROVA_FLIP_DEFINITIONS(CCTransitionZoomFlipX, kZoomFlipX)
KESTROVA_FLIP_DEFINITIONS(CCTransitionZoomFlipY, kZoomFlipY)
KESTROVA_FLIP_DEFINITIONS(CCTransitionZoomFlipAngular, kZoomFlipAngular)
