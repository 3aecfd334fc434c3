/*
 * Moves its target so that the followed node stays at the screen centre. Optionally, the target is
 * clamped so the view never leaves a world rectangle. Init reads the screen size from the director
 * once. The rectangle form turns the world into allowed ranges for the target's position. Each
 * step reads the followed node's position again, and the action ends when that node is gone or no
 * longer running.
 */
#include "engine/actions/CCFollow.h"

#include "engine/actions/ActionCalls.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CGPointExtension.h"

CCFollow* CCFollow::actionWithTarget(CCNode* followedNode) {
    return createAutoreleased<CCFollow>([&](CCFollow* action) { return action->initWithTarget(followedNode); });
}

CCFollow* CCFollow::actionWithTarget(CCNode* followedNode, CGRect worldBoundary) {
    return createAutoreleased<CCFollow>(
        [&](CCFollow* action) { return action->initWithTarget(followedNode, worldBoundary); });
}

bool CCFollow::initWithTarget(CCNode* followedNode) {
    if (!CCAction::init()) return false;
    followedNode_ = followedNode;
    boundarySet_ = false;
    boundaryFullyCovered_ = false;
    const CGSize winSize = CCDirector::sharedDirector()->winSize();
    fullScreenSize_ = {winSize.width, winSize.height};
    halfScreenSize_ = {winSize.width / 2, winSize.height / 2};
    return true;
}

bool CCFollow::initWithTarget(CCNode* followedNode, CGRect rect) {
    if (!initWithTarget(followedNode)) return false;
    boundarySet_ = true;
    worldBoundary_ = rect;
    // For example, with a 480-wide screen and a world starting at x 0 that is 1000 wide, left is
    // −(0 + 1000 − 480) = −520 and right is 0.
    leftBoundary_ = static_cast<float>(-(rect.origin.x + rect.size.width - fullScreenSize_.x));
    rightBoundary_ = static_cast<float>(-rect.origin.x);
    topBoundary_ = static_cast<float>(-rect.origin.y);
    bottomBoundary_ = static_cast<float>(-(rect.origin.y + rect.size.height - fullScreenSize_.y));
    // A world narrower (lower) than the screen is centred on it.
    if (rightBoundary_ < leftBoundary_) rightBoundary_ = leftBoundary_ = (leftBoundary_ + rightBoundary_) / 2;
    // For example, a 300-high world on a 320-high screen gives top 0 and bottom 20, which are both
    // set to 10.
    if (topBoundary_ < bottomBoundary_) topBoundary_ = bottomBoundary_ = (topBoundary_ + bottomBoundary_) / 2;
    // When both axes have collapsed, the target position is fixed, and step leaves it alone.
    boundaryFullyCovered_ = topBoundary_ == bottomBoundary_ && leftBoundary_ == rightBoundary_;
    return true;
}

CCFollow* CCFollow::copy() const {
    Ref<CCFollow> copy = newObject<CCFollow>([&](CCFollow* made) {
        return boundarySet_ ? made->initWithTarget(followedNode_, worldBoundary_) : made->initWithTarget(followedNode_);
    });
    // The tag is copied as well, so lookups by tag still find the copy.
    copy->setTag(tag_);
    return copy.detach();
}

void CCFollow::step(ccTime) {
    CCNode* node = nodeOf(target_);
    if (!node || !followedNode_) return;
    const CGPoint followed = followedNode_->position();
    if (!boundarySet_) {
        // For example, on a 480×320 screen with the followed node at (100, 50), the target moves
        // to (140, 110).
        node->setPosition({halfScreenSize_.x - followed.x, halfScreenSize_.y - followed.y});
        return;
    }
    if (boundaryFullyCovered_) return;
    const float x = static_cast<float>(halfScreenSize_.x - followed.x);
    const float y = static_cast<float>(halfScreenSize_.y - followed.y);
    node->setPosition({clampFloat(x, leftBoundary_, rightBoundary_), clampFloat(y, bottomBoundary_, topBoundary_)});
}

bool CCFollow::isDone() const { return !followedNode_ || !followedNode_->isRunning(); }

void CCFollow::stop() {
    // The target is cleared first, so a later step finds no node and does nothing.
    target_ = nullptr;
    CCAction::stop();
}
