/*
 * Checks the two progress actions that drive a CCProgressTimer's percentage. CCProgressTo starts
 * from the timer's current value, while CCProgressFromTo runs between two fixed values, and both
 * refuse a target that is not a progress timer. Each test makes a timer without a sprite, calls
 * startWithTarget, then calls update with elapsed fractions from 0 to 1 and reads percentage()
 * after each step.
 */
#include <gtest/gtest.h>

#include "engine/core/CCNode.h"
#include "engine/nodes/CCActionProgressTimer.h"
#include "engine/nodes/CCProgressTimer.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"

// The timer fetches its program from the shader cache, hence GL.
class ProgressActionTest : public HeadlessGLTest {};

TEST_F(ProgressActionTest, ProgressToStartsFromTheTimerOrFromZeroWhenFull) {
    struct Case {
        float start;
        float halfway;
    };
    // From 100 the action starts over at 0, so halfway gives 0.5 × 50 = 25. From 30 it gives 30 +
    // 0.5 × (50 − 30) = 40.
    for (const Case c : {Case{100, 25}, Case{30, 40}}) {
        CCProgressTimer* timer = CCProgressTimer::progressWithSprite(nullptr);
        timer->setPercentage(c.start);
        CCProgressTo* action = CCProgressTo::actionWithDuration(2, 50);
        action->startWithTarget(timer);
        action->update(0.5);
        EXPECT_FLOAT_EQ(timer->percentage(), c.halfway) << "from " << c.start;
        action->update(1);
        EXPECT_FLOAT_EQ(timer->percentage(), 50);
    }
}

TEST_F(ProgressActionTest, FromToRunsBetweenFixedValuesAndReversesThem) {
    CCProgressTimer* timer = CCProgressTimer::progressWithSprite(nullptr);
    CCProgressFromTo* action = CCProgressFromTo::actionWithDuration(3, 20, 80);
    CCProgressFromTo* reversed = action->reverse();
    EXPECT_EQ(reversed->duration(), 3);
    reversed->startWithTarget(timer);
    reversed->update(0);
    EXPECT_FLOAT_EQ(timer->percentage(), 80);
    // The reverse runs from 80 to 20 over the same 3 seconds, so at a quarter it gives 80 + 0.25 ×
    // (20 − 80) = 65.
    reversed->update(0.25);
    EXPECT_FLOAT_EQ(timer->percentage(), 65);
    reversed->update(1);
    EXPECT_FLOAT_EQ(timer->percentage(), 20);

    // The copy keeps the original 20..80 range rather than the reversed one, so its end value is
    // 80.
    Ref<CCProgressFromTo> copy = Ref<CCProgressFromTo>::adopt(action->copy());
    copy->startWithTarget(timer);
    copy->update(1);
    EXPECT_FLOAT_EQ(timer->percentage(), 80);
    EXPECT_STREQ(copy->className(), "CCProgressFromTo");

    // Beyond 0..100 the timer clamps what the action sets.
    CCProgressFromTo* over = CCProgressFromTo::actionWithDuration(1, 0, 200);
    over->startWithTarget(timer);
    over->update(1);
    EXPECT_FLOAT_EQ(timer->percentage(), 100);
}

TEST_F(ProgressActionTest, TargetMustBeAProgressTimer) {
    CCNode* node = CCNode::node();
    // CCProgressTo rejects the node in startWithTarget. CCProgressFromTo accepts it there and
    // throws only when update tries to set the percentage.
    EXPECT_THROW(CCProgressTo::actionWithDuration(1, 50)->startWithTarget(node), EngineException);
    CCProgressFromTo* action = CCProgressFromTo::actionWithDuration(1, 0, 50);
    action->startWithTarget(node);
    EXPECT_THROW(action->update(0.5), EngineException);
}
