#pragma once
// Transitions that scale the scenes about their centres (or near them).

#include "engine/actions/CCTransitionEaseScene.h"
#include "engine/actions/CCTransitionScene.h"

class CCActionInterval;

// The outgoing scene spins and shrinks away over the first half; the
// incoming scene spins and grows into place over the second.
class CCTransitionRotoZoom : public CCTransitionScene {
public:
    static CCTransitionRotoZoom* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionRotoZoom"; }
    void onEnter() override;
};

// The outgoing scene shrinks to half size and jumps off to the left; the
// incoming scene jumps in from the right and grows to full size.
class CCTransitionJumpZoom : public CCTransitionScene {
public:
    static CCTransitionJumpZoom* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionJumpZoom"; }
    void onEnter() override;
};

// The outgoing scene shrinks towards a point left of centre while the
// incoming scene grows out of one right of centre.
class CCTransitionShrinkGrow : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionShrinkGrow* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionShrinkGrow"; }
    void onEnter() override;
    // An ease out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};
