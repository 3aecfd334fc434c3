/*
 * Tests the interval actions that change one property of a node: rotation, skew, position along
 * straight, jumping and Bezier paths, scale, opacity, colour and visibility. Most checks start an
 * action on the fixture's node through at() and feed it a progress value directly. The others run
 * the action by steps with runSteps. Each test keeps one node, and each action takes its start
 * from the node's current state, so every expected value follows from the checks before it. The
 * cases cover wrapped starting angles, reverse and copy forms, moves that stack, and the byte
 * arithmetic of opacity and colour.
 */
#include <gtest/gtest.h>

#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCSequence.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

class PropertyActionTest : public testing::Test {
protected:
    Ref<CCNodeRGBA> node = makeNode();

    // Starts the action on the node and applies one progress value.
    void at(CCActionInterval* action, ccTime t) {
        // Each call restarts the action, so it reads its start values afresh from the node. The
        // argument to update is a progress value from 0 to 1, not seconds.
        action->startWithTarget(node);
        action->update(t);
    }
};

TEST_F(PropertyActionTest, RotateToTakesTheShortWayFromAWrappedStart) {
    struct Case {
        float from, to, halfway, end;
    };
    // The start is reduced modulo 360 with its sign kept, and the change is taken the short way.
    // So 350 → 10 moves +20 and ends at 370, 730 starts at 10 and does not move, 180 → 0 goes down
    // through 90, and -350 → 0 moves -10 and ends at -360.
    for (Case c : {Case{350, 10, 360, 370}, Case{730, 10, 10, 10}, Case{180, 0, 90, 0}, Case{-350, 0, -355, -360}}) {
        node->setRotation(c.from);
        CCRotateTo* rotate = CCRotateTo::actionWithDuration(1, c.to);
        at(rotate, 0.5);
        EXPECT_FLOAT_EQ(node->rotationX(), c.halfway) << c.from << " -> " << c.to;
        rotate->update(1);
        EXPECT_FLOAT_EQ(node->rotationX(), c.end) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(node->rotationY(), c.end);
    }
}

TEST_F(PropertyActionTest, RotateByAndItsReverse) {
    node->setRotation(30);
    // The X and Y amounts are separate: from 30, adding 400 and -20 gives 430 and 10. The reverse,
    // started from there, brings both back to 30.
    CCRotateBy* rotate = CCRotateBy::actionWithDuration(2, 400, -20);
    at(rotate, 1);
    EXPECT_FLOAT_EQ(node->rotationX(), 430);
    EXPECT_FLOAT_EQ(node->rotationY(), 10);
    at(rotate->reverse(), 1);
    EXPECT_FLOAT_EQ(node->rotationX(), 30);
    EXPECT_FLOAT_EQ(node->rotationY(), 30);
}

TEST_F(PropertyActionTest, SkewWrapsXBy180AndYBy360) {
    node->setSkewX(190);
    node->setSkewY(190);
    // At progress 0 the node already shows the wrapped start: X goes from 190 to 10 because it
    // wraps by 180, while Y stays at 190 because it wraps by 360.
    at(CCSkewTo::actionWithDuration(1, 10, 190), 0);
    EXPECT_FLOAT_EQ(node->skewX(), 10);
    EXPECT_FLOAT_EQ(node->skewY(), 190);

    CCSkewBy* skew = CCSkewBy::actionWithDuration(1, 30, -30);
    // From 10 and 190, the skew by (30, -30) reaches 40 and 160.
    at(skew, 1);
    EXPECT_FLOAT_EQ(node->skewX(), 40);
    EXPECT_FLOAT_EQ(node->skewY(), 160);
    // A copy made after the start still carries the configured amounts.
    CCSkewBy* copy = autoreleased(skew->copy());
    at(copy, 1);
    EXPECT_FLOAT_EQ(node->skewX(), 70);
    // The reverse skews by -30, starting from the 70 that the copy left, so X returns to 40.
    at(skew->reverse(), 1);
    EXPECT_FLOAT_EQ(node->skewX(), 40);
}

TEST_F(PropertyActionTest, MovesStack) {
    CCFiniteTimeAction* both = CCSpawn::actionOne(CCMoveBy::actionWithDuration(1, {100, 0}),
                                                  CCMoveBy::actionWithDuration(1, {0, 50}));
    // The steps add up to 1 s, and the two MoveBy offsets in the spawn add together.
    runSteps(both, node, {0, 0.5, 0.5});
    EXPECT_EQ(node->position(), (CGPoint{100, 50}));

    node->setPosition({0, 0});
    both = CCSpawn::actionOne(CCMoveTo::actionWithDuration(1, {200, 0}), CCMoveBy::actionWithDuration(1, {0, 50}));
    // The MoveTo reaches its absolute x of 200, and the MoveBy's y offset of 50 is still added on
    // top.
    runSteps(both, node, {0, 0.25, 0.75});
    EXPECT_EQ(node->position(), (CGPoint{200, 50}));
}

TEST_F(PropertyActionTest, MoveToHasNoReverseAndItsCopyKeepsTheEndPoint) {
    CCMoveTo* move = CCMoveTo::actionWithDuration(1, {40, 40});
    at(move, 1);
    EXPECT_EQ(move->reverse(), nullptr);
    node->setPosition({0, 0});
    at(autoreleased(move->copy()), 1);
    EXPECT_EQ(node->position(), (CGPoint{40, 40}));
    // The MoveBy reverse moves by (-40, -40) from the 40, 40 the copy reached, so the node ends at
    // the origin.
    at(CCMoveBy::actionWithDuration(1, {40, 40})->reverse(), 1);
    EXPECT_EQ(node->position(), (CGPoint{0, 0}));
}

TEST_F(PropertyActionTest, JumpsAreParabolasOverTheirShareOfTime) {
    node->setPosition({10, 20});
    CCJumpBy* jump = CCJumpBy::actionWithDuration(2, {100, 0}, 40, 2);
    // A 2 s jump with two hops covers each hop in half of the progress. At 0.25, x is 10 + 25 = 35
    // and the first hop is at its peak, 20 + 40 = 60.
    at(jump, 0.25);
    EXPECT_NEAR(node->position().x, 35, 1e-9);
    EXPECT_NEAR(node->position().y, 60, 1e-9);
    // At 0.5 the first hop ends back at the starting height, with x = 60.
    jump->update(0.5);
    EXPECT_NEAR(node->position().x, 60, 1e-9);
    EXPECT_NEAR(node->position().y, 20, 1e-9);

    node->setPosition({0, 0});
    CCJumpTo* jumpTo = CCJumpTo::actionWithDuration(1, {30, 30}, 10, 1);
    at(jumpTo, 1);
    EXPECT_EQ(node->position(), (CGPoint{30, 30}));
    at(autoreleased(jumpTo->copy()), 1);  // the copy aims at the same end point
    EXPECT_EQ(node->position(), (CGPoint{30, 30}));
    // The reverse jumps by -100 starting from 30, 30, so x reaches -70.
    at(jump->reverse(), 1);
    EXPECT_NEAR(node->position().x, -70, 1e-9);
}

TEST_F(PropertyActionTest, BezierEndsOnItsEndPointAndItsReverseComesBack) {
    node->setPosition({5, 5});
    ccBezierConfig config{{100, 0}, {0, 100}, {100, 100}};
    CCBezierBy* bezier = CCBezierBy::actionWithDuration(1, config);
    at(bezier, 0.5);
    // 3·0.5·0.25·(0, 100) + 3·0.25·0.5·(100, 100) + 0.125·(100, 0)
    EXPECT_NEAR(node->position().x, 5 + 37.5 + 12.5, 1e-5);
    EXPECT_NEAR(node->position().y, 5 + 37.5 + 37.5, 1e-5);
    bezier->update(1);
    EXPECT_NEAR(node->position().x, 105, 1e-9);
    EXPECT_NEAR(node->position().y, 5, 1e-9);
    // The reverse of a relative curve, started at 105, 5, returns the node to 5, 5.
    at(bezier->reverse(), 1);
    EXPECT_NEAR(node->position().x, 5, 1e-9);
    EXPECT_NEAR(node->position().y, 5, 1e-9);

    CCBezierTo* absolute = CCBezierTo::actionWithDuration(1, config);
    // CCBezierTo ends on the absolute point 100, 0 wherever it starts, and it has no reverse.
    at(absolute, 1);
    EXPECT_NEAR(node->position().x, 100, 1e-9);
    EXPECT_NEAR(node->position().y, 0, 1e-9);
    EXPECT_EQ(absolute->reverse(), nullptr);
}

TEST_F(PropertyActionTest, ScaleByMultipliesAndReversesByTheInverse) {
    node->setScale(1.5f);
    CCScaleBy* scale = CCScaleBy::actionWithDuration(1, 2);
    at(scale, 1);
    EXPECT_FLOAT_EQ(node->scaleX(), 3.0f);
    // Scaling by 2 takes the node from 1.5 to 3, and the reverse divides by 2 to bring it back to
    // 1.5.
    at(scale->reverse(), 1);
    EXPECT_FLOAT_EQ(node->scaleY(), 1.5f);
    // Halfway from 1.5 to (0.5, 4), the scale is 1.5 - 0.5 = 1.0 on X and 1.5 + 1.25 = 2.75 on Y.
    at(CCScaleTo::actionWithDuration(1, 0.5f, 4), 0.5);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 2.75f);
}

TEST_F(PropertyActionTest, OpacityIsTruncatedAndWrapsToItsLowByte) {
    struct Case {
        ccTime t;
        uint8_t fadeIn, fadeOut;
    };
    // Opacity is 255 · t, or 255 · (1 - t) for a fade out, truncated toward zero and then reduced
    // to its low byte. At t = 1.1 that gives 280 → 24 and -25 → 231, and at 0.999 the fade out
    // gives 0.255 → 0.
    for (Case c : {Case{0, 0, 255}, Case{0.5, 127, 127}, Case{0.999, 254, 0}, Case{1, 255, 0}, Case{1.1, 24, 231}}) {
        at(CCFadeIn::actionWithDuration(1), c.t);
        EXPECT_EQ(node->opacity(), c.fadeIn) << c.t;
        at(CCFadeOut::actionWithDuration(1), c.t);
        EXPECT_EQ(node->opacity(), c.fadeOut) << c.t;
    }
    node->setOpacity(200);
    // Halfway from 200 to 100 is 150.
    at(CCFadeTo::actionWithDuration(1, 100), 0.5);
    EXPECT_EQ(node->opacity(), 150);
    EXPECT_STREQ(CCFadeIn::actionWithDuration(1)->reverse()->className(), "CCFadeOut");
    EXPECT_STREQ(CCFadeOut::actionWithDuration(1)->reverse()->className(), "CCFadeIn");
}

TEST_F(PropertyActionTest, TintsReachTheirColoursAndTintByWraps) {
    node->setColor({200, 100, 0});
    // Halfway from (200, 100, 0) to (0, 200, 255) is (100, 150, 127.5), truncated to 127 in the
    // last channel.
    at(CCTintTo::actionWithDuration(1, 0, 200, 255), 0.5);
    EXPECT_EQ(node->color(), (ccColor3B{100, 150, 127}));
    node->setColor({200, 10, 0});
    CCTintBy* tint = CCTintBy::actionWithDuration(1, 100, -20, 0);
    // Each channel keeps only its low byte: 200 + 100 = 300 becomes 44, and 10 - 20 = -10 becomes
    // 246.
    at(tint, 1);
    EXPECT_EQ(node->color(), (ccColor3B{44, 246, 0}));
    node->setColor({200, 10, 0});
    // The reverse tints by (-100, 20, 0) from the reset colour, which gives (100, 30, 0).
    at(tint->reverse(), 1);
    EXPECT_EQ(node->color(), (ccColor3B{100, 30, 0}));
}

TEST_F(PropertyActionTest, BlinkRestoresTheStartingVisibilityWhenStopped) {
    // Three blinks over 3 s give one blink per second, and the node is hidden for the first half
    // of each.
    CCBlink* blink = CCBlink::actionWithDuration(3, 3);
    runSteps(blink, node, {0, 0.25});
    EXPECT_FALSE(node->visible());  // first half of the first blink
    blink->step(0.5);
    EXPECT_TRUE(node->visible());
    blink->step(0.5);
    EXPECT_FALSE(node->visible());
    // Stopping puts back the visibility the node had when the blink started, whatever the blink
    // had shown.
    blink->stop();
    EXPECT_TRUE(node->visible());
}

}  // namespace
