// Frame-animation playback: when each frame shows, loops, notifications,
// restoring the original frame, reverse and copies, and animations without time.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/actions/CCAnimate.h"
#include "engine/render/CCAnimation.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Frame i shows the rectangle (i, 0, 1, 1) of no texture, so the sprite's
// rectangle tells which frame it shows.
CCSpriteFrame* frameNumber(double i) { return CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(i, 0, 1, 1)); }

// Frames are numbered 0, 1, 2 … in list order, each with its own delay units and no user info. The
// tests expect a duration of total units × delayPerUnit × loops.
CCAnimation* animationOf(std::initializer_list<float> delayUnits, float delayPerUnit, uint64_t loops) {
    CCAnimationFrameList frames;
    double number = 0;
    for (float units : delayUnits) {
        frames.push_back(newObject<CCAnimationFrame>(
            [&](CCAnimationFrame* made) { return made->initWithSpriteFrame(frameNumber(number++), units, nullptr); }));
    }
    return CCAnimation::animationWithAnimationFrames(frames, delayPerUnit, loops);
}

// A sprite takes its GL program at init: a headless context is needed.
class AnimateTest : public HeadlessGLTest {
protected:
    // Every test starts with the sprite on a 5 × 5 rectangle at x = 10, a place no numbered frame
    // uses, so restoring it can be seen.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        sprite = CCSprite::node();
        sprite->setDisplayFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(10, 0, 5, 5)));
    }

    // The frame number, since frame i starts at x = i.
    double shownFrame() const { return sprite->textureRect().origin.x; }

    // The frame shown after each progress.
    std::vector<double> framesAfter(CCAnimate* action, std::initializer_list<ccTime> progress) {
        std::vector<double> shown;
        for (ccTime t : progress) {
            // update is called directly, not through step, so t is the progress over all loops
            // together, from 0 to 1.
            action->update(t);
            shown.push_back(shownFrame());
        }
        return shown;
    }

    Ref<CCSprite> sprite;
};

TEST_F(AnimateTest, EachLoopShowsTheFramesAtTheirShareOfTheLoop) {
    CCAnimation* animation = animationOf({1, 1, 1, 1}, 0.25f, 2);
    auto info = std::make_shared<const PlistDictionary>();
    // Only frames 1 and 2 carry user info, and only they post the displayed notification.
    animation->frames()[1]->setUserInfo(info);
    animation->frames()[2]->setUserInfo(info);
    std::vector<double> notified;
    Object* token = NSNotificationCenter::defaultCenter()->addObserverForName(
        CCAnimationFrameDisplayedNotification, nullptr, [&](NSNotification* notification) {
            EXPECT_EQ(notification->object(), sprite.get());
            notified.push_back(shownFrame());
        });

    CCAnimate* animate = CCAnimate::actionWithAnimation(animation);
    EXPECT_DOUBLE_EQ(animate->duration(), 2.0);
    animate->startWithTarget(sprite);
    // Split times 0, 0.25, 0.5 and 0.75 of each loop; the second loop starts at 0.5.
    EXPECT_EQ(framesAfter(animate, {0, 0.12, 0.125, 0.3, 0.5, 0.99, 1}),
              (std::vector<double>{0, 0, 1, 2, 0, 3, 3}));
    // From 0.5 to 0.99 the second loop jumps from frame 0 to frame 3. Frames 1 and 2 are each
    // displayed and notified on the way, so notified reads 1, 2 again.
    EXPECT_EQ(notified, (std::vector<double>{1, 2, 1, 2})) << "two frames at once when the frame rate is low";
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    // A new start begins again from the first frame of the first loop.
    runSteps(animate, sprite, {0, 0.5});
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(AnimateTest, DelayUnitsDecideTheSplitTimes) {
    CCAnimate* animate = CCAnimate::actionWithAnimation(animationOf({1, 2, 1}, 0.05f, 1));
    EXPECT_DOUBLE_EQ(animate->duration(), 4 * 0.05f);
    animate->startWithTarget(sprite);
    // Units 1, 2 and 1 out of 4 put the splits at 0, 0.25 and 0.75.
    EXPECT_EQ(framesAfter(animate, {0, 0.24, 0.25, 0.74, 0.75}), (std::vector<double>{0, 0, 1, 1, 2}));
}

TEST_F(AnimateTest, TheOriginalFrameComesBackOnlyWhenAsked) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        sprite->setDisplayFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(10, 0, 5, 5)));
        CCAnimation* animation = animationOf({1, 1}, 0.1f, 1);
        animation->setRestoreOriginalFrame(restore);
        CCAnimate* animate = CCAnimate::actionWithAnimation(animation);
        // A 0.25 step is longer than the 0.2-second duration, so the last frame, number 1, shows.
        runSteps(animate, sprite, {0, 0.25});
        EXPECT_EQ(shownFrame(), 1);
        animate->stop();
        EXPECT_EQ(sprite->textureRect(), restore ? CGRectMake(10, 0, 5, 5) : CGRectMake(1, 0, 1, 1));
    }
}

TEST_F(AnimateTest, ReversePlaysCopiesOfTheFramesBackwards) {
    CCAnimation* animation = animationOf({1, 3}, 0.5f, 2);
    animation->setRestoreOriginalFrame(true);
    CCAnimate* forward = CCAnimate::actionWithAnimation(animation);
    CCAnimate* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    CCAnimation* reversed = backward->animation();
    ASSERT_EQ(reversed->frames().size(), 2u);
    // The reversed list starts with a copy of the last forward frame, which keeps its 3 units.
    EXPECT_NE(reversed->frames()[0].get(), animation->frames()[1].get()) << "frames are copied";
    EXPECT_EQ(reversed->frames()[0]->spriteFrame()->rect(), CGRectMake(1, 0, 1, 1));
    EXPECT_EQ(reversed->frames()[0]->delayUnits(), 3.0f);
    EXPECT_EQ(reversed->delayPerUnit(), 0.5f);
    EXPECT_EQ(reversed->loops(), 2u);
    EXPECT_TRUE(reversed->restoreOriginalFrame());
    EXPECT_DOUBLE_EQ(backward->duration(), forward->duration());

    auto copy = Ref<CCAnimate>::adopt(forward->copy());
    EXPECT_NE(copy->animation(), animation) << "a copy plays a copy of the animation";
    // The copy holds a new animation but the same frame objects as the original.
    EXPECT_EQ(copy->animation()->frames()[1].get(), animation->frames()[1].get());
    EXPECT_DOUBLE_EQ(copy->duration(), forward->duration());
}

TEST_F(AnimateTest, AnimationsWithoutTimeShowTheirFirstFrame) {
    CCAnimate* noUnits = CCAnimate::actionWithAnimation(animationOf({0, 0, 0}, 0.1f, 1));
    noUnits->startWithTarget(sprite);
    // With no units at all, every progress shows frame 0.
    EXPECT_EQ(framesAfter(noUnits, {0, 0.5, 1}), (std::vector<double>{0, 0, 0}));

    CCAnimate* noDelay = CCAnimate::actionWithAnimation(animationOf({1, 1}, 0, 1));
    EXPECT_DOUBLE_EQ(noDelay->duration(), CCActionInterval::kMinimumDuration);
    // The 0.01 step is longer than the minimum duration, so it reaches progress 1 and the last
    // frame.
    runSteps(noDelay, sprite, {0, 0.01});
    EXPECT_EQ(shownFrame(), 1) << "the first counted step plays the whole animation";

    CCAnimate* empty = CCAnimate::actionWithAnimation(CCAnimation::animation());
    runSteps(empty, sprite, {0, 1});
    // An animation without frames leaves the sprite on frame 1 from the step before.
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(AnimateTest, FramesReplacedAfterTheStartAreNeverReadPastTheirEnd) {
    CCAnimation* animation = animationOf({1, 1, 1}, 0.1f, 1);
    CCAnimate* animate = CCAnimate::actionWithAnimation(animation);
    animate->startWithTarget(sprite);
    animation->setFrames({animation->frames()[2]});
    // After the start the list shrinks from three frames to one, the old frame 2. Progress 1 shows
    // that frame rather than an index past the new end.
    animate->update(1);
    EXPECT_EQ(shownFrame(), 2);
}

}  // namespace
