/*
 * Runs a tile effect on the outgoing scene, which draws over the incoming one, until its tiles are
 * gone. The grid size comes from tiledTransitionGridSize, and effectThenFinish calls finish and
 * then stops the grid. CCTransitionFadeTR's onEnter calls the virtual actionWithSize, so the Fade
 * subclasses change only the tile action and inherit the scene order, the start and the easing.
 */
#include "engine/actions/CCTransitionTiles.h"

#include "engine/actions/CCActionTiledGrid.h"
#include "engine/actions/GridTransitionSupport.h"
#include "engine/actions/TransitionSupport.h"

CCTransitionTurnOffTiles* CCTransitionTurnOffTiles::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionTurnOffTiles>(duration, scene);
}
CCTransitionFadeTR* CCTransitionFadeTR::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionFadeTR>(duration, scene);
}
CCTransitionFadeBL* CCTransitionFadeBL::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionFadeBL>(duration, scene);
}
CCTransitionFadeUp* CCTransitionFadeUp::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionFadeUp>(duration, scene);
}
CCTransitionFadeDown* CCTransitionFadeDown::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionFadeDown>(duration, scene);
}

// The effect removes tiles from the outgoing scene, so that scene must draw over the incoming one
// for the incoming scene to show through the gaps.
void CCTransitionTurnOffTiles::sceneOrder() { inSceneOnTop_ = false; }
void CCTransitionFadeTR::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionTurnOffTiles::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    // Made without a seed, so the stream is seeded with 0.
    CCActionInterval* tiles = CCTurnOffTiles::actionWithDuration(duration_, tiledTransitionGridSize());
    // Runs on the outgoing scene, so the CCStopGrid at the end of effectThenFinish stops that
    // scene's grid.
    outScene_->runAction(effectThenFinish(this, easeActionWithAction(tiles)));
}

void CCTransitionFadeTR::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    // A 480 x 320 window gives an 18 x 12 grid here.
    CCActionInterval* tiles = actionWithSize(tiledTransitionGridSize());
    outScene_->runAction(effectThenFinish(this, easeActionWithAction(tiles)));
}

// No easing: the tiles turn off at an even pace over the duration.
CCActionInterval* CCTransitionTurnOffTiles::easeActionWithAction(CCActionInterval* action) { return action; }
CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action) { return action; }

// Each override keeps the full duration and the given grid size and changes only the direction the
// tiles fade in.
CCActionInterval* CCTransitionFadeTR::actionWithSize(CGSize gridSize) {
    return CCFadeOutTRTiles::actionWithDuration(duration_, gridSize);
}
CCActionInterval* CCTransitionFadeBL::actionWithSize(CGSize gridSize) {
    return CCFadeOutBLTiles::actionWithDuration(duration_, gridSize);
}
CCActionInterval* CCTransitionFadeUp::actionWithSize(CGSize gridSize) {
    return CCFadeOutUpTiles::actionWithDuration(duration_, gridSize);
}
CCActionInterval* CCTransitionFadeDown::actionWithSize(CGSize gridSize) {
    return CCFadeOutDownTiles::actionWithDuration(duration_, gridSize);
}
