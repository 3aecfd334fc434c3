/*
 * Tests display links: callbacks added to a run loop that fire on display refreshes. A virtual
 * clock drives the refreshes, so refresh numbers and timestamps are exact. The Firing helper gives
 * each test a fresh loop and clock, and records the clock's refresh count each time a link fires.
 * The cases cover the frame interval, the timestamp, invalidation releasing the loop's reference,
 * a callback replacing its own link, and several refreshes reported in one call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/shell/DisplayLink.h"

namespace {

// Runs a fresh run loop's refreshes on a virtual clock and records the
// refresh numbers at which a link fired.
struct Firing {
    RunLoop loop;
    VirtualDisplayClock clock;
    std::vector<std::uint64_t> fired;

    DisplayLink* addLink(int interval) {
        // clock.refreshes() counts the advances so far, so a firing on the first advance records
        // 1.
        DisplayLink* link = DisplayLink::displayLinkWithCallback([this](DisplayLink*) { fired.push_back(clock.refreshes()); });
        link->setFrameInterval(interval);
        link->addToRunLoop(loop);
        return link;
    }
    void run(int refreshes) {
        for (int i = 0; i < refreshes; ++i) clock.advance(loop);
    }
};

}  // namespace

TEST(DisplayLink, FiresOnceEveryFrameIntervalRefreshes) {
    struct Case {
        int interval;
        std::vector<std::uint64_t> fired;
    };
    // Intervals below 1 behave as 1. With 2 the link fires at refreshes 1, 3 and 5. With 15 only
    // refresh 1 fires among six, since the next firing would be 16.
    for (const Case& c : {Case{1, {1, 2, 3, 4, 5, 6}}, Case{0, {1, 2, 3, 4, 5, 6}}, Case{-3, {1, 2, 3, 4, 5, 6}},
                          Case{2, {1, 3, 5}}, Case{15, {1}}}) {
        Firing firing;
        firing.addLink(c.interval);
        firing.run(6);
        EXPECT_EQ(firing.fired, c.fired) << "interval " << c.interval;
    }
}

TEST(DisplayLink, TimestampIsTheVirtualRefreshTime) {
    Firing firing;
    DisplayLink* link = firing.addLink(15);
    // Before any firing the timestamp is 0.
    EXPECT_EQ(link->timestamp(), 0.0);
    firing.run(16);
    EXPECT_EQ(firing.fired, (std::vector<std::uint64_t>{1, 16}));
    // With interval 15 the second firing is refresh 16, at 16/60 seconds, so the virtual clock
    // runs at 60 refreshes a second.
    EXPECT_DOUBLE_EQ(link->timestamp(), 16.0 / 60);
}

TEST(DisplayLink, InvalidatedLinkNeverFiresAndTheLoopLetsItGo) {
    Firing firing;
    Ref<DisplayLink> link(firing.addLink(1));
    firing.run(1);
    // The count is read after one run instead of assumed, so it includes whatever references the
    // loop holds.
    uint32_t heldByLoop = link->retainCount();
    link->invalidate();
    // invalidate drops the loop's reference right away, not at the next refresh.
    EXPECT_EQ(link->retainCount(), heldByLoop - 1);
    EXPECT_FALSE(link->isValid());
    firing.run(3);
    EXPECT_EQ(firing.fired, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(firing.loop.displayLinkCount(), 0u);
}

// A director restarting its timer from inside the callback: the old link goes,
// the new one first fires at the next refresh, never twice in one.
TEST(DisplayLink, CallbackMayReplaceItsOwnLink) {
    RunLoop loop;
    VirtualDisplayClock clock;
    std::vector<std::uint64_t> fired;
    // callback is captured by reference, so each new link is built from the same function.
    // Invalidating first keeps exactly one link in the loop.
    std::function<void(DisplayLink*)> callback = [&](DisplayLink* current) {
        fired.push_back(clock.refreshes());
        current->invalidate();
        DisplayLink* next = DisplayLink::displayLinkWithCallback(callback);
        next->addToRunLoop(loop);
    };
    DisplayLink::displayLinkWithCallback(callback)->addToRunLoop(loop);
    for (int i = 0; i < 3; ++i) clock.advance(loop);
    // Each replacement fires at the refresh after the one that added it, never again in the same
    // refresh.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(loop.displayLinkCount(), 1u);
}

TEST(DisplayLink, RefreshesPassedTogetherFireOnce) {
    Firing firing;
    firing.addLink(2);
    // The second argument is the number of refreshes that passed. The five passed at once give the
    // link at most one firing, and interval 2 over these three calls is expected to fire twice.
    firing.loop.displayRefresh(1.0, 1);
    firing.loop.displayRefresh(2.0, 5);
    firing.loop.displayRefresh(3.0, 1);
    EXPECT_EQ(firing.fired.size(), 2u);
}
