/*
 * Builds and copies frame animations. A CCAnimationFrame holds its sprite frame, its delay units
 * and shared user info. A CCAnimation keeps a list of frame references plus a running total of
 * delay units that init and addSpriteFrame keep in step, which is what duration() multiplies by
 * seconds per unit. The static constructors return autoreleased objects, while copy() builds with
 * newObject and detaches the reference so the caller owns the result.
 */
#include "engine/render/CCAnimation.h"

#include <cstdio>

#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PlistValue.h"

// Animation frames.

CCAnimationFrame::CCAnimationFrame() = default;

CCAnimationFrame::~CCAnimationFrame() = default;

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, UserInfo userInfo) {
    if (!Object::init()) return false;
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(std::move(userInfo));
    return true;
}

std::string CCAnimationFrame::description() const {
    char fields[96];
    std::snprintf(fields, sizeof fields, "SpriteFrame = %p, delayUnits = %0.2f ",
                  static_cast<const void*>(spriteFrame_.get()), static_cast<double>(delayUnits_));
    return describeObject(this, fields);
}

CCAnimationFrame* CCAnimationFrame::copy() const {
    // adopt takes over the reference that copy() hands back, so this local Ref gives it up when
    // the method returns.
    auto spriteFrame = Ref<CCSpriteFrame>::adopt(spriteFrame_ ? spriteFrame_->copy() : nullptr);
    // The dictionary is copied into a new shared object rather than sharing the original's
    // pointer.
    UserInfo userInfo = userInfo_ ? std::make_shared<const PlistDictionary>(*userInfo_) : nullptr;
    Ref<CCAnimationFrame> made = newObject<CCAnimationFrame>(
        [&](CCAnimationFrame* copy) { return copy->initWithSpriteFrame(spriteFrame.get(), delayUnits_, userInfo); });
    // detach passes newObject's reference to the caller, so the copy is not released here.
    return made.detach();
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame) { spriteFrame_ = spriteFrame; }

// Animations.

CCAnimation* CCAnimation::animation() { return createAutoreleased<CCAnimation>(); }

CCAnimation* CCAnimation::animationWithSpriteFrames(const CCSpriteFrameList& frames) {
    return createAutoreleased<CCAnimation>([&](CCAnimation* made) { return made->initWithSpriteFrames(frames); });
}

CCAnimation* CCAnimation::animationWithSpriteFrames(const CCSpriteFrameList& frames, float delay) {
    return createAutoreleased<CCAnimation>(
        [&](CCAnimation* made) { return made->initWithSpriteFrames(frames, delay); });
}

CCAnimation* CCAnimation::animationWithAnimationFrames(const CCAnimationFrameList& frames, float delayPerUnit,
                                                       uint64_t loops) {
    return createAutoreleased<CCAnimation>(
        [&](CCAnimation* made) { return made->initWithAnimationFrames(frames, delayPerUnit, loops); });
}

CCAnimation::CCAnimation() = default;

CCAnimation::~CCAnimation() = default;

// Goes through the sprite-frame path with an empty list, so a bare animation gets one loop and a
// delay of 0.
bool CCAnimation::init() { return initWithSpriteFrames({}, 0); }

bool CCAnimation::initWithSpriteFrames(const CCSpriteFrameList& frames) { return initWithSpriteFrames(frames, 0); }

bool CCAnimation::initWithSpriteFrames(const CCSpriteFrameList& frames, float delay) {
    if (!Object::init()) return false;
    // Sprite-frame animations always start with one loop; other counts come only from
    // initWithAnimationFrames or setLoops.
    loops_ = 1;
    delayPerUnit_ = delay;
    totalDelayUnits_ = 0;
    // Clearing the list and zeroing the total first keeps totalDelayUnits_ equal to the frame
    // count, since addSpriteFrame adds 1 per frame; e.g. three frames with delay 0.1 give a total
    // of 3 and a duration of 0.3 s.
    frames_.clear();
    frames_.reserve(frames.size());
    for (const Ref<CCSpriteFrame>& frame : frames) addSpriteFrame(frame.get());
    return true;
}

bool CCAnimation::initWithAnimationFrames(const CCAnimationFrameList& frames, float delayPerUnit, uint64_t loops) {
    if (!Object::init()) return false;
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    // Copying the vector of Refs shares the frame objects. The total is then summed from each
    // frame, e.g. units 1, 2 and 0.5 give 3.5.
    frames_ = frames;
    totalDelayUnits_ = 0;
    for (const Ref<CCAnimationFrame>& frame : frames_) totalDelayUnits_ += frame->delayUnits();
    return true;
}

std::string CCAnimation::description() const {
    char fields[160];
    std::snprintf(fields, sizeof fields, "frames=%lu, totalDelayUnits=%f, delayPerUnit=%f, loops=%lu",
                  static_cast<unsigned long>(frames_.size()), static_cast<double>(totalDelayUnits_),
                  static_cast<double>(delayPerUnit_), static_cast<unsigned long>(loops_));
    return describeObject(this, fields);
}

float CCAnimation::duration() const { return totalDelayUnits_ * delayPerUnit_; }

CCAnimation* CCAnimation::copy() const {
    Ref<CCAnimation> copy = newObject<CCAnimation>(
        [&](CCAnimation* made) { return made->initWithAnimationFrames(frames_, delayPerUnit_, loops_); });
    // restoreOriginalFrame_ is not an init argument, so it is set afterwards; without this line
    // the copy would keep the default of false.
    copy->setRestoreOriginalFrame(restoreOriginalFrame_);
    return copy.detach();
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame) {
    // Each appended frame lasts one unit and has no user info. The total grows by the same 1, so
    // duration stays the total times the seconds per unit.
    frames_.push_back(newObject<CCAnimationFrame>(
        [&](CCAnimationFrame* made) { return made->initWithSpriteFrame(frame, 1, nullptr); }));
    totalDelayUnits_ += 1;
}

void CCAnimation::addSpriteFrameWithFilename(const std::string& filename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture) {
        systemLog("CCAnimation: the image %s could not be loaded; no frame added", filename.c_str());
        return;
    }
    // The frame covers the whole texture from the origin, sized by the texture's content size in
    // points.
    CGRect rect{CGPointZero, texture->contentSize()};
    addSpriteFrame(CCSpriteFrame::frameWithTexture(texture, rect));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* texture, CGRect rect) {
    addSpriteFrame(CCSpriteFrame::frameWithTexture(texture, rect));
}
