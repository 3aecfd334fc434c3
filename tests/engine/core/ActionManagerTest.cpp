/*
 * Tests the action manager, which keeps a record per target holding its actions and a pause flag,
 * and retains the target and the actions. Each update steps every unpaused action, then stops and
 * removes those that report done. A recording action logs the order of steps, progress values,
 * isDone questions and stops. That lets tests see exactly which actions a frame ran, including
 * frames where a step removes itself or others. The fixture's step helper clears the log, runs one
 * update and returns the names that stepped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCAction.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCScheduler.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"

namespace {

using Calls = std::vector<std::string>;

// An interval action that records its progress values, isDone questions and
// stops, and can run a hook after each of its steps.
struct Recorder : CCActionInterval {
    std::string name;
    Calls* calls = nullptr;
    std::vector<ccTime> progress;
    mutable int doneQuestions = 0;
    int stops = 0;
    std::function<void()> afterStep, onStop;

    const char* className() const override { return "Recorder"; }
    // A copy carries only the duration. Name, log and hooks stay with the original.
    Recorder* copy() const override {
        return newObject<Recorder>([&](Recorder* copy) { return copy->initWithDuration(duration()); }).detach();
    }
    // Logs before the base step, which calls update with this step's progress. The hook runs last,
    // so it sees that progress.
    void step(ccTime dt) override {
        if (calls) calls->push_back(name);
        CCActionInterval::step(dt);
        if (afterStep) afterStep();
    }
    void update(ccTime t) override { progress.push_back(t); }
    // Counted through a mutable field because isDone is const.
    bool isDone() const override {
        ++doneQuestions;
        return CCActionInterval::isDone();
    }
    // The count comes first so an onStop hook that removes the action still sees the stop
    // recorded.
    void stop() override {
        ++stops;
        CCActionInterval::stop();
        if (onStop) onStop();
    }
};

struct Target : Object {
    const char* className() const override { return "Target"; }
};

class ActionManagerTest : public testing::Test {
protected:
    // The fixture's Ref is the targets' only owner, so their retain count starts at 1.
    Ref<CCActionManager> manager = newObject<CCActionManager>();
    Ref<Target> target = newObject<Target>();
    Ref<Target> other = newObject<Target>();
    Calls calls;

    Recorder* recorder(const std::string& name, ccTime duration = 10.0) {
        // Autoreleased: the pool holds one reference, and the manager adds its own when the action
        // is added.
        Recorder* made = createAutoreleased<Recorder>([&](Recorder* r) { return r->initWithDuration(duration); });
        made->name = name;
        made->calls = &calls;
        return made;
    }

    Calls step(ccTime dt = 0.1) {
        calls.clear();
        manager->update(dt);
        return calls;
    }
};

TEST_F(ActionManagerTest, IntervalActionRunsToDoneAndIsRemoved) {
    Recorder* action = recorder("a", 1.0);
    // Adding the action retains the target: the fixture's reference plus the manager's makes 2.
    manager->addAction(action, target, false);
    EXPECT_EQ(target->retainCount(), 2u);
    EXPECT_EQ(action->target(), target.get());
    for (int i = 0; i < 5; ++i) step(0.25);
    // Five steps of 0.25 on a 1 s action. The first step reports 0, and each later step adds 0.25,
    // up to 1.
    EXPECT_EQ(action->progress, (std::vector<ccTime>{0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(action->stops, 1);
    // When done, the action is stopped once and its target cleared, but the original target stays.
    // The record goes, and the target is back to a count of 1.
    EXPECT_EQ(action->target(), nullptr);
    EXPECT_EQ(action->originalTarget(), target.get());
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 0u);
    EXPECT_EQ(target->retainCount(), 1u);
    EXPECT_TRUE(step().empty());
}

TEST_F(ActionManagerTest, ProgressStaysWithinZeroAndOne) {
    Recorder* instant = recorder("zero", 0);
    Recorder* longStep = recorder("long", 1.0);
    // A duration of 0 is stored as a tiny positive value, and the next step reports 1.
    EXPECT_EQ(instant->duration(), 1.1920928955078125e-07);
    manager->addAction(instant, target, false);
    manager->addAction(longStep, target, false);
    step(0.1);
    // A delta of 5 s on a 1 s action clamps progress to 1.
    step(5.0);
    EXPECT_EQ(instant->progress, (std::vector<ccTime>{0, 1}));
    EXPECT_EQ(longStep->progress, (std::vector<ccTime>{0, 1}));
    EXPECT_EQ(instant->stops, 1);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 0u);
}

TEST_F(ActionManagerTest, RestartedIntervalActionStartsFromTheBeginning) {
    Recorder* action = recorder("a", 1.0);
    manager->addAction(action, target, false);
    step(0.5);
    step(0.5);
    // Removing and re-adding resets elapsed time, so the re-added action begins again at progress
    // 0.
    manager->removeAction(action);
    manager->addAction(action, other, false);
    step(0.5);
    EXPECT_EQ(action->progress, (std::vector<ccTime>{0, 0.5, 0}));
    EXPECT_EQ(action->elapsed(), 0);
}

// Actions that remove themselves, their target's actions and other actions
// from their own step. Target "t" runs t1, t2, t3; "o" runs o1. The hook runs
// once, in t1's or t2's second step.
struct RemovalCase {
    // Names which of t1 or t2 carries the hook.
    const char* name;
    const char* hookIn;
    std::function<void(CCActionManager&, Object* t, Object* o, Recorder* const* t123)> hook;
    // Whether the hook removes the hooked action itself.
    bool removesHooked;
    Calls secondStep;
    Calls thirdStep;
};

class ActionRemovalDuringStep : public ActionManagerTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(ActionRemovalDuringStep, TheStepStaysConsistent) {
    const RemovalCase& c = GetParam();
    Recorder* t123[3] = {recorder("t1"), recorder("t2"), recorder("t3")};
    for (Recorder* r : t123) manager->addAction(r, target, false);
    manager->addAction(recorder("o1"), other, false);
    // The first step runs all four actions. The hook is set after it, so it fires in the second
    // step.
    step();

    Recorder* hooked = std::string(c.hookIn) == "t1" ? t123[0] : t123[1];
    bool done = false;
    hooked->afterStep = [&] {
        if (done) return;
        done = true;
        c.hook(*manager, target, other, t123);
    };
    int questionsBefore = hooked->doneQuestions;
    EXPECT_EQ(step(), c.secondStep);
    // An action removed in its own step is neither asked whether it is done nor stopped.
    EXPECT_EQ(hooked->doneQuestions - questionsBefore, c.removesHooked ? 0 : 1);
    EXPECT_EQ(hooked->stops, 0);
    EXPECT_EQ(step(), c.thirdStep);
}

// Earlier actions have already run by the time of removal, so only the next step shows them gone.
// Later actions and the next target are skipped at once.
INSTANTIATE_TEST_SUITE_P(
    ActionManager, ActionRemovalDuringStep,
    testing::Values(
        RemovalCase{"RemovesItself", "t1",
                    [](CCActionManager& m, Object*, Object*, Recorder* const* t) { m.removeAction(t[0]); },
                    true, {"t1", "t2", "t3", "o1"}, {"t2", "t3", "o1"}},
        RemovalCase{"RemovesAllActionsOfItsTarget", "t1",
                    [](CCActionManager& m, Object* target, Object*, Recorder* const*) {
                        // t2 and t3 are skipped in this step, while o1 on the other target still
                        // runs.
                        m.removeAllActionsFromTarget(target);
                    },
                    true, {"t1", "o1"}, {"o1"}},
        RemovalCase{"RemovesAnEarlierAction", "t2",
                    [](CCActionManager& m, Object*, Object*, Recorder* const* t) { m.removeAction(t[0]); },
                    false, {"t1", "t2", "t3", "o1"}, {"t2", "t3", "o1"}},
        RemovalCase{"RemovesALaterAction", "t1",
                    [](CCActionManager& m, Object*, Object*, Recorder* const* t) { m.removeAction(t[1]); },
                    false, {"t1", "t3", "o1"}, {"t1", "t3", "o1"}},
        RemovalCase{"RemovesTheNextTarget", "t1",
                    [](CCActionManager& m, Object*, Object* other, Recorder* const*) {
                        // o's whole record goes, so o1 runs neither in this step nor after.
                        m.removeAllActionsFromTarget(other);
                    },
                    false, {"t1", "t2", "t3"}, {"t1", "t2", "t3"}},
        RemovalCase{"RemovesEverything", "t2",
                    [](CCActionManager& m, Object*, Object*, Recorder* const*) { m.removeAllActions(); },
                    true, {"t1", "t2"}, {}},
        RemovalCase{"RemovesByTag", "t1",
                    [](CCActionManager& m, Object* target, Object*, Recorder* const* t) {
                        // Only t3 carries tag 7, so it alone is removed and skipped.
                        t[2]->setTag(7);
                        m.removeActionByTag(7, target);
                    },
                    false, {"t1", "t2", "o1"}, {"t1", "t2", "o1"}}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(ActionManagerTest, TargetHeldOnlyByTheManagerLivesThroughItsTurn) {
    // detach hands out the only reference. After the manager retains the target and the release
    // below, the manager is its sole owner.
    Target* alone = newObject<Target>().detach();
    Recorder* first = recorder("first");
    manager->addAction(first, alone, false);
    manager->addAction(recorder("second"), alone, false);
    alone->release();
    first->afterStep = [&] {
        manager->removeAllActionsFromTarget(alone);
        EXPECT_EQ(alone->retainCount(), 1u);  // the record outlives the removal until its turn ends
    };
    // The target is freed once first's turn ends, and second never runs.
    EXPECT_EQ(step(), Calls{"first"});
    EXPECT_TRUE(step().empty());
}

TEST_F(ActionManagerTest, StoppingARunningActionReleasesItWithoutStop) {
    Recorder* action = recorder("a");
    // Our extra reference keeps the action alive after the manager lets go, so its count can still
    // be read.
    Recorder* kept = retained(action);
    manager->addAction(action, target, false);
    step();
    EXPECT_EQ(action->retainCount(), 3u);  // ours, the pool's, the manager's
    // Removing a running action releases it and its target's record without calling stop.
    manager->removeAction(action);
    EXPECT_EQ(action->retainCount(), 2u);
    EXPECT_EQ(action->stops, 0);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 0u);
    EXPECT_EQ(target->retainCount(), 1u);
    kept->release();
}

TEST_F(ActionManagerTest, ActionWhoseStopRemovesItselfIsReleasedOnce) {
    // With 0.1 s duration, the second step makes it done. Its stop hook removes it while the
    // manager is also finishing it, and it is still released only once. b runs after it in the
    // same step.
    Recorder* action = recorder("a", 0.1);
    action->onStop = [this, action] { manager->removeAction(action); };
    manager->addAction(action, target, false);
    manager->addAction(recorder("b"), target, false);
    step(0.1);
    EXPECT_EQ(step(0.1), (Calls{"a", "b"}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->retainCount(), 1u);  // only the autorelease pool's reference is left
    EXPECT_EQ(step(0.1), Calls{"b"});
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirElapsedTime) {
    Recorder* action = recorder("a", 1.0);
    // Filed paused, the action is not stepped until the target is resumed.
    manager->addAction(action, target, true);  // filed paused, as for a node that is not running
    EXPECT_TRUE(step().empty());
    manager->resumeTarget(target);
    // Two steps give 0 and 0.25. The step while paused is skipped, and after resume the next gives
    // 0.5, so elapsed time survives the pause.
    step(0.25);
    step(0.25);
    manager->pauseTarget(target);
    step(0.25);
    manager->resumeTarget(target);
    step(0.25);
    EXPECT_EQ(action->progress, (std::vector<ccTime>{0, 0.25, 0.5}));

    // An existing record keeps its flag: paused = true is ignored.
    manager->addAction(recorder("b"), target, true);
    EXPECT_EQ(step(), (Calls{"a", "b"}));

    manager->pauseTarget(other);  // no record: nothing happens
    manager->resumeTarget(other);
    EXPECT_EQ(other->retainCount(), 1u);
}

TEST_F(ActionManagerTest, PauseAllRunningActionsAnswersTheTargetsItPaused) {
    manager->addAction(recorder("t"), target, false);
    manager->addAction(recorder("o"), other, true);
    // Only targets that were running are answered. other was already paused, so resuming the
    // answered set leaves it paused.
    CCTargetSet paused = manager->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].get(), target.get());
    EXPECT_TRUE(step().empty());
    manager->resumeTargets(paused);
    EXPECT_EQ(step(), Calls{"t"});
}

TEST_F(ActionManagerTest, TagLookupsActOnTheFirstMatchOnly) {
    Recorder* first = recorder("first");
    Recorder* second = recorder("second");
    first->setTag(3);
    second->setTag(3);
    manager->addAction(first, target, false);
    manager->addAction(second, target, false);
    EXPECT_EQ(manager->getActionByTag(3, target), first);
    EXPECT_EQ(manager->getActionByTag(4, target), nullptr);
    EXPECT_EQ(manager->getActionByTag(3, other), nullptr);
    // Removing by tag removes only the first match, so second becomes the answer for tag 3.
    manager->removeActionByTag(3, target);
    EXPECT_EQ(manager->getActionByTag(3, target), second);
    // Unknown tags, targets without records and null arguments are all quietly ignored.
    manager->removeActionByTag(9, target);
    manager->removeActionByTag(3, other);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 1u);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeAllActionsFromTarget(other);
}

TEST_F(ActionManagerTest, AddingARunningActionAgainRaises) {
    Recorder* action = recorder("a");
    manager->addAction(action, target, false);
    // The action is already running, so adding it again raises on any target and leaves the counts
    // unchanged.
    EXPECT_THROW(manager->addAction(action, target, false), EngineException);
    EXPECT_THROW(manager->addAction(action, other, false), EngineException);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 1u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 0u);
    // Once removed it may run again.
    manager->removeAction(action);
    manager->addAction(action, other, false);
    EXPECT_EQ(step(), Calls{"a"});
}

TEST_F(ActionManagerTest, ReleasingTheManagerReleasesEveryTargetAndAction) {
    Recorder* action = retained(recorder("a"));
    manager->addAction(action, target, false);
    manager->addAction(recorder("b"), other, false);
    // Destroying the manager releases every target and action without calling stop on them.
    manager = nullptr;
    EXPECT_EQ(target->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 1u);
    EXPECT_EQ(action->retainCount(), 2u);  // ours and the pool's
    EXPECT_EQ(action->stops, 0);
    action->release();
}

TEST_F(ActionManagerTest, ActionsStepFirstWithTheScaledDeltaWhenScheduled) {
    Ref<CCScheduler> scheduler = newObject<CCScheduler>();
    struct Watcher : Object {
        Recorder* action = nullptr;
        size_t seen = 0;
        void update(ccTime) { seen = action->progress.size(); }
    };
    Ref<Watcher> watcher = newObject<Watcher>();
    Recorder* action = recorder("a", 1.0);
    watcher->action = action;
    scheduler->scheduleUpdateForTarget(watcher.get(), -1, false);
    // The manager is scheduled at the lowest priority value and the watcher at -1. The watcher
    // seeing two progress entries shows the manager's update came first in each frame.
    scheduler->scheduleUpdateForTarget(manager.get(), CCSchedulerLowestPriority, false);
    manager->addAction(action, target, false);
    // A time scale of 0.5 turns each 0.5 update into 0.25, so the second step reports 0.25.
    scheduler->setTimeScale(0.5);
    scheduler->update(0.5);
    scheduler->update(0.5);
    EXPECT_EQ(action->progress, (std::vector<ccTime>{0, 0.25}));
    EXPECT_EQ(watcher->seen, 2u);  // the action had stepped before the watcher's update
    scheduler->unscheduleAll();
}

TEST(ActionModel, CopiesCarryTheConfigurationOnly) {
    CCAction* plain = CCAction::action();
    plain->setTag(5);
    // The plain action is started on itself only to give it a target, and the copy drops that
    // target.
    plain->startWithTarget(plain);
    Ref<CCAction> plainCopy = Ref<CCAction>::adopt(plain->copy());
    // The plain action's copy keeps its tag, and it reports done.
    EXPECT_EQ(plainCopy->tag(), 5);
    EXPECT_EQ(plainCopy->target(), nullptr);
    EXPECT_TRUE(plainCopy->isDone());

    CCActionInterval* interval = CCActionInterval::actionWithDuration(2.0);
    interval->setTag(5);
    interval->step(0);
    interval->step(1.0);
    Ref<CCActionInterval> intervalCopy = Ref<CCActionInterval>::adopt(interval->copy());
    EXPECT_STREQ(intervalCopy->className(), "CCActionInterval");
    EXPECT_EQ(intervalCopy->duration(), 2.0);
    // An interval copy keeps the duration but goes back to the default tag and to zero elapsed
    // time.
    EXPECT_EQ(intervalCopy->tag(), -1);
    EXPECT_EQ(intervalCopy->elapsed(), 0);
    EXPECT_EQ(interval->reverse(), nullptr);

    // An interval action is always made with a duration.
    EXPECT_EQ(newObject<CCActionInterval>(), nullptr);
}

TEST(ActionModel, Descriptions) {
    CCAction* action = CCAction::action();
    action->setTag(-1);
    char expected[96];
    // The description includes the object's address, so the expected text is formatted with the
    // same pointer.
    std::snprintf(expected, sizeof expected, "<CCAction = %p | Tag = -1>", static_cast<void*>(action));
    EXPECT_EQ(action->description(), expected);
    Ref<CCActionManager> manager = newObject<CCActionManager>();
    std::snprintf(expected, sizeof expected, "<CCActionManager = %p>", static_cast<void*>(manager.get()));
    EXPECT_EQ(manager->description(), expected);
}

}  // namespace
