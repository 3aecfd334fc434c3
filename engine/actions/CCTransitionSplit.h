#pragma once
// Split transitions: the transition draws both scenes through one tiled grid
// of three columns (or rows). The outgoing scene splits apart over the first
// half, the scenes swap, and the incoming scene closes up over the second.

#include "engine/actions/CCTransitionEaseScene.h"
#include "engine/actions/CCTransitionScene.h"

class CCActionInterval;

// Even columns leave downward, odd ones upward.
class CCTransitionSplitCols : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSplitCols* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSplitCols"; }
    void onEnter() override;
    // The split over half the duration.
    virtual CCActionInterval* action();
    // An ease in and out of rate 3.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// Even rows leave to the left, odd ones to the right.
class CCTransitionSplitRows : public CCTransitionSplitCols {
public:
    static CCTransitionSplitRows* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSplitRows"; }
    CCActionInterval* action() override;
};
