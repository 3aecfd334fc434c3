/*
 * Runs the split as a grid effect on the transition node itself, so one tiled grid draws both
 * scenes. The split action covers half the duration, a callback swaps which scene shows, and the
 * same split's reverse closes the grid up over the second half. The whole sequence is eased as one
 * and ends through effectThenFinish.
 */
#include "engine/actions/CCTransitionSplit.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionTiledGrid.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/GridTransitionSupport.h"
#include "engine/actions/TransitionSupport.h"

namespace {

// Columns for CCTransitionSplitCols, rows for CCTransitionSplitRows.
constexpr uint64_t kSplitParts = 3;

}  // namespace

CCTransitionSplitCols* CCTransitionSplitCols::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSplitCols>(duration, scene);
}
CCTransitionSplitRows* CCTransitionSplitRows::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionSplitRows>(duration, scene);
}

void CCTransitionSplitCols::onEnter() {
    CCTransitionScene::onEnter();
    if (finishedForMissingScene(this)) return;
    // Kept hidden until hideOutShowIn runs at the midpoint, so only the outgoing scene splits
    // apart.
    inScene_->setVisible(false);
    // The grid hangs on the transition itself, so it carries both scenes.
    CCActionInterval* split = action();
    CCSequence* splitAndClose = CCSequence::actionOne(
        CCSequence::actionOne(split, CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, hideOutShowIn))),
        split->reverse());
    // The ease wraps both halves, so the rate-3 in-out curve is slow at the start and end and
    // fastest around the swap.
    runAction(effectThenFinish(this, easeActionWithAction(splitAndClose)));
}

// Two halves make up the whole duration: 1.2 s gives 0.6 s to split and 0.6 s to close.
CCActionInterval* CCTransitionSplitCols::action() { return CCSplitCols::actionWithDuration(duration_ / 2, kSplitParts); }
CCActionInterval* CCTransitionSplitRows::action() { return CCSplitRows::actionWithDuration(duration_ / 2, kSplitParts); }

CCActionInterval* CCTransitionSplitCols::easeActionWithAction(CCActionInterval* action) {
    return CCEaseInOut::actionWithAction(action, 3.0f);
}
