/*
 * Implements the instant actions. init zeroes the duration, and step ignores its delta and calls
 * update(1.0). Each subclass's update changes the target only when nodeOf yields a node; for any
 * other target it does nothing. CCShow and CCHide return fresh instances of each other as
 * reverses. CCPlace stores its point through initWithPosition, which copy also uses.
 */
#include "engine/actions/CCActionInstant.h"

#include "engine/actions/ActionCalls.h"

bool CCActionInstant::init() {
    if (!CCFiniteTimeAction::init()) return false;
    duration_ = 0;
    return true;
}

void CCActionInstant::step(ccTime) { update(1.0); }

void CCActionInstant::update(ccTime) {}

void CCShow::update(ccTime) {
    if (CCNode* node = nodeOf(target_)) node->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() const { return CCHide::action(); }

void CCHide::update(ccTime) {
    if (CCNode* node = nodeOf(target_)) node->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() const { return CCShow::action(); }

void CCToggleVisibility::update(ccTime) {
    // Reads the current visibility at run time, so running it twice puts the node back as it was.
    if (CCNode* node = nodeOf(target_)) node->setVisible(!node->visible());
}

CCPlace* CCPlace::actionWithPosition(CGPoint position) {
    return createAutoreleased<CCPlace>([&](CCPlace* action) { return action->initWithPosition(position); });
}

bool CCPlace::initWithPosition(CGPoint position) {
    if (!CCActionInstant::init()) return false;
    position_ = position;
    return true;
}

CCPlace* CCPlace::copy() const {
    return newObject<CCPlace>([&](CCPlace* copy) { return copy->initWithPosition(position_); }).detach();
}

void CCPlace::update(ccTime) {
    if (CCNode* node = nodeOf(target_)) node->setPosition(position_);
}
