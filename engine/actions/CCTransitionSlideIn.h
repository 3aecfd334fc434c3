#pragma once
// Slide-in transitions: the incoming scene slides in from one side and
// pushes the outgoing scene out at the other, both moving together. The
// travel is half a point short of the window's side.

#include "engine/actions/CCTransitionEaseScene.h"
#include "engine/actions/CCTransitionScene.h"

class CCActionInterval;

// From the left; the outgoing scene draws on top.
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSlideInL* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSlideInL"; }
    void onEnter() override;
    void sceneOrder() override;
    // Places the incoming scene next to the window on its side.
    virtual void initScenes();
    // A move by the travel, towards the other side, over the duration.
    virtual CCActionInterval* action();
    // An ease out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// From the right; the incoming scene draws on top.
class CCTransitionSlideInR : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInR* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSlideInR"; }
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};

// From the top; the outgoing scene draws on top.
class CCTransitionSlideInT : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInT* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSlideInT"; }
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};

// From the bottom; the incoming scene draws on top.
class CCTransitionSlideInB : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInB* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionSlideInB"; }
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};
