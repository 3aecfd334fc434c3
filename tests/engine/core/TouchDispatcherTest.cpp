/*
 * Tests the dispatcher that routes touches to one-by-one delegates, which claim single touches and
 * may swallow them, and to all-at-once delegates, which get the set left over. Recorder delegates
 * log each call into the fixture's log and can run a hook when a touch begins. The fixture's send
 * builds a TouchSet and event and calls the dispatcher entry for the touch type. The cases cover
 * priority order, claiming and swallowing, operation masks, changes made during a dispatch that
 * wait for its end, removal while a delegate is running, and refusal of the wrong kind of
 * delegate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTouchHandler.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/ui/Touch.h"

namespace {

using Log = std::vector<std::string>;

// A one-by-one delegate that records its calls and claims touches when told to.
class TargetedRecorder : public Object, public CCTouchOneByOneDelegate {
public:
    // Claims default to true and the operation mask to all operations.
    static Ref<TargetedRecorder> make(std::string name, Log* log, bool claims = true,
                                      uint32_t operations = CCTouchOperationAll) {
        Ref<TargetedRecorder> recorder = newObject<TargetedRecorder>();
        recorder->name = std::move(name);
        recorder->log = log;
        recorder->claims = claims;
        recorder->operations = operations;
        return recorder;
    }
    // Sets the flag, when given, so a test can see the moment the last reference goes.
    ~TargetedRecorder() override {
        if (destroyed) *destroyed = true;
    }

    uint32_t targetedTouchOperations() const override { return operations; }
    bool ccTouchBegan(Touch* touch, const TouchEvent*) override {
        log->push_back(name + " began");
        if (onBegan) onBegan();
        // The hook runs before the claim is decided; with onlyTouch set, every other touch is
        // declined.
        return claims && (!onlyTouch || touch == onlyTouch);
    }
    void ccTouchMoved(Touch*, const TouchEvent*) override { log->push_back(name + " moved"); }
    void ccTouchEnded(Touch*, const TouchEvent*) override { log->push_back(name + " ended"); }
    void ccTouchCancelled(Touch*, const TouchEvent*) override { log->push_back(name + " cancelled"); }

    std::string name;
    Log* log = nullptr;
    bool claims = true;
    Touch* onlyTouch = nullptr;  // when set, the only touch it claims
    // Mask of the operations the dispatcher may call, read through targetedTouchOperations.
    uint32_t operations = CCTouchOperationAll;
    std::function<void()> onBegan;
    bool* destroyed = nullptr;
};

// An all-at-once delegate that records each call with the number of touches it got.
class StandardRecorder : public Object, public CCTouchAllAtOnceDelegate {
public:
    static Ref<StandardRecorder> make(std::string name, Log* log, uint32_t operations = CCTouchOperationAll) {
        Ref<StandardRecorder> recorder = newObject<StandardRecorder>();
        recorder->name = std::move(name);
        recorder->log = log;
        recorder->operations = operations;
        return recorder;
    }

    uint32_t standardTouchOperations() const override { return operations; }
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent*) override {
        record("began", touches);
        if (onBegan) onBegan();
    }
    void ccTouchesMoved(const TouchSet& touches, const TouchEvent*) override { record("moved", touches); }
    void ccTouchesEnded(const TouchSet& touches, const TouchEvent*) override { record("ended", touches); }
    void ccTouchesCancelled(const TouchSet& touches, const TouchEvent*) override { record("cancelled", touches); }

    void record(const char* what, const TouchSet& touches) {
        // Keeps the address of the set it was handed, to tell whether the dispatcher passed the
        // caller's own set.
        lastSet = &touches;
        // Entries read "<name> <operation> <count>".
        log->push_back(name + " " + what + " " + std::to_string(touches.count()));
    }

    std::string name;
    Log* log = nullptr;
    uint32_t operations = CCTouchOperationAll;
    std::function<void()> onBegan;
    const TouchSet* lastSet = nullptr;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Two distinct touches; send without a list uses first.
    TouchDispatcherTest() {
        first = Touch::touchAt({10, 10}, 0);
        second = Touch::touchAt({20, 20}, 0);
    }

    // Sends one event of the kind for the given touches.
    void send(CCTouchType type, std::initializer_list<Touch*> touches) {
        // A new set and event for each call; the event wraps the same set.
        TouchSet set;
        for (Touch* touch : touches) set.add(touch);
        const TouchEvent event(0, set);
        switch (type) {
            case CCTouchType::Began: dispatcher->touchesBegan(set, &event); break;
            case CCTouchType::Moved: dispatcher->touchesMoved(set, &event); break;
            case CCTouchType::Ended: dispatcher->touchesEnded(set, &event); break;
            case CCTouchType::Cancelled: dispatcher->touchesCancelled(set, &event); break;
        }
    }
    void send(CCTouchType type) { send(type, {first}); }
    // Hands back the log and leaves it empty.
    Log takeLog() { return std::exchange(log, {}); }

    Ref<CCTouchDispatcher> dispatcher = newObject<CCTouchDispatcher>();
    Ref<Touch> first;
    Ref<Touch> second;
    Log log;
};

TEST_F(TouchDispatcherTest, HandlersAreServedInAscendingPriorityNewestFirstAmongEquals) {
    auto a = TargetedRecorder::make("a", &log, false);
    auto b = TargetedRecorder::make("b", &log, false);
    auto c = TargetedRecorder::make("c", &log, false);
    auto d = TargetedRecorder::make("d", &log, false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addTargetedDelegate(b, -128, true);
    dispatcher->addTargetedDelegate(c, 0, true);
    dispatcher->addTargetedDelegate(d, 1, true);
    auto sa = StandardRecorder::make("sa", &log);
    auto sb = StandardRecorder::make("sb", &log);
    auto sc = StandardRecorder::make("sc", &log);
    auto sd = StandardRecorder::make("sd", &log);
    dispatcher->addStandardDelegate(sa, 0);
    dispatcher->addStandardDelegate(sb, -128);
    dispatcher->addStandardDelegate(sc, 0);
    dispatcher->addStandardDelegate(sd, 1);

    // One touch to everyone; all decline, so every handler logs.
    send(CCTouchType::Began);

    // Lower priority comes first and the newest comes first among equals (c before a). Every
    // targeted handler comes before any standard one, and the standard ones follow the same order.
    EXPECT_EQ(takeLog(), (Log{"b began", "c began", "a began", "d began", "sb began 1", "sc began 1", "sa began 1",
                              "sd began 1"}));
}

TEST_F(TouchDispatcherTest, SwallowedTouchesAreHiddenFromLaterHandlers) {
    struct Case {
        bool swallows;
        Log expected;
    };
    // claimer claims only first. With swallowing, first goes to claimer alone: the log shows
    // claimer for first, then claimer and next for second, and the standard handler gets just
    // second. Without swallowing, next also sees first, and the standard handler gets both.
    // Touches are offered one at a time, each to the targeted handlers in priority order.
    for (const Case& c : {Case{true, {"claimer began", "claimer began", "next began", "standard began 1",
                                      "claimer moved", "standard moved 1"}},
                          Case{false, {"claimer began", "next began", "claimer began", "next began",
                                       "standard began 2", "claimer moved", "standard moved 2"}}}) {
        SCOPED_TRACE(c.swallows);
        // A fresh dispatcher for each case; takeLog empties the log each time.
        dispatcher = newObject<CCTouchDispatcher>();
        auto claimer = TargetedRecorder::make("claimer", &log);
        auto next = TargetedRecorder::make("next", &log, false);
        auto standard = StandardRecorder::make("standard", &log);
        dispatcher->addTargetedDelegate(claimer, 0, c.swallows);
        dispatcher->addTargetedDelegate(next, 1, false);
        dispatcher->addStandardDelegate(standard, 0);
        claimer->onlyTouch = first;

        send(CCTouchType::Began, {first, second});
        // Moves go only to the handler that claimed the touch.
        send(CCTouchType::Moved, {first, second});

        EXPECT_EQ(takeLog(), c.expected);
    }
}

TEST_F(TouchDispatcherTest, ADeclinedTouchGoesToTheNextHandlerAndItsMovesNeverReachTheDecliner) {
    auto decliner = TargetedRecorder::make("decliner", &log, false);
    auto taker = TargetedRecorder::make("taker", &log, true);
    dispatcher->addTargetedDelegate(decliner, 0, true);
    dispatcher->addTargetedDelegate(taker, 1, true);

    send(CCTouchType::Began);
    send(CCTouchType::Moved);
    send(CCTouchType::Ended);

    // Only the claimer of a touch gets its moves and end.
    EXPECT_EQ(takeLog(), (Log{"decliner began", "taker began", "taker moved", "taker ended"}));
}

TEST_F(TouchDispatcherTest, AClaimEndsWithTheTouchEvenWithoutAnEndedOperation) {
    for (CCTouchType end : {CCTouchType::Ended, CCTouchType::Cancelled}) {
        // The mask leaves out ended and cancelled.
        auto delegate = TargetedRecorder::make("d", &log, true, CCTouchOperationBegan | CCTouchOperationMoved);
        dispatcher->addTargetedDelegate(delegate, 0, true);
        send(CCTouchType::Began);
        // findHandler answers the base handler, and this delegate was added as targeted.
        auto* handler = static_cast<CCTargetedTouchHandler*>(dispatcher->findHandler(delegate));
        EXPECT_TRUE(handler->claimedTouches().contains(first));

        send(end);
        // Once the touch has ended or been cancelled its claim is gone, so this move reaches no
        // one and only the began is logged.
        send(CCTouchType::Moved);

        EXPECT_FALSE(handler->claimedTouches().contains(first));
        EXPECT_EQ(takeLog(), (Log{"d began"}));
        // Removed so the next pass starts from a new handler.
        dispatcher->removeDelegate(delegate);
    }
}

TEST_F(TouchDispatcherTest, StandardHandlersGetOnlyTheOperationsTheyDeclare) {
    auto beganOnly = StandardRecorder::make("s", &log, CCTouchOperationBegan);
    dispatcher->addStandardDelegate(beganOnly, 0);

    send(CCTouchType::Began);
    send(CCTouchType::Moved);
    send(CCTouchType::Ended);

    // Only began is declared, so moves and ends are never delivered.
    EXPECT_EQ(takeLog(), (Log{"s began 1"}));
}

TEST_F(TouchDispatcherTest, WithoutTargetedHandlersStandardHandlersGetThePlatformsOwnSet) {
    auto standard = StandardRecorder::make("s", &log);
    dispatcher->addStandardDelegate(standard, 0);
    TouchSet set(first);
    const TouchEvent event(0, set);

    dispatcher->touchesBegan(set, &event);

    // The very set passed in reaches the delegate, not a copy.
    EXPECT_EQ(standard->lastSet, &set);
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringADispatchServeFromTheNextEvent) {
    auto late = TargetedRecorder::make("late", &log, false);
    auto lateStandard = StandardRecorder::make("lateStandard", &log);
    auto adder = TargetedRecorder::make("adder", &log, false);
    adder->onBegan = [&] {
        // Added while dispatching, so neither the targeted nor the standard handler sees this
        // event.
        dispatcher->addTargetedDelegate(late, -1, false);
        dispatcher->addStandardDelegate(lateStandard, 0);
    };
    dispatcher->addTargetedDelegate(adder, 0, false);

    send(CCTouchType::Began);
    EXPECT_EQ(takeLog(), (Log{"adder began"}));
    adder->onBegan = nullptr;

    send(CCTouchType::Began);
    // From the next event on, late runs before adder because of its priority of -1.
    EXPECT_EQ(takeLog(), (Log{"late began", "adder began", "lateStandard began 1"}));
}

TEST_F(TouchDispatcherTest, ADelegateRemovedByItsOwnCallbackOutlivesTheDispatch) {
    bool destroyed = false;
    auto other = TargetedRecorder::make("other", &log, false);
    TargetedRecorder* self = nullptr;
    {
        auto delegate = TargetedRecorder::make("self", &log, false);
        self = delegate.get();
        delegate->destroyed = &destroyed;
        // After this block the dispatcher's handler holds the only reference.
        dispatcher->addTargetedDelegate(delegate, 0, false);
    }
    dispatcher->addTargetedDelegate(other, 1, false);
    self->onBegan = [&] {
        dispatcher->removeDelegate(self);
        // Still alive and still registered until the event is over.
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(self->name, "self");
    };

    send(CCTouchType::Began);

    // The delegate lived until the event finished, and other still got the touch.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(takeLog(), (Log{"self began", "other began"}));
    // Only other's handler remains.
    EXPECT_EQ(dispatcher->targetedHandlers().size(), 1u);
}

TEST_F(TouchDispatcherTest, RemovingAndReaddingInOneCallbackKeepsTheOldHandlerAndPriority) {
    auto layer = StandardRecorder::make("layer", &log);
    dispatcher->addStandardDelegate(layer, 5);
    layer->onBegan = [&] {
        dispatcher->removeDelegate(layer);
        // Both calls wait for the end of the dispatch, and there the removal and the re-add cancel
        // out.
        dispatcher->addStandardDelegate(layer, -10);
    };
    CCTouchHandler* before = dispatcher->findHandler(layer);

    send(CCTouchType::Began);

    ASSERT_EQ(dispatcher->standardHandlers().size(), 1u);
    EXPECT_EQ(dispatcher->findHandler(layer), before);
    // The old handler stays, with priority 5 rather than -10.
    EXPECT_EQ(before->priority(), 5);
}

TEST_F(TouchDispatcherTest, AddingAndRemovingInOneCallbackAddsNothing) {
    auto adder = StandardRecorder::make("adder", &log);
    auto guest = StandardRecorder::make("guest", &log);
    dispatcher->addStandardDelegate(adder, 0);
    adder->onBegan = [&] {
        dispatcher->addStandardDelegate(guest, 0);
        dispatcher->removeDelegate(guest);
    };

    send(CCTouchType::Began);

    EXPECT_EQ(dispatcher->findHandler(guest), nullptr);
    // adder's own handler is untouched.
    EXPECT_EQ(dispatcher->findHandler(adder)->delegate(), adder.get());
}

TEST_F(TouchDispatcherTest, RemoveAllDelegatesFromACallbackAlsoRemovesHandlersAddedInThatEvent) {
    auto quitter = StandardRecorder::make("quitter", &log);
    auto second = StandardRecorder::make("second", &log);
    auto guest = TargetedRecorder::make("guest", &log);
    dispatcher->addStandardDelegate(quitter, 0);
    dispatcher->addStandardDelegate(second, 1);
    quitter->onBegan = [&] {
        dispatcher->addTargetedDelegate(guest, 0, true);
        dispatcher->removeAllDelegates();
    };

    send(CCTouchType::Began);

    // second still gets this event: the removal waits for the dispatch to end.
    EXPECT_EQ(takeLog(), (Log{"quitter began 1", "second began 1"}));
    EXPECT_TRUE(dispatcher->standardHandlers().empty());
    // guest, added within the same event, is removed as well.
    EXPECT_TRUE(dispatcher->targetedHandlers().empty());
}

TEST_F(TouchDispatcherTest, NothingIsDispatchedWhileDispatchIsOff) {
    auto standard = StandardRecorder::make("s", &log);
    dispatcher->addStandardDelegate(standard, 0);

    dispatcher->setDispatchEvents(false);
    send(CCTouchType::Began);
    EXPECT_TRUE(takeLog().empty());

    dispatcher->setDispatchEvents(true);
    send(CCTouchType::Began);
    // The event sent while off is dropped, not held, so only one began arrives.
    EXPECT_EQ(takeLog(), (Log{"s began 1"}));
}

TEST_F(TouchDispatcherTest, SetPriorityReordersAndWaitsForTheEndOfADispatch) {
    auto a = TargetedRecorder::make("a", &log, false);
    auto b = TargetedRecorder::make("b", &log, false);
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addTargetedDelegate(b, 1, false);
    // Outside a dispatch the new priority applies at once and moves a behind b.
    dispatcher->setPriority(2, a);
    send(CCTouchType::Began);
    EXPECT_EQ(takeLog(), (Log{"b began", "a began"}));

    // Inside a dispatch the change waits: the next event still serves b first, and the one after
    // serves a first.
    b->onBegan = [&] { dispatcher->setPriority(3, b); };
    send(CCTouchType::Began);
    EXPECT_EQ(takeLog(), (Log{"b began", "a began"}));
    b->onBegan = nullptr;
    send(CCTouchType::Began);
    EXPECT_EQ(takeLog(), (Log{"a began", "b began"}));
}

TEST_F(TouchDispatcherTest, OneRemovalRemovesOneHandlerOfEachKind) {
    auto both = TargetedRecorder::make("t", &log);
    auto standard = StandardRecorder::make("s", &log);
    dispatcher->addTargetedDelegate(both, 0, true);
    // The same delegate added twice gets two targeted handlers.
    dispatcher->addTargetedDelegate(both, 0, true);
    dispatcher->addStandardDelegate(standard, 0);
    // A null delegate is ignored.
    dispatcher->removeDelegate(nullptr);

    dispatcher->removeDelegate(both);
    dispatcher->removeDelegate(standard);

    // One removal drops one handler of each kind.
    EXPECT_EQ(dispatcher->targetedHandlers().size(), 1u);
    EXPECT_TRUE(dispatcher->standardHandlers().empty());
}

TEST_F(TouchDispatcherTest, ADelegateOfTheWrongKindIsRefused) {
    auto standard = StandardRecorder::make("s", &log);
    // A delegate of the all-at-once kind is refused as targeted, and a null one is refused as
    // standard.
    EXPECT_THROW(dispatcher->addTargetedDelegate(standard, 0, true), EngineException);
    EXPECT_THROW(dispatcher->addStandardDelegate(nullptr, 0), EngineException);
}

}  // namespace
