/*
 * Implements the movement actions as offsets from the node's position when the action starts. Each
 * By action's startWithTarget records that position in a StackedPosition. Each update then sets
 * the node to start + offset(t) through next, which first carries over any displacement made by
 * other actions, so moves running at once add up. The To actions call the By startWithTarget
 * first, then turn their absolute goal into a delta or curve relative to the recorded start, so
 * they share the By update. Copies are rebuilt from the stored construction values.
 */
#include "engine/actions/CCActionMove.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/ActionMath.h"

namespace {

// Moves the node to start + offset, carrying displacements made by others.
void moveStacked(Object* target, StackedPosition& position, CGPoint offset) {
    CCNode* node = nodeOf(target);
    // A target that is not a node is left alone, and the stacked state is not advanced.
    if (node) node->setPosition(position.next(node->position(), offset));
}

void beginStacked(Object* target, StackedPosition& position) {
    // For a target that is not a node, begin is not called and the previous stacked state stays.
    if (CCNode* node = nodeOf(target)) position.begin(node->position());
}

// The cubic Bezier from 0 through c1 and c2 to e; the squares in single
// precision, the cubes by a float power, the rest in double.
double bezierAt(float c1, float c2, float e, ccTime t) {
    const float tf = static_cast<float>(t);
    const float oneMinusT = static_cast<float>(1 - t);
    const float oneMinusTSquared = oneMinusT * oneMinusT;
    const float threeTSquared = 3 * tf * tf;
    // The (1-t)^3 term is multiplied by 0 because the curve starts at the origin of the offset
    // space. Example: c1 = c2 = 0, e = 10, t = 0.5 gives 0 + 0 + 0.125 * 10 = 1.25.
    return std::pow(oneMinusT, 3.0f) * 0.0 + 3 * t * oneMinusTSquared * c1 + threeTSquared * (1 - t) * c2 +
           std::pow(tf, 3.0f) * e;
}

}  // namespace

CGPoint StackedPosition::next(CGPoint current, CGPoint offset) {
    // Shifts start by how far others moved the node since the last step. Example: start (0,0),
    // previous (5,0), node now at (7,0) gives start (2,0); with offset (6,0) the result is (8,0).
    start.x += current.x - previous.x;
    start.y += current.y - previous.y;
    // The result is stored so the next call can measure outside displacement against it.
    previous = {start.x + offset.x, start.y + offset.y};
    return previous;
}

CCMoveBy* CCMoveBy::actionWithDuration(ccTime duration, CGPoint deltaPosition) {
    return createAutoreleased<CCMoveBy>(
        [&](CCMoveBy* action) { return action->initWithDuration(duration, deltaPosition); });
}

bool CCMoveBy::initWithDuration(ccTime duration, CGPoint deltaPosition) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    positionDelta_ = deltaPosition;
    return true;
}

CCMoveBy* CCMoveBy::copy() const {
    Ref<CCMoveBy> made =
        newObject<CCMoveBy>([&](CCMoveBy* copy) { return copy->initWithDuration(duration_, positionDelta_); });
    return made.detach();
}

void CCMoveBy::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    beginStacked(target, position_);
}

void CCMoveBy::update(ccTime t) {
    // The offset grows linearly with t: a delta of (100,40) at t = 0.5 gives (50,20).
    moveStacked(target_, position_, {positionDelta_.x * t, positionDelta_.y * t});
}

CCMoveBy* CCMoveBy::reverse() const { return actionWithDuration(duration_, {-positionDelta_.x, -positionDelta_.y}); }

CCMoveTo* CCMoveTo::actionWithDuration(ccTime duration, CGPoint position) {
    return createAutoreleased<CCMoveTo>([&](CCMoveTo* action) { return action->initWithDuration(duration, position); });
}

bool CCMoveTo::initWithDuration(ccTime duration, CGPoint position) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    endPosition_ = position;
    // Stays zero until startWithTarget computes it from the node's position.
    positionDelta_ = {};
    return true;
}

CCMoveTo* CCMoveTo::copy() const {
    Ref<CCMoveTo> made =
        newObject<CCMoveTo>([&](CCMoveTo* copy) { return copy->initWithDuration(duration_, endPosition_); });
    return made.detach();
}

void CCMoveTo::startWithTarget(Object* target) {
    CCMoveBy::startWithTarget(target);
    // Example: end (100,50) with the node at (40,10) gives a delta of (60,40). The base start runs
    // first, so the stacked start is recorded before this.
    if (CCNode* node = nodeOf(target)) positionDelta_ = pointMinus(endPosition_, node->position());
}

CCJumpBy* CCJumpBy::actionWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps) {
    return createAutoreleased<CCJumpBy>(
        [&](CCJumpBy* action) { return action->initWithDuration(duration, position, height, jumps); });
}

bool CCJumpBy::initWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    // configured_ keeps the given point so that each start, and each copy, begins from it even
    // after delta_ has been replaced.
    configured_ = delta_ = position;
    height_ = height;
    jumps_ = jumps;
    return true;
}

CCJumpBy* CCJumpBy::copy() const {
    Ref<CCJumpBy> made = newObject<CCJumpBy>(
        [&](CCJumpBy* copy) { return copy->initWithDuration(duration_, configured_, height_, jumps_); });
    return made.detach();
}

void CCJumpBy::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // Resets delta_ because CCJumpTo overwrites it with a relative value on every start.
    delta_ = configured_;
    beginStacked(target, position_);
}

void CCJumpBy::update(ccTime t) {
    // frac is the fractional part of jumps*t, computed in float. The arc 4*frac*(1-frac) peaks at
    // 1 when frac = 0.5. Example: 2 jumps at t = 0.25 gives the full height plus delta.y * 0.25;
    // at t = 0.5, frac = 0 and only the linear part remains.
    const double frac = std::fmod(static_cast<float>(static_cast<double>(jumps_) * t), 1.0f);
    const double y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    moveStacked(target_, position_, {delta_.x * t, y});
}

CCJumpBy* CCJumpBy::reverse() const {
    return actionWithDuration(duration_, {-delta_.x, -delta_.y}, height_, jumps_);
}

CCJumpTo* CCJumpTo::actionWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps) {
    return createAutoreleased<CCJumpTo>(
        [&](CCJumpTo* action) { return action->initWithDuration(duration, position, height, jumps); });
}

CCJumpTo* CCJumpTo::copy() const {
    Ref<CCJumpTo> made = newObject<CCJumpTo>(
        [&](CCJumpTo* copy) { return copy->initWithDuration(duration_, configured_, height_, jumps_); });
    return made.detach();
}

void CCJumpTo::startWithTarget(Object* target) {
    CCJumpBy::startWithTarget(target);
    // Reads position_.start, so it has to follow the base call, which runs beginStacked.
    delta_ = pointMinus(configured_, position_.start);
}

CCBezierBy* CCBezierBy::actionWithDuration(ccTime duration, const ccBezierConfig& config) {
    return createAutoreleased<CCBezierBy>([&](CCBezierBy* action) { return action->initWithDuration(duration, config); });
}

bool CCBezierBy::initWithDuration(ccTime duration, const ccBezierConfig& config) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    config_ = config;
    return true;
}

CCBezierBy* CCBezierBy::copy() const {
    return newObject<CCBezierBy>([&](CCBezierBy* copy) { return copy->initWithDuration(duration_, config_); }).detach();
}

void CCBezierBy::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    beginStacked(target, position_);
}

void CCBezierBy::update(ccTime t) {
    const CGPoint& c1 = config_.controlPoint_1;
    const CGPoint& c2 = config_.controlPoint_2;
    const CGPoint& e = config_.endPosition;
    // Each coordinate is narrowed to float before the curve is evaluated.
    const double x = bezierAt(static_cast<float>(c1.x), static_cast<float>(c2.x), static_cast<float>(e.x), t);
    const double y = bezierAt(static_cast<float>(c1.y), static_cast<float>(c2.y), static_cast<float>(e.y), t);
    moveStacked(target_, position_, {x, y});
}

CCBezierBy* CCBezierBy::reverse() const {
    const CGPoint& e = config_.endPosition;
    ccBezierConfig reversed;
    reversed.endPosition = {-e.x, -e.y};
    // Control points are taken relative to the end and swapped, which runs the same path
    // backwards. Example: e (100,0), c1 (20,50), c2 (80,50) give end (-100,0), c1 (-20,50), c2
    // (-80,50).
    reversed.controlPoint_1 = pointMinus(config_.controlPoint_2, e);
    reversed.controlPoint_2 = pointMinus(config_.controlPoint_1, e);
    return actionWithDuration(duration_, reversed);
}

CCBezierTo* CCBezierTo::actionWithDuration(ccTime duration, const ccBezierConfig& config) {
    return createAutoreleased<CCBezierTo>([&](CCBezierTo* action) { return action->initWithDuration(duration, config); });
}

bool CCBezierTo::initWithDuration(ccTime duration, const ccBezierConfig& config) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    // toConfig_ holds the absolute points; config_ is filled from it at each start.
    toConfig_ = config;
    return true;
}

CCBezierTo* CCBezierTo::copy() const {
    Ref<CCBezierTo> made =
        newObject<CCBezierTo>([&](CCBezierTo* copy) { return copy->initWithDuration(duration_, toConfig_); });
    return made.detach();
}

void CCBezierTo::startWithTarget(Object* target) {
    CCBezierBy::startWithTarget(target);
    const CGPoint start = position_.start;
    // Turns the absolute points into offsets from the start, so the inherited update can be used.
    // Example: start (10,10) with end (110,10) gives (100,0).
    config_.endPosition = pointMinus(toConfig_.endPosition, start);
    config_.controlPoint_1 = pointMinus(toConfig_.controlPoint_1, start);
    config_.controlPoint_2 = pointMinus(toConfig_.controlPoint_2, start);
}
