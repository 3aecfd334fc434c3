/*
 * Scale and skew actions share one pattern: init stores the configured values, startWithTarget
 * reads the node's current values and computes a delta per axis, and update writes each axis from
 * its start and delta at progress t. The By variants run their To parent's startWithTarget first
 * and then replace the deltas, so that call must come before their own arithmetic. Copies are
 * built from the configuration alone.
 */
#include "engine/actions/CCActionScale.h"

#include "engine/actions/ActionCalls.h"
#include "engine/actions/ActionMath.h"

CCScaleTo* CCScaleTo::actionWithDuration(ccTime duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

CCScaleTo* CCScaleTo::actionWithDuration(ccTime duration, float scaleX, float scaleY) {
    return createAutoreleased<CCScaleTo>(
        [&](CCScaleTo* action) { return action->initWithDuration(duration, scaleX, scaleY); });
}

bool CCScaleTo::initWithDuration(ccTime duration, float scale) { return initWithDuration(duration, scale, scale); }

bool CCScaleTo::initWithDuration(ccTime duration, float scaleX, float scaleY) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

CCScaleTo* CCScaleTo::copy() const {
    Ref<CCScaleTo> made = newObject<CCScaleTo>(
        [&](CCScaleTo* copy) { return copy->initWithDuration(duration_, endScaleX_, endScaleY_); });
    return made.detach();
}

void CCScaleTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    CCNode* node = nodeOf(target);
    // Without a node the start and delta fields keep their earlier values.
    if (!node) return;
    startScaleX_ = node->scaleX();
    startScaleY_ = node->scaleY();
    // The delta is the absolute difference: scaling from 0.5 to 2 gives a delta of 1.5.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

void CCScaleTo::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    if (!node) return;
    node->setScaleX(floatAt(startScaleX_, deltaX_, t));
    node->setScaleY(floatAt(startScaleY_, deltaY_, t));
}

CCScaleBy* CCScaleBy::actionWithDuration(ccTime duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

CCScaleBy* CCScaleBy::actionWithDuration(ccTime duration, float scaleX, float scaleY) {
    return createAutoreleased<CCScaleBy>(
        [&](CCScaleBy* action) { return action->initWithDuration(duration, scaleX, scaleY); });
}

CCScaleBy* CCScaleBy::copy() const {
    Ref<CCScaleBy> made = newObject<CCScaleBy>(
        [&](CCScaleBy* copy) { return copy->initWithDuration(duration_, endScaleX_, endScaleY_); });
    return made.detach();
}

void CCScaleBy::startWithTarget(Object* target) {
    CCScaleTo::startWithTarget(target);
    // Here the end fields hold factors, so the parent's end − start is replaced by start·factor −
    // start; a node at scale 2 with factor 3 gets a delta of 2·3 − 2 = 4, heading for 6.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

// The reverse divides by the factors, so a factor of 2 reverses with 0.5; run after the forward
// action, 2s·0.5 returns to s.
CCScaleBy* CCScaleBy::reverse() const { return actionWithDuration(duration_, 1 / endScaleX_, 1 / endScaleY_); }

CCSkewTo* CCSkewTo::actionWithDuration(ccTime duration, float skewX, float skewY) {
    return createAutoreleased<CCSkewTo>(
        [&](CCSkewTo* action) { return action->initWithDuration(duration, skewX, skewY); });
}

bool CCSkewTo::initWithDuration(ccTime duration, float skewX, float skewY) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    endSkewX_ = skewX;
    endSkewY_ = skewY;
    return true;
}

CCSkewTo* CCSkewTo::copy() const {
    Ref<CCSkewTo> made =
        newObject<CCSkewTo>([&](CCSkewTo* copy) { return copy->initWithDuration(duration_, endSkewX_, endSkewY_); });
    return made.detach();
}

void CCSkewTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    CCNode* node = nodeOf(target);
    if (!node) return;
    startSkewX_ = wrappedAngle(node->skewX(), 180);
    startSkewY_ = wrappedAngle(node->skewY(), 360);
    deltaX_ = shortTurn(endSkewX_, startSkewX_);
    deltaY_ = shortTurn(endSkewY_, startSkewY_);
}

void CCSkewTo::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    if (!node) return;
    node->setSkewX(floatAt(startSkewX_, deltaX_, t));
    node->setSkewY(floatAt(startSkewY_, deltaY_, t));
}

CCSkewBy* CCSkewBy::actionWithDuration(ccTime duration, float deltaSkewX, float deltaSkewY) {
    return createAutoreleased<CCSkewBy>(
        [&](CCSkewBy* action) { return action->initWithDuration(duration, deltaSkewX, deltaSkewY); });
}

bool CCSkewBy::initWithDuration(ccTime duration, float deltaSkewX, float deltaSkewY) {
    // The parent init fills the end fields with the relative amounts; they are placeholders until
    // startWithTarget turns them into absolute targets.
    if (!CCSkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY)) return false;
    skewX_ = deltaSkewX;
    skewY_ = deltaSkewY;
    return true;
}

// Carries the configured amounts, which start overwrites in the end fields.
CCSkewBy* CCSkewBy::copy() const {
    Ref<CCSkewBy> made =
        newObject<CCSkewBy>([&](CCSkewBy* copy) { return copy->initWithDuration(duration_, skewX_, skewY_); });
    return made.detach();
}

void CCSkewBy::startWithTarget(Object* target) {
    // The parent computes deltas towards the end fields, which after an earlier run hold that
    // run's absolute targets; the lines below replace those deltas with the configured amounts. A
    // start skew of 10 with an amount of 30 gives a delta of 30 and an end of 40.
    CCSkewTo::startWithTarget(target);
    deltaX_ = skewX_;
    deltaY_ = skewY_;
    endSkewX_ = startSkewX_ + deltaX_;
    endSkewY_ = startSkewY_ + deltaY_;
}

// The reverse skews by the negated amounts over the same duration, from wherever the node is when
// it starts.
CCSkewBy* CCSkewBy::reverse() const { return actionWithDuration(duration_, -skewX_, -skewY_); }
