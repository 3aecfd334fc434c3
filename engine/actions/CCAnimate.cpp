/*
 * Plays a CCAnimation's frames on a sprite target. initWithAnimation works out, for each frame,
 * the share of one loop at which that frame begins and stores it in splitTimes_. update turns
 * overall progress into a loop count and a position within the loop. It then shows, from
 * nextFrame_ onward, every frame whose start has been reached, and posts a notification for each
 * shown frame that has user info. startWithTarget keeps the sprite's current frame when the
 * restore flag is set, and stop puts that frame back.
 */
#include "engine/actions/CCAnimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/CCAnimation.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

// This static cast relies on startWithTarget having checked that the target is a sprite.
CCSprite* spriteOf(Object* target) { return static_cast<CCSprite*>(target); }

}  // namespace

CCAnimate* CCAnimate::actionWithAnimation(CCAnimation* animation) {
    return createAutoreleased<CCAnimate>([&](CCAnimate* action) { return action->initWithAnimation(animation); });
}

CCAnimate::CCAnimate() = default;

CCAnimate::~CCAnimate() = default;

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
    engineAssert(animation != nullptr, "Animate: argument Animation must be non-nil");
    const float singleDuration = animation->duration();
    // The whole action covers every loop; for example, a 2-second animation with 3 loops lasts 6
    // seconds.
    if (!CCActionInterval::initWithDuration(singleDuration * static_cast<float>(animation->loops()))) return false;
    nextFrame_ = 0;
    setAnimation(animation);
    origFrame_ = nullptr;
    executedLoops_ = 0;

    const float totalUnits = animation->totalDelayUnits();
    const float unitDuration = totalUnits > 0 ? singleDuration / totalUnits : 0;
    splitTimes_.clear();
    splitTimes_.reserve(animation->frames().size());
    float accumulatedUnits = 0;
    for (const Ref<CCAnimationFrame>& frame : animation->frames()) {
        float split;
        if (totalUnits > 0 && singleDuration > 0) {
            // This equals the delay units before the frame divided by the total. For example,
            // frames of 1, 2 and 1 units give split times 0, 0.25 and 0.75.
            split = unitDuration * accumulatedUnits / singleDuration;
        } else if (totalUnits > 0) {
            // A loop that lasts no time: the same shares, without dividing by it.
            split = accumulatedUnits / totalUnits;
        } else {
            // Without delay units there is no time for any frame but the first.
            split = splitTimes_.empty() ? 0 : std::numeric_limits<float>::infinity();
        }
        splitTimes_.push_back(split);
        accumulatedUnits += frame->delayUnits();
    }
    return true;
}

CCAnimate* CCAnimate::copy() const {
    // The copy gets its own animation, so the original and the copy never share frame lists.
    auto animation = Ref<CCAnimation>::adopt(animation_->copy());
    return newObject<CCAnimate>([&](CCAnimate* made) { return made->initWithAnimation(animation.get()); }).detach();
}

void CCAnimate::setAnimation(CCAnimation* animation) { animation_ = animation; }

void CCAnimate::startWithTarget(Object* target) {
    engineAssert(dynamic_cast<CCSprite*>(target) != nullptr, "Animate: the target must be a sprite");
    CCActionInterval::startWithTarget(target);
    origFrame_ = nullptr;
    // The frame is held by a Ref, so it stays alive until stop can restore it.
    if (animation_->restoreOriginalFrame()) origFrame_ = spriteOf(target)->displayFrame();
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void CCAnimate::stop() {
    // A frame is restored only when one was recorded at start and a target is still set.
    if (animation_->restoreOriginalFrame() && target_ && origFrame_) spriteOf(target_)->setDisplayFrame(origFrame_);
    CCActionInterval::stop();
}

void CCAnimate::update(ccTime t) {
    // At t ≥ 1 the time is not wrapped into the loop, so every remaining frame whose split is at
    // most 1 is shown, ending on the last frame.
    if (t < 1.0) {
        const double loopTime = static_cast<double>(animation_->loops()) * t;
        // On crossing into a new loop, the frame index restarts at 0. For example, with 3 loops
        // and t = 0.5, loopTime is 1.5, executedLoops_ becomes 1 and the position within the loop
        // is 0.5.
        if (static_cast<uint64_t>(loopTime) > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(static_cast<float>(loopTime), 1.0f);
    }
    // A frame list replaced after the start may be shorter or longer than the split times.
    const CCAnimationFrameList& frames = animation_->frames();
    const auto count = static_cast<int64_t>(std::min(frames.size(), splitTimes_.size()));
    CCSprite* sprite = spriteOf(target_);
    for (; nextFrame_ < count; ++nextFrame_) {
        // The loop stops at the first frame whose split time lies beyond the current position;
        // that frame is left for a later update.
        if (splitTimes_[nextFrame_] > t) break;
        const CCAnimationFrame* frame = frames[nextFrame_].get();
        if (frame->spriteFrame()) sprite->setDisplayFrame(frame->spriteFrame());
        if (frame->userInfo()) {
            NSNotificationCenter::defaultCenter()->postNotificationName(CCAnimationFrameDisplayedNotification, sprite,
                                                                        *frame->userInfo());
        }
    }
}

CCAnimate* CCAnimate::reverse() const {
    const CCAnimationFrameList& frames = animation_->frames();
    CCAnimationFrameList reversed;
    reversed.reserve(frames.size());
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        // Each frame is copied, and actionWithAnimation works out the split times again from the
        // reversed delay units.
        reversed.push_back(Ref<CCAnimationFrame>::adopt((*it)->copy()));
    }
    CCAnimation* animation =
        CCAnimation::animationWithAnimationFrames(reversed, animation_->delayPerUnit(), animation_->loops());
    animation->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return actionWithAnimation(animation);
}
