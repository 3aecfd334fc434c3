#pragma once
// CCParallaxNode: moves each child by a fraction of the node's own movement,
// for scrolling backgrounds. A child with ratio (1, 1) moves with the node,
// (0, 0) stays put on screen, (0.5, 0.5) moves at half the node's speed; its
// offset is its position when the node is at the origin.
//
// Children are repositioned lazily, in a visit in which the node's absolute
// position (its position plus those of all its ancestors) changed; the first
// visit always does.

#include <vector>

#include "engine/core/CCNode.h"
#include "platform/foundation/Ref.h"

// One child of a parallax node with its ratio and offset.
class CGPointObject : public Object {
public:
    static CGPointObject* pointWithCGPoint(CGPoint ratio, CGPoint offset);

    virtual bool initWithCGPoint(CGPoint ratio, CGPoint offset);
    const char* className() const override { return "CGPointObject"; }

    CGPoint ratio() const { return ratio_; }
    void setRatio(CGPoint ratio) { ratio_ = ratio; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }
    // The child, not retained: the parallax node holds it as a child.
    CCNode* child() const { return child_; }
    void setChild(CCNode* child) { child_ = child; }

private:
    CGPoint ratio_;
    CGPoint offset_;
    CCNode* child_ = nullptr;
};

class CCParallaxNode : public CCNode {
public:
    static CCParallaxNode* node();

    const char* className() const override { return "CCParallaxNode"; }

    // Children come only with a ratio and an offset: this does nothing.
    void addChild(CCNode* child, int64_t zOrder, int64_t tag) override;
    // Adds the child with its own tag, placed for the node's current position.
    virtual void addChild(CCNode* child, int64_t zOrder, CGPoint ratio, CGPoint offset);
    using CCNode::addChild;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The node's position plus the positions of all its ancestors.
    virtual CGPoint absolutePosition();
    void visit() override;

    const std::vector<Ref<CGPointObject>>& parallaxArray() const { return parallaxArray_; }
    void setParallaxArray(std::vector<Ref<CGPointObject>> entries) { parallaxArray_ = std::move(entries); }

private:
    std::vector<Ref<CGPointObject>> parallaxArray_;
    CGPoint lastPosition_{-100, -100};
};
