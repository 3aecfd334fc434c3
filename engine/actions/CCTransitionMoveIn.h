#pragma once
// Move-in transitions: the incoming scene moves in from one side of the
// window over the outgoing scene, which stays where it is.

#include "engine/actions/CCTransitionEaseScene.h"
#include "engine/actions/CCTransitionScene.h"

class CCActionInterval;

// From the left.
class CCTransitionMoveInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionMoveInL* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionMoveInL"; }
    void onEnter() override;
    // A move to the origin over the duration.
    virtual CCActionInterval* action();
    // An ease out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    // Places the incoming scene a window's width to the left.
    virtual void initScenes();
};

class CCTransitionMoveInR : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInR* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionMoveInR"; }
    void initScenes() override;
};

// From the top.
class CCTransitionMoveInT : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInT* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionMoveInT"; }
    void initScenes() override;
};

// From the bottom.
class CCTransitionMoveInB : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInB* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionMoveInB"; }
    void initScenes() override;
};
