/*
 * Keeps one ratio-and-offset entry per child, beside the ordinary child list. Each visit compares
 * the node's absolute position with the one it last used, and only on a change sets every child's
 * position from its entry. Adding and removing children keep the entries in step with the child
 * list.
 */
#include "engine/core/CCParallaxNode.h"

#include <algorithm>

#include "platform/foundation/EngineException.h"

CGPointObject* CGPointObject::pointWithCGPoint(CGPoint ratio, CGPoint offset) {
    return createAutoreleased<CGPointObject>([&](CGPointObject* p) { return p->initWithCGPoint(ratio, offset); });
}

bool CGPointObject::initWithCGPoint(CGPoint ratio, CGPoint offset) {
    ratio_ = ratio;
    offset_ = offset;
    return init();
}

CCParallaxNode* CCParallaxNode::node() { return createAutoreleased<CCParallaxNode>(); }

void CCParallaxNode::addChild(CCNode* /*child*/, int64_t /*zOrder*/, int64_t /*tag*/) {}

void CCParallaxNode::addChild(CCNode* child, int64_t zOrder, CGPoint ratio, CGPoint offset) {
    engineAssert(child != nullptr, "addChild: the child must not be null");
    CGPointObject* entry = CGPointObject::pointWithCGPoint(ratio, offset);
    entry->setChild(child);
    // The entry is retained by the array, but its child pointer is not.
    parallaxArray_.emplace_back(entry);
    // The next visit with a changed absolute position replaces this placement.
    child->setPosition({position_.x * ratio.x + offset.x, position_.y * ratio.y + offset.y});
    CCNode::addChild(child, zOrder, child->tag());
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    auto found = std::find_if(parallaxArray_.begin(), parallaxArray_.end(),
                              [&](const Ref<CGPointObject>& entry) { return entry->child() == child; });
    // Only the first entry for the child is erased. A node without an entry still goes to the base
    // removal.
    if (found != parallaxArray_.end()) parallaxArray_.erase(found);
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Entries go first because they hold unretained child pointers that would otherwise outlive
    // the children.
    parallaxArray_.clear();
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CGPoint CCParallaxNode::absolutePosition() {
    CGPoint position = position_;
    // Only positions are summed: ancestors' scale, rotation and anchor points play no part.
    for (const CCNode* ancestor = parent_; ancestor; ancestor = ancestor->parent()) {
        position.x += ancestor->position().x;
        position.y += ancestor->position().y;
    }
    return position;
}

void CCParallaxNode::visit() {
    const CGPoint p = absolutePosition();
    if (p != lastPosition_) {
        for (const Ref<CGPointObject>& entry : parallaxArray_) {
            // Each component rounded to single precision.
            const float x = static_cast<float>(p.x * entry->ratio().x - p.x + entry->offset().x);
            // The child's position relative to the node. With ratio 0.5, offset 0 and p.x = 100, x
            // = 50 − 100 = −50, so the child sits at 50 on screen, half the node's travel.
            const float y = static_cast<float>(p.y * entry->ratio().y - p.y + entry->offset().y);
            entry->child()->setPosition({x, y});
        }
        // Stored only after repositioning, so an unchanged position skips the loop on later
        // visits.
        lastPosition_ = p;
    }
    CCNode::visit();
}
