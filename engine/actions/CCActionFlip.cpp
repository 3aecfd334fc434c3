/*
 * Implements the instant flip actions, which set a sprite's horizontal or vertical flip flag to
 * the stored value when they run.
 */
#include "engine/actions/CCActionFlip.h"

#include "engine/render/CCSprite.h"

CCFlipX* CCFlipX::actionWithFlipX(bool flip) {
    return createAutoreleased<CCFlipX>([&](CCFlipX* action) { return action->initWithFlipX(flip); });
}

bool CCFlipX::initWithFlipX(bool flip) {
    if (!CCActionInstant::init()) return false;
    flipX_ = flip;
    return true;
}

CCFlipX* CCFlipX::copy() const {
    return newObject<CCFlipX>([&](CCFlipX* copy) { return copy->initWithFlipX(flipX_); }).detach();
}

// The time is ignored, and targets that are not CCSprite are left untouched. The same holds for
// CCFlipY.
void CCFlipX::update(ccTime) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(target_)) sprite->setFlipX(flipX_);
}

CCFlipY* CCFlipY::actionWithFlipY(bool flip) {
    return createAutoreleased<CCFlipY>([&](CCFlipY* action) { return action->initWithFlipY(flip); });
}

bool CCFlipY::initWithFlipY(bool flip) {
    if (!CCActionInstant::init()) return false;
    flipY_ = flip;
    return true;
}

CCFlipY* CCFlipY::copy() const {
    return newObject<CCFlipY>([&](CCFlipY* copy) { return copy->initWithFlipY(flipY_); }).detach();
}

void CCFlipY::update(ccTime) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(target_)) sprite->setFlipY(flipY_);
}
