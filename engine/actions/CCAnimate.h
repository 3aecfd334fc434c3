#pragma once
// CCAnimate: plays a frame animation on a sprite. Each loop shows the frames
// from the first, frame i at the share of the loop that the delay units of the
// frames before it take; a frame with user info posts
// "CCAnimationFrameDisplayedNotification" (the sprite as object, the info as
// user info) each time it is shown. With the animation's
// restoreOriginalFrame set, the sprite gets back the frame it showed at the
// start when the action stops.

#include <cstdint>
#include <vector>

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CCAnimation;
class CCSpriteFrame;

inline constexpr const char* CCAnimationFrameDisplayedNotification = "CCAnimationFrameDisplayedNotification";

class CCAnimate : public CCActionInterval {
public:
    static CCAnimate* actionWithAnimation(CCAnimation* animation);

    CCAnimate();  // out of line: the animation's class is only declared here
    ~CCAnimate() override;
    const char* className() const override { return "CCAnimate"; }

    // Lasts one loop's duration times the loops.
    bool initWithAnimation(CCAnimation* animation);

    using CCActionInterval::initWithDuration;
    // Older forms that set the restore flag on a copy of the animation (the
    // animation given is left as it is), and with a duration also the copy's
    // delay per unit: the duration divided by the number of frames.
    [[deprecated("use actionWithAnimation on an animation with restoreOriginalFrame set")]]
    static CCAnimate* actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    [[deprecated("use actionWithAnimation on an animation with restoreOriginalFrame and delayPerUnit set")]]
    static CCAnimate* actionWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame);
    [[deprecated("use initWithAnimation on an animation with restoreOriginalFrame set")]]
    bool initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    [[deprecated("use initWithAnimation on an animation with restoreOriginalFrame and delayPerUnit set")]]
    bool initWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame);
    // Over a copy of the animation.
    CCAnimate* copy() const override;
    // The target must be a sprite.
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(ccTime t) override;
    // Copies of the frames in reverse order, same timing and restore flag.
    CCAnimate* reverse() const override;

    CCAnimation* animation() const { return animation_.get(); }
    void setAnimation(CCAnimation* animation);

private:
    std::vector<float> splitTimes_;
    int64_t nextFrame_ = 0;
    Ref<CCAnimation> animation_;
    Ref<CCSpriteFrame> origFrame_;
    uint64_t executedLoops_ = 0;
};
