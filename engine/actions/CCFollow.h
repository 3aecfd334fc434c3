#pragma once
// CCFollow: keeps a node centred on the screen by moving the action's target
// (usually the layer that holds the world), optionally kept inside a world
// boundary given in the target's coordinates. It ends when the followed node
// stops running.

#include "engine/core/CCAction.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class CCNode;

class CCFollow : public CCAction {
public:
    static CCFollow* actionWithTarget(CCNode* followedNode);
    static CCFollow* actionWithTarget(CCNode* followedNode, CGRect worldBoundary);
    // The screen size is the director's window size at this moment.
    bool initWithTarget(CCNode* followedNode);
    bool initWithTarget(CCNode* followedNode, CGRect worldBoundary);
    const char* className() const override { return "CCFollow"; }
    // Follows the same node within the same boundary.
    CCFollow* copy() const override;
    void step(ccTime dt) override;
    bool isDone() const override;
    void stop() override;

    bool boundarySet() const { return boundarySet_; }
    void setBoundarySet(bool set) { boundarySet_ = set; }

private:
    Ref<CCNode> followedNode_;
    bool boundarySet_ = false;
    bool boundaryFullyCovered_ = false;
    CGPoint halfScreenSize_;
    CGPoint fullScreenSize_;
    float leftBoundary_ = 0, rightBoundary_ = 0, topBoundary_ = 0, bottomBoundary_ = 0;
    CGRect worldBoundary_;
};
