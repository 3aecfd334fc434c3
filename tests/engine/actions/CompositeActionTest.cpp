/*
 * Tests that composite actions (sequences, spawns, repeats, speed, reverse-time and targeted
 * wrappers) compute their durations, pass progress to their members, and start, update and stop
 * those members in the expected order. Members are RecordingAction objects that append "name
 * start", "name update p" and "name stop" lines to the fixture's log, or counter blocks that bump
 * calls and log their name. Each test then compares the log, the counter or the node. Actions run
 * either through runSteps with a list of frame times, or by calling startWithTarget before update
 * or step directly. The fixture gives every test a fresh node, log and counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCArray.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

class CompositeActionTest : public testing::Test {
protected:
    Ref<CCNodeRGBA> node = makeNode();
    CallLog log;
    int calls = 0;

    // Every recorder writes to the fixture's one log, so lines from all members of a test
    // interleave in call order.
    RecordingAction* recorder(const char* name, ccTime duration) { return RecordingAction::make(name, duration, &log); }
    // The block captures this and name, so it may only run while the fixture lives; the default
    // name "call" is what the log checks below expect.
    CCCallBlock* counter(const char* name = "call") {
        return CCCallBlock::actionWithBlock([this, name] {
            ++calls;
            log.push_back(name);
        });
    }
};

TEST_F(CompositeActionTest, FoldsGiveExactDurationsAndNesting) {
    CCFiniteTimeAction* three = CCSequence::actions({recorder("a", 1), recorder("b", 0.5), recorder("c", 2)});
    // A sequence lasts the sum of its members: 1 + 0.5 + 2 = 3.5.
    EXPECT_DOUBLE_EQ(three->duration(), 3.5);
    EXPECT_STREQ(three->className(), "CCSequence");

    RecordingAction* single = recorder("s", 1);
    // A one-member list yields that member itself rather than a wrapper. A null member makes the
    // whole fold null, and so does an empty array.
    EXPECT_EQ(CCSequence::actions({single}), single);
    EXPECT_EQ(CCSequence::actions({nullptr, single}), nullptr);
    EXPECT_EQ(CCSequence::actionWithArray(CCArray::array()), nullptr);

    CCArray* array = CCArray::array();
    array->addObject(recorder("x", 1));
    array->addObject(recorder("y", 3));
    // The same 1 s and 3 s members give 3 s in parallel (the longer one) and 4 s in series. Three
    // repeats of 0.5 s give 1.5 s.
    EXPECT_DOUBLE_EQ(CCSpawn::actionWithArray(array)->duration(), 3.0);
    EXPECT_DOUBLE_EQ(CCSequence::actionWithArray(array)->duration(), 4.0);
    EXPECT_DOUBLE_EQ(CCRepeat::actionWithAction(recorder("r", 0.5), 3)->duration(), 1.5);
    // Two instant blocks still make a sequence of kMinimumDuration, not 0.
    EXPECT_DOUBLE_EQ(CCSequence::actionOne(counter(), counter())->duration(), CCActionInterval::kMinimumDuration);
}

TEST_F(CompositeActionTest, CallBackAfterMoveRunsOnceWhenProgressReachesOne) {
    CCFiniteTimeAction* sequence = CCSequence::actions({recorder("move", 1), counter()});
    // Frames of 0, 0.5 and 0.5 s drive the 1 s move through 0, 0.5 and 1. The block fires only
    // after the move has stopped.
    runSteps(sequence, node, {0, 0.5, 0.5});
    EXPECT_EQ(log, (CallLog{"move start", "move update 0", "move update 0.5", "move update 1", "move stop", "call"}));
    // A second update at 1 must not run the block again.
    sequence->update(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CompositeActionTest, InstantFirstActionRunsWithinTheFirstUpdate) {
    // The instant block fires, and the next member starts at progress 0, within the same frame.
    runSteps(CCSequence::actionOne(counter("first"), recorder("b", 1)), node, {0});
    EXPECT_EQ(log, (CallLog{"first", "b start", "b update 0"}));
}

TEST_F(CompositeActionTest, LongFirstFrameStillFinishesTheFirstAction) {
    CCSequence* sequence = CCSequence::actionOne(recorder("a", 1), recorder("b", 1));
    sequence->startWithTarget(node);
    // On a 2 s sequence, progress 0.75 is 1.5 s. The first member finishes with update 1, then the
    // second gets (1.5 − 1) / 1 = 0.5.
    sequence->update(0.75);
    EXPECT_EQ(log, (CallLog{"a start", "a update 1", "a stop", "b start", "b update 0.5"}));
}

TEST_F(CompositeActionTest, SequenceUnderReverseTimeUndoesTheSecondFirst) {
    CCReverseTime* reversed = CCReverseTime::actionWithAction(CCSequence::actionOne(recorder("a", 1), recorder("b", 1)));
    // Elapsed times of 0, 0.5 and 1.5 s out of 2 s are outer progress 0, 0.25 and 0.75. The
    // wrapper hands the sequence 1 − t.
    runSteps(reversed, node, {0, 0.5, 1.0});
    EXPECT_EQ(log, (CallLog{"a start", "a update 1", "a stop", "b start", "b update 1",  // inner t = 1
                            "b update 0.5",                                               // inner t = 0.75
                            "b update 0", "b stop", "a start", "a update 0.5"}));         // inner t = 0.25
}

TEST_F(CompositeActionTest, SpawnHoldsTheShorterActionAndItsReverseStartsItLate) {
    CCSpawn* spawn = CCSpawn::actionOne(recorder("short", 1), recorder("long", 3));
    EXPECT_DOUBLE_EQ(spawn->duration(), 3.0);
    runSteps(spawn, node, {0, 1.5, 1.5});
    // The short action ended (its sequence passed its split at 1 s) and was not updated after.
    auto stopped = std::find(log.begin(), log.end(), "short stop");
    ASSERT_NE(stopped, log.end());
    EXPECT_EQ(*(stopped - 1), "short update 1");
    // rfind(prefix, 0) == 0 is a prefix test. From the stop line onward, that line must be the
    // only one from the short member.
    EXPECT_EQ(std::count_if(stopped, log.end(), [](const std::string& l) { return l.rfind("short", 0) == 0; }), 1);

    log.clear();
    // The reversed members log under their names followed by an apostrophe, which the filter below
    // relies on.
    CCSpawn* reversed = spawn->reverse();
    EXPECT_DOUBLE_EQ(reversed->duration(), 3.0);
    // Frames of 0, 1.5 and 1.0 s reach 2.5 s. The reversed short member starts at 2 s, so it reads
    // 0.5 of its 1 s.
    runSteps(reversed, node, {0, 1.5, 1.0});
    // The reversed short action waits for its delay: it starts only after 2 s.
    CallLog shortLines;
    for (const std::string& line : log) {
        if (line.rfind("short'", 0) == 0) shortLines.push_back(line);
    }
    EXPECT_EQ(shortLines, (CallLog{"short' start", "short' update 0.5"}));
}

TEST_F(CompositeActionTest, RepeatOfAMoveScalesProgressAndHandsOverUnscaledWhenCrossing) {
    RecordingAction* move = recorder("move", 1);
    CCRepeat* repeat = CCRepeat::actionWithAction(move, 3);
    // The repeat lasts 3 s, so frames of 0 and 1.2 s give progress 0.4. updates[0] is the 0 logged
    // in the first frame.
    runSteps(repeat, node, {0, 1.2});
    // Progress 0.4 crosses into the second repetition: the inner action ends
    // and restarts, then gets the repeat's progress past 1/3, not scaled.
    ASSERT_EQ(move->updates.size(), 3u);
    EXPECT_EQ(move->updates[1], 1.0);
    EXPECT_NEAR(move->updates[2], 0.4 - 1.0 / 3, 1e-12);
    repeat->step(0.3);
    EXPECT_NEAR(move->updates.back(), 0.5, 1e-7);  // fmodf(3 × 0.5, 1): halfway through the second run
    move->updates.clear();
    repeat->step(0.6);  // progress 0.7: crosses into the third repetition
    ASSERT_EQ(move->updates.size(), 2u);
    EXPECT_EQ(move->updates[0], 1.0);
    EXPECT_NEAR(move->updates[1], 0.7 - 2.0 / 3, 1e-12);
    // A further whole second runs past 3 s: the last update is exactly 1 and the repeat reports
    // done.
    repeat->step(1.0);
    EXPECT_EQ(move->updates.back(), 1.0);
    EXPECT_TRUE(repeat->isDone());
}

TEST_F(CompositeActionTest, RepeatOfAnInstantActionRunsItOneTimeFewer) {
    struct Case {
        uint64_t count;
        int expectedCalls;
    };
    // Each case pairs a repeat count with the expected number of block calls: one fewer than the
    // count, but never below 0. None fire in the frame at 0; all fire on the 0.1 s step, after
    // which the repeat is done.
    for (Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        // calls belongs to the fixture, so it is reset before each case.
        calls = 0;
        CCRepeat* repeat = CCRepeat::actionWithAction(counter(), c.count);
        runSteps(repeat, node, {0});
        EXPECT_EQ(calls, 0) << c.count;
        repeat->step(0.1);
        EXPECT_EQ(calls, c.expectedCalls) << c.count;
        EXPECT_TRUE(repeat->isDone()) << c.count;
    }
}

TEST_F(CompositeActionTest, RepeatForeverCarriesTheSurplusIntoTheNextCycle) {
    CCRotateBy* rotation = CCRotateBy::actionWithDuration(1, 360);
    CCRepeatForever* forever = CCRepeatForever::actionWithAction(rotation);
    forever->startWithTarget(node);
    std::vector<ccTime> elapsed;
    // The first step adds no time, so four 0.4 s frames reach 1.2 s. The cycle ends at 1.0 and the
    // 0.2 s surplus starts the next one, giving elapsed 0, 0.4, 0.8 and 0.2.
    for (int frame = 0; frame < 4; ++frame) {
        forever->step(0.4);
        elapsed.push_back(rotation->elapsed());
    }
    EXPECT_DOUBLE_EQ(elapsed[0], 0.0);
    EXPECT_DOUBLE_EQ(elapsed[1], 0.4);
    EXPECT_DOUBLE_EQ(elapsed[2], 0.8);
    EXPECT_NEAR(elapsed[3], 0.2, 1e-12);
    // 0.2 of a 360° turn is 72°, added on top of the 360 already reached.
    EXPECT_NEAR(node->rotationX(), 360.0 + 72.0, 1e-3);  // the restart starts from the end angle
    EXPECT_FALSE(forever->isDone());
}

TEST_F(CompositeActionTest, SpeedScalesTheClock) {
    CCSpeed* speed = CCSpeed::actionWithAction(recorder("a", 1), 2.0);
    // The first 0.3 s frame adds no time, and each 0.25 s frame counts double. The 1 s action
    // therefore reaches 0.5 here and 1 after one more step.
    runSteps(speed, node, {0.3, 0.25});
    EXPECT_FALSE(speed->isDone());
    speed->step(0.25);
    EXPECT_TRUE(speed->isDone());
}

TEST_F(CompositeActionTest, SequenceInsideRepeatInsideSpeed) {
    CCSequence* sequence = CCSequence::actionOne(CCDelayTime::actionWithDuration(0.5), counter());
    CCRepeat* repeat = CCRepeat::actionWithAction(sequence, 2);
    CCSpeed* speed = CCSpeed::actionWithAction(repeat, 2.0);
    // The block adds nothing measurable to the 0.5 s delay. Two repeats make 1 s, which the speed
    // of 2 plays in 0.5 s.
    EXPECT_DOUBLE_EQ(sequence->duration(), 0.5);
    EXPECT_DOUBLE_EQ(repeat->duration(), 1.0);

    // After the first frame at 0, one 0.25 s frame is 0.5 s of the repeat: exactly the end of its
    // first pass.
    runSteps(speed, node, {0.25, 0.25});
    // The crossing frame hands the sequence 0.5, not 1: no call yet.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(speed->isDone());
    speed->step(0.25);
    // The last frame reaches 1 s and finishes both passes, so the block has fired twice.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(speed->isDone());

    // The copy keeps the speed but holds its own repeat, a different object of equal duration.
    CCSpeed* copy = autoreleased(speed->copy());
    EXPECT_EQ(copy->speed(), 2.0);
    EXPECT_NE(copy->innerAction(), repeat);
    EXPECT_DOUBLE_EQ(copy->innerAction()->duration(), 1.0);
}

TEST_F(CompositeActionTest, ReversesPlayTheMembersBackwardsInReverseOrder) {
    CCSequence* sequence = CCSequence::actionOne(CCMoveBy::actionWithDuration(1, {100, 0}),
                                                 CCMoveBy::actionWithDuration(1, {0, 50}));
    runSteps(sequence, node, {0, 1, 1});
    EXPECT_EQ(node->position(), (CGPoint{100, 50}));
    // The reverse plays the second move backwards first and then the first, returning from (100,
    // 50) to (0, 0).
    runSteps(sequence->reverse(), node, {0, 1, 1});
    EXPECT_EQ(node->position(), (CGPoint{0, 0}));

    // A member without a reverse is nothing of duration 0.
    CCSequence* withTo = CCSequence::actionOne(CCMoveTo::actionWithDuration(1, {10, 10}),
                                               CCMoveBy::actionWithDuration(2, {5, 0}));
    CCSequence* reversed = withTo->reverse();
    // The reversed MoveBy lasts 2 s and moves by (−5, 0); the MoveTo adds neither time nor
    // movement.
    EXPECT_DOUBLE_EQ(reversed->duration(), 2.0);
    node->setPosition({0, 0});
    runSteps(reversed, node, {0, 1, 1});
    EXPECT_EQ(node->position(), (CGPoint{-5, 0}));

    // Reversing a forever repeat gives another forever repeat.
    EXPECT_STREQ(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(1, 90))->reverse()->className(),
                 "CCRepeatForever");
}

TEST_F(CompositeActionTest, TargetedActionRunsOnItsOwnNode) {
    Ref<CCNodeRGBA> other = makeNode();
    CCTargetedAction* targeted = CCTargetedAction::actionWithTarget(other, CCMoveBy::actionWithDuration(1, {10, 0}));
    // The move goes to the forced node even though the action was started on node.
    runSteps(targeted, node, {0, 1});
    EXPECT_EQ(other->position(), (CGPoint{10, 0}));
    EXPECT_EQ(node->position(), (CGPoint{0, 0}));
    targeted->stop();
    // After stop, the action still reports node as its target. It has no reverse, and its copy
    // keeps the forced node.
    EXPECT_EQ(targeted->target(), node.get());
    EXPECT_EQ(targeted->reverse(), nullptr);
    CCTargetedAction* copy = autoreleased(targeted->copy());
    EXPECT_EQ(copy->forcedTarget(), other.get());
}

}  // namespace
