/*
 * Rotation actions drive a node's X and Y rotation separately: the factory and init store the
 * configured angles, startWithTarget reads the node's current rotation, and each update writes
 * both axes from that start and a per-axis difference at progress t. The single-angle overloads
 * pass the same angle to both axes. Copies and reverses carry only the configuration, so their
 * start values are read again from the node when they start.
 */
#include "engine/actions/CCActionRotate.h"

#include "engine/actions/ActionCalls.h"
#include "engine/actions/ActionMath.h"

CCRotateTo* CCRotateTo::actionWithDuration(ccTime duration, float angle) {
    return actionWithDuration(duration, angle, angle);
}

CCRotateTo* CCRotateTo::actionWithDuration(ccTime duration, float angleX, float angleY) {
    return createAutoreleased<CCRotateTo>(
        [&](CCRotateTo* action) { return action->initWithDuration(duration, angleX, angleY); });
}

bool CCRotateTo::initWithDuration(ccTime duration, float angle) { return initWithDuration(duration, angle, angle); }

bool CCRotateTo::initWithDuration(ccTime duration, float angleX, float angleY) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    dstAngleX_ = angleX;
    dstAngleY_ = angleY;
    return true;
}

CCRotateTo* CCRotateTo::copy() const {
    Ref<CCRotateTo> made = newObject<CCRotateTo>(
        [&](CCRotateTo* copy) { return copy->initWithDuration(duration_, dstAngleX_, dstAngleY_); });
    return made.detach();
}

void CCRotateTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // Without a node the start and difference fields keep their earlier values (zero on a fresh
    // action), and update does nothing for such a target.
    CCNode* node = nodeOf(target);
    if (!node) return;
    startAngleX_ = wrappedAngle(node->rotationX(), 360);
    // Each axis is wrapped and measured on its own, so X and Y can turn in opposite directions
    // within one action.
    diffAngleX_ = shortTurn(dstAngleX_, startAngleX_);
    startAngleY_ = wrappedAngle(node->rotationY(), 360);
    diffAngleY_ = shortTurn(dstAngleY_, startAngleY_);
}

void CCRotateTo::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    if (!node) return;
    node->setRotationX(floatAt(startAngleX_, diffAngleX_, t));
    node->setRotationY(floatAt(startAngleY_, diffAngleY_, t));
}

CCRotateBy* CCRotateBy::actionWithDuration(ccTime duration, float angle) {
    return actionWithDuration(duration, angle, angle);
}

CCRotateBy* CCRotateBy::actionWithDuration(ccTime duration, float angleX, float angleY) {
    return createAutoreleased<CCRotateBy>(
        [&](CCRotateBy* action) { return action->initWithDuration(duration, angleX, angleY); });
}

bool CCRotateBy::initWithDuration(ccTime duration, float angle) { return initWithDuration(duration, angle, angle); }

bool CCRotateBy::initWithDuration(ccTime duration, float angleX, float angleY) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    angleX_ = angleX;
    angleY_ = angleY;
    return true;
}

CCRotateBy* CCRotateBy::copy() const {
    Ref<CCRotateBy> made =
        newObject<CCRotateBy>([&](CCRotateBy* copy) { return copy->initWithDuration(duration_, angleX_, angleY_); });
    return made.detach();
}

void CCRotateBy::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    if (CCNode* node = nodeOf(target)) {
        // Unlike CCRotateTo the start is taken as it stands, not wrapped, so turns already beyond
        // 360 are kept and added to.
        startAngleX_ = node->rotationX();
        startAngleY_ = node->rotationY();
    }
}

void CCRotateBy::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    if (!node) return;
    node->setRotationX(floatAt(startAngleX_, angleX_, t));
    node->setRotationY(floatAt(startAngleY_, angleY_, t));
}

// The reverse turns by the negated angles over the same duration from wherever the node is when it
// starts, not back to this action's start angle.
CCRotateBy* CCRotateBy::reverse() const { return actionWithDuration(duration_, -angleX_, -angleY_); }
