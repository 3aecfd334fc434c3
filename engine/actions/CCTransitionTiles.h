#pragma once
// Tile transitions: the outgoing scene is drawn over the incoming one through
// a tiled grid of the window's shape, 12 tiles high, whose tiles turn off or
// shrink away until the incoming scene shows whole.

#include "engine/actions/CCTransitionEaseScene.h"
#include "engine/actions/CCTransitionScene.h"
#include "platform/foundation/Geometry.h"

class CCActionInterval;

// Tiles turn off in a random order that is the same at every run: the
// engine's `rand` stream is seeded with 0 when the tiles start.
class CCTransitionTurnOffTiles : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionTurnOffTiles* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionTurnOffTiles"; }
    // The outgoing scene draws on top.
    void sceneOrder() override;
    void onEnter() override;
    // The action unchanged.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// Tiles shrink away from the bottom left up to the top right.
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionFadeTR* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionFadeTR"; }
    // The outgoing scene draws on top.
    void sceneOrder() override;
    void onEnter() override;
    // The tile effect over the duration on a grid of the given size.
    virtual CCActionInterval* actionWithSize(CGSize gridSize);
    // The action unchanged.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// From the top right down to the bottom left.
class CCTransitionFadeBL : public CCTransitionFadeTR {
public:
    static CCTransitionFadeBL* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionFadeBL"; }
    CCActionInterval* actionWithSize(CGSize gridSize) override;
};

// Rows shrink away from the bottom up.
class CCTransitionFadeUp : public CCTransitionFadeTR {
public:
    static CCTransitionFadeUp* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionFadeUp"; }
    CCActionInterval* actionWithSize(CGSize gridSize) override;
};

// Rows shrink away from the top down.
class CCTransitionFadeDown : public CCTransitionFadeTR {
public:
    static CCTransitionFadeDown* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionFadeDown"; }
    CCActionInterval* actionWithSize(CGSize gridSize) override;
};
