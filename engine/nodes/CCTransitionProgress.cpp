/*
 * Snapshots one scene and lets a progress timer reveal or hide it. setupTransition picks the scene
 * and the percentages, and progressTimerNodeWithRenderTexture builds the timer. onEnter then runs
 * the timer from from_ to to_ and calls finish. Subclasses differ only in the timer shape from the
 * table below, plus InOut's own setup.
 */
#include "engine/nodes/CCTransitionProgress.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/TransitionSupport.h"
#include "engine/nodes/CCActionProgressTimer.h"
#include "engine/nodes/CCProgressTimer.h"
#include "engine/nodes/CCRenderTexture.h"
#include "engine/nodes/TransitionSnapshot.h"
#include "engine/render/CCSprite.h"

namespace {

struct TimerShape {
    CCProgressTimerShape type;
    bool reverse;
    CGPoint midpoint;
    CGPoint barChangeRate;
    // This is the timer's percentage before the action starts. It equals from_ of the matching
    // setup, 0 for InOut and 100 for the rest, so the first frame already shows the starting
    // state.
    float startPercentage;
};

constexpr TimerShape kRadialCCW{CCProgressTimerShapeRadial, false, {0.5, 0.5}, {1, 1}, 100};
// Differs from the counter-clockwise shape only in its reversed direction.
constexpr TimerShape kRadialCW{CCProgressTimerShapeRadial, true, {0.5, 0.5}, {1, 1}, 100};
constexpr TimerShape kHorizontal{CCProgressTimerShapeBar, false, {1, 0}, {1, 0}, 100};
constexpr TimerShape kVertical{CCProgressTimerShapeBar, false, {0, 0}, {0, 1}, 100};
constexpr TimerShape kInOut{CCProgressTimerShapeBar, false, {0.5, 0.5}, {1, 1}, 0};
constexpr TimerShape kOutIn{CCProgressTimerShapeBar, false, {0.5, 0.5}, {1, 1}, 100};

// A timer over the snapshot's own sprite, centred in the window.
CCNode* timerNode(CCRenderTexture* texture, const TimerShape& shape) {
    // The timer draws the snapshot's sprite; only the timer node is added to the transition.
    CCProgressTimer* timer = CCProgressTimer::progressWithSprite(texture->sprite());
    // The snapshot's rows run bottom-up: flipped texture coordinates undo that.
    timer->sprite()->setFlipY(true);
    timer->setType(shape.type);
    timer->setReverseDirection(shape.reverse);
    timer->setMidpoint(shape.midpoint);
    timer->setBarChangeRate(shape.barChangeRate);
    timer->setPercentage(shape.startPercentage);
    const CGSize size = transitionWinSize();
    timer->setPosition({size.width / 2, size.height / 2});
    timer->setAnchorPoint({0.5, 0.5});
    return timer;
}

}  // namespace

CCTransitionProgress* CCTransitionProgress::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionProgress>(duration, scene);
}

void CCTransitionProgress::onEnter() {
    CCTransitionScene::onEnter();
    setupTransition();
    // If no scene was chosen, or no render texture can be made, the transition ends at once.
    CCRenderTexture* texture = sceneToBeModified_ ? windowRenderTexture() : nullptr;
    if (!texture) {
        finish();
        return;
    }
    // Cleared to black with alpha 1 before drawing, so any area the scene leaves blank shows
    // black.
    texture->clear(0, 0, 0, 1);
    snapshotScene(texture, sceneToBeModified_);
    // When the snapshot is of the outgoing scene, the live scenes are swapped at once, so whatever
    // the wipe uncovers is the incoming scene. InOut snapshots the incoming scene and skips this.
    if (sceneToBeModified_ == outScene_.get()) hideOutShowIn();

    CCNode* node = progressTimerNodeWithRenderTexture(texture);
    // Only the subclasses make a timer: without one, hand over at once.
    if (!node) {
        finish();
        return;
    }
    node->runAction(CCSequence::actions({
        CCProgressFromTo::actionWithDuration(duration_, from_, to_),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
    // Tagged so that onExit can find and remove it.
    addChild(node, 2, kSceneRadial);
}

void CCTransitionProgress::onExit() {
    removeChildByTag(kSceneRadial, true);
    CCTransitionScene::onExit();
}

void CCTransitionProgress::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionProgress::setupTransition() {
    sceneToBeModified_ = outScene_.get();
    from_ = 100;
    to_ = 0;
}

CCNode* CCTransitionProgress::progressTimerNodeWithRenderTexture(CCRenderTexture*) { return nullptr; }

void CCTransitionProgressInOut::setupTransition() {
    sceneToBeModified_ = inScene_.get();
    from_ = 0;
    to_ = 100;
}

// Each use defines the static constructor and the timer-node override for one class, binding it to
// one shape from the table.
#define KESTROVA_PROGRESS_DEFINITIONS(Name, shape)                               \
    Name* Name::transitionWithDuration(ccTime duration, CCScene* scene) {        \
        return makeTransition<Name>(duration, scene);                            \
    }                                                                            \
    CCNode* Name::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) { \
        return timerNode(texture, shape);                                        \
    }

KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressRadialCCW, kRadialCCW)
KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressRadialCW, kRadialCW)
KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressHorizontal, kHorizontal)
KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressVertical, kVertical)
KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressInOut, kInOut)
KESTROVA_PROGRESS_DEFINITIONS(CCTransitionProgressOutIn, kOutIn)
