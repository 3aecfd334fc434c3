/*
 * Implements the blink, fade and tint interval actions. Each class's static factory returns an
 * autoreleased object, while copy() builds a fresh, unstarted object with the same parameters and
 * returns it detached from its Ref. startWithTarget records the starting visibility, opacity or
 * colour, and update(t) interpolates from that value. So update gives the intended result only
 * after a start. Opacity and colour go through the target's CCRGBAProtocol, and a target without
 * it is left unchanged.
 */
#include "engine/actions/CCActionFade.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"

namespace {

// The value truncated toward zero, passed on as its low 8 bits.
uint8_t lowByte(double value) { return static_cast<uint8_t>(static_cast<int64_t>(value)); }

// Does nothing when the target has no CCRGBAProtocol. The value passes through lowByte, so an
// eased t of 1.2 in a fade-in gives 306, which becomes 50; a value of -10 becomes 246.
void setOpacityOf(Object* target, double value) {
    if (CCRGBAProtocol* rgba = rgbaOf(target)) rgba->setOpacity(lowByte(value));
}

}  // namespace

CCBlink* CCBlink::actionWithDuration(ccTime duration, uint64_t blinks) {
    return createAutoreleased<CCBlink>([&](CCBlink* action) { return action->initWithDuration(duration, blinks); });
}

// Returns false if the base init fails, and times_ is then left unset.
bool CCBlink::initWithDuration(ccTime duration, uint64_t blinks) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    times_ = blinks;
    return true;
}

CCBlink* CCBlink::copy() const {
    return newObject<CCBlink>([&](CCBlink* copy) { return copy->initWithDuration(duration_, times_); }).detach();
}

// The visibility is captured only when the target is a node; stop() writes it back.
void CCBlink::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    if (CCNode* node = nodeOf(target)) originalState_ = node->visible();
}

void CCBlink::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    // Once the action is done, update no longer touches visibility, so the final state comes from
    // stop().
    if (!node || isDone()) return;
    // Each blink takes 1/times_ of the progress. With times_ = 4 the slice is 0.25: at t = 0.3 the
    // remainder is 0.05, which is not above 0.125, so the node is hidden; at t = 0.4 the remainder
    // is 0.15 and the node is shown. With times_ = 0 the slice is infinite, fmod returns t, and
    // the node stays hidden.
    const float slice = 1.0f / static_cast<float>(times_);
    const float m = std::fmod(static_cast<float>(t), slice);
    node->setVisible(m > slice * 0.5);
}

// Visibility is restored before the base stop, while target_ is still reachable.
void CCBlink::stop() {
    if (CCNode* node = nodeOf(target_)) node->setVisible(originalState_);
    CCActionInterval::stop();
}

// A new blink with the same duration and count, autoreleased like any factory result.
CCBlink* CCBlink::reverse() const { return actionWithDuration(duration_, times_); }

CCFadeIn* CCFadeIn::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCFadeIn>([&](CCFadeIn* action) { return action->initWithDuration(duration); });
}

CCFadeIn* CCFadeIn::copy() const {
    return newObject<CCFadeIn>([&](CCFadeIn* copy) { return copy->initWithDuration(duration_); }).detach();
}

// Ignores the node's current opacity: t = 0.5 gives 127.5, which truncates to 127.
void CCFadeIn::update(ccTime t) { setOpacityOf(target_, 255 * t); }

// The reverse is a fade-out of the same duration, so it also starts from 255, not from where this
// action ended.
CCActionInterval* CCFadeIn::reverse() const { return CCFadeOut::actionWithDuration(duration_); }

CCFadeOut* CCFadeOut::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCFadeOut>([&](CCFadeOut* action) { return action->initWithDuration(duration); });
}

CCFadeOut* CCFadeOut::copy() const {
    return newObject<CCFadeOut>([&](CCFadeOut* copy) { return copy->initWithDuration(duration_); }).detach();
}

// t = 0.25 gives 191.25, written as 191; t = 1 gives 0.
void CCFadeOut::update(ccTime t) { setOpacityOf(target_, 255 * (1 - t)); }

CCActionInterval* CCFadeOut::reverse() const { return CCFadeIn::actionWithDuration(duration_); }

CCFadeTo* CCFadeTo::actionWithDuration(ccTime duration, uint8_t opacity) {
    return createAutoreleased<CCFadeTo>([&](CCFadeTo* action) { return action->initWithDuration(duration, opacity); });
}

bool CCFadeTo::initWithDuration(ccTime duration, uint8_t opacity) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    toOpacity_ = opacity;
    return true;
}

CCFadeTo* CCFadeTo::copy() const {
    return newObject<CCFadeTo>([&](CCFadeTo* copy) { return copy->initWithDuration(duration_, toOpacity_); }).detach();
}

// fromOpacity_ is read at each start, so a reused action fades from the node's opacity at that
// moment. Without the protocol, it keeps its previous value, which is 0 at first.
void CCFadeTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = rgbaOf(target)) fromOpacity_ = rgba->opacity();
}

void CCFadeTo::update(ccTime t) {
    // The difference is taken in int so a lower target does not wrap as uint8: from 200 to 50 at t
    // = 0.5 gives 200 + (-150 × 0.5) = 125.
    setOpacityOf(target_, fromOpacity_ + (static_cast<int>(toOpacity_) - static_cast<int>(fromOpacity_)) * t);
}

CCTintTo* CCTintTo::actionWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<CCTintTo>(
        [&](CCTintTo* action) { return action->initWithDuration(duration, red, green, blue); });
}

bool CCTintTo::initWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    to_ = {red, green, blue};
    return true;
}

CCTintTo* CCTintTo::copy() const {
    Ref<CCTintTo> made =
        newObject<CCTintTo>([&](CCTintTo* copy) { return copy->initWithDuration(duration_, to_.r, to_.g, to_.b); });
    return made.detach();
}

void CCTintTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // from_ is captured at start; targets without the protocol keep the previous from_, which is
    // black at first.
    if (CCRGBAProtocol* rgba = rgbaOf(target)) from_ = rgba->color();
}

void CCTintTo::update(ccTime t) {
    CCRGBAProtocol* rgba = rgbaOf(target_);
    if (!rgba) return;
    // from is promoted to int before the subtraction. Going from 10 to 250 at t = 0.5 gives 10 +
    // 240 × 0.5 = 130 for that channel.
    auto channel = [t](uint8_t from, uint8_t to) { return lowByte(from + (static_cast<int>(to) - from) * t); };
    rgba->setColor({channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)});
}

CCTintBy* CCTintBy::actionWithDuration(ccTime duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createAutoreleased<CCTintBy>(
        [&](CCTintBy* action) { return action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

// The deltas are signed so that a tint can lower a channel.
bool CCTintBy::initWithDuration(ccTime duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return true;
}

CCTintBy* CCTintBy::copy() const {
    Ref<CCTintBy> made = newObject<CCTintBy>(
        [&](CCTintBy* copy) { return copy->initWithDuration(duration_, deltaR_, deltaG_, deltaB_); });
    return made.detach();
}

// The start colour is stored per channel as int16_t so that adding a signed delta cannot wrap
// before lowByte.
void CCTintBy::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = rgbaOf(target)) {
        const ccColor3B color = rgba->color();
        fromR_ = color.r;
        fromG_ = color.g;
        fromB_ = color.b;
    }
}

void CCTintBy::update(ccTime t) {
    CCRGBAProtocol* rgba = rgbaOf(target_);
    if (!rgba) return;
    // There is no clamp: red 200 with deltaR_ 100 at t = 1 gives 300, whose low byte is 44.
    rgba->setColor({lowByte(fromR_ + deltaR_ * t), lowByte(fromG_ + deltaG_ * t), lowByte(fromB_ + deltaB_ * t)});
}

// Negates each delta. The reverse reads its own start colour when it starts, so it undoes this
// tint only when it starts where this one ended.
CCTintBy* CCTintBy::reverse() const {
    return actionWithDuration(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                              static_cast<int16_t>(-deltaB_));
}
