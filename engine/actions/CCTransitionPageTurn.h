#pragma once
// CCTransitionPageTurn: a page turn. Forwards, the outgoing scene curls away
// like a page and uncovers the incoming scene; backwards, the incoming scene
// uncurls over the outgoing one.

#include "engine/actions/CCTransitionScene.h"
#include "platform/foundation/Geometry.h"

class CCActionInterval;

class CCTransitionPageTurn : public CCTransitionScene {
public:
    // Forwards.
    static CCTransitionPageTurn* transitionWithDuration(ccTime duration, CCScene* scene);
    static CCTransitionPageTurn* transitionWithDuration(ccTime duration, CCScene* scene, bool backwards);

    using CCTransitionScene::initWithDuration;
    bool initWithDuration(ccTime duration, CCScene* scene, bool backwards);
    const char* className() const override { return "CCTransitionPageTurn"; }
    // The incoming scene draws on top when the page turns backwards.
    void sceneOrder() override;
    void onEnter() override;
    // The page turn over the duration on a grid of the given size, played
    // backwards for a backward turn.
    CCActionInterval* actionWithSize(CGSize gridSize);

    bool backwards() const { return back_; }

private:
    bool back_ = false;
};
