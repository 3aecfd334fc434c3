/*
 * Tests the instant actions that hide, show, toggle and place a node, and the actions that call
 * back into a target or run a block. Each action runs through either the fixture's action manager
 * or the runSteps helper. Listener logs the name of each callback it receives and keeps that
 * callback's arguments, and the tests read these afterwards. gtest builds a new fixture for each
 * test, so every test starts with its own visible node, an empty log and an empty manager. The
 * checks cover when an instant action takes effect, its reverse and copy forms, how the call
 * actions hold their target, description text and a null target.
 */
#include <gtest/gtest.h>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCActionManager.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

// A call-back target that records which operation it was sent and with what.
class Listener : public Object {
public:
    const char* className() const override { return "Listener"; }
    void done() { calls.push_back("done"); }
    void doneWith(CCNode* sender) {
        calls.push_back("doneWith");
        lastNode = sender;
    }
    void doneWithData(CCNode* sender, void* data) {
        calls.push_back("doneWithData");
        lastNode = sender;
        lastData = data;
    }
    void doneWithObject(Object* object) {
        calls.push_back("doneWithObject");
        lastObject = object;
    }

    // Callbacks are logged in the order they arrive, and the last* fields stay null until a
    // callback that takes that argument sets them.
    CallLog calls;
    CCNode* lastNode = nullptr;
    void* lastData = nullptr;
    Object* lastObject = nullptr;
};

class InstantActionTest : public testing::Test {
protected:
    Ref<CCNodeRGBA> node = makeNode();
    Ref<Listener> listener = newObject<Listener>();
    Ref<CCActionManager> manager = newObject<CCActionManager>();
};

TEST_F(InstantActionTest, HideActsInTheNextStepAndIsGoneAfterIt) {
    // Adding the action does not run it: the node stays visible and the action stays counted until
    // the manager's first update.
    manager->addAction(CCHide::action(), node, false);
    EXPECT_TRUE(node->visible());
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
    // A single 1/60 s tick is enough: the hide takes effect and the manager drops the finished
    // action, so the count falls to zero.
    manager->update(1.0 / 60);
    EXPECT_FALSE(node->visible());
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(InstantActionTest, ShowHideToggleAndPlaceChangeTheNode) {
    // Two toggles in one sequence cancel out, so a node that starts visible ends visible after one
    // zero-length step.
    runSteps(CCSequence::actions({CCToggleVisibility::action(), CCToggleVisibility::action()}), node, {0});
    EXPECT_TRUE(node->visible());
    // The reverse of a show hides the node, and the reverse of a hide shows it.
    runSteps(CCShow::action()->reverse(), node, {0});
    EXPECT_FALSE(node->visible());
    runSteps(CCHide::action()->reverse(), node, {0});
    EXPECT_TRUE(node->visible());
    CCPlace* place = CCPlace::actionWithPosition({12, 34});
    // Only the reverse runs here, yet it places the node at the same point, and the test expects
    // the unrun original to report done with zero duration.
    runSteps(place->reverse(), node, {0});
    EXPECT_EQ(node->position(), (CGPoint{12, 34}));
    EXPECT_TRUE(place->isDone());
    EXPECT_EQ(place->duration(), 0.0);
}

TEST_F(InstantActionTest, CallFuncNAfterADelayCallsOnceWithTheRunningNode) {
    CCFiniteTimeAction* sequence = CCSequence::actions(
        {CCDelayTime::actionWithDuration(0.5), CCCallFuncN::actionWithTarget(listener, SEL(Listener, doneWith))});
    manager->addAction(sequence, node, false);
    // Three ticks of 0.25 s make 0.75 s, which passes the 0.5 s delay, so the call fires once and
    // receives the node that runs the sequence.
    for (int frame = 0; frame < 3; ++frame) manager->update(0.25);
    EXPECT_EQ(listener->calls, CallLog{"doneWith"});
    EXPECT_EQ(listener->lastNode, node.get());
    // An extra tick after the sequence has finished must not call the listener a second time.
    manager->update(0.25);
    EXPECT_EQ(listener->calls.size(), 1u);
}

TEST_F(InstantActionTest, CallFunctionFormsPassTheirArguments) {
    int data = 7;
    Ref<CCNodeRGBA> payload = makeNode();
    CCCallFuncND* withData = CCCallFuncND::actionWithTarget(listener, SEL(Listener, doneWithData), &data);
    CCCallFuncO* withObject = CCCallFuncO::actionWithTarget(listener, SEL(Listener, doneWithObject), payload);
    // The autoreleased copy keeps the target, the selector and the raw data pointer, so the
    // listener gets back the address of the local int.
    runSteps(autoreleased(withData->copy()), node, {0});
    EXPECT_EQ(listener->lastNode, node.get());
    EXPECT_EQ(listener->lastData, &data);
    runSteps(withObject->reverse(), node, {0});
    EXPECT_EQ(listener->lastObject, payload.get());
    EXPECT_EQ(listener->calls, (CallLog{"doneWithData", "doneWithObject"}));
}

TEST_F(InstantActionTest, ExecuteCallsAtOnceAndTheTargetLivesAsLongAsTheAction) {
    // The count is taken before the action exists, so the later check isolates the single
    // reference that the action holds on its target.
    uint32_t before = listener->retainCount();
    Ref<CCCallFunc> call(CCCallFunc::actionWithTarget(listener, SEL(Listener, done)));
    EXPECT_EQ(listener->retainCount(), before + 1);
    call->execute();
    EXPECT_EQ(listener->calls, CallLog{"done"});

    // The expected text is built from the action's own address through %p, so it matches on every
    // run, and setTag(5) must come before description() for the tag to show.
    char expected[128];
    std::snprintf(expected, sizeof expected, "<CCCallFunc = %p | Tag = 5 | selector = done>",
                  static_cast<void*>(call.get()));
    call->setTag(5);
    EXPECT_EQ(call->description(), expected);

    // With a null target, execute does nothing, and the log still holds only the one earlier
    // entry.
    Ref<CCCallFunc> orphan(CCCallFunc::actionWithTarget(nullptr, SEL(Listener, done)));
    orphan->execute();  // nothing to call
    EXPECT_EQ(listener->calls.size(), 1u);
}

TEST_F(InstantActionTest, BlockCopiesCallTheSameBlockWithTheSameObject) {
    Ref<CCNodeRGBA> payload = makeNode();
    std::vector<Object*> seen;
    // The block captures seen by reference, and the copy must call that same block with the same
    // payload object.
    CCCallBlockO* original = CCCallBlockO::actionWithBlock([&](Object* o) { seen.push_back(o); }, payload);
    runSteps(autoreleased(original->copy()), node, {0});
    EXPECT_EQ(seen, std::vector<Object*>{payload.get()});

    CCNode* blockNode = nullptr;
    // The reverse of a CCCallBlockN still passes in the node that runs it.
    runSteps(CCCallBlockN::actionWithBlock([&](CCNode* n) { blockNode = n; })->reverse(), node, {0});
    EXPECT_EQ(blockNode, node.get());
}

}  // namespace
