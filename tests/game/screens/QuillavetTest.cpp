// The rating prompt: counting on its worker, the conditions for the prompt,
// one alert at a time, and what each answer does, with touches on the alert's
// buttons through the director.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/CDAudioManager.h"
#include "game/save/ArchivedObject.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/linux/services/ServiceSettings.h"
#include "tests/game/screens/AlertSceneTest.h"
#include "tests/support/LogCapture.h"

namespace {

// Indices of the alert's buttons in the order buttonTitleAtIndex reports them.
enum Button : int64_t { kNoThanks = 0, kRate = 1, kRemindLater = 2 };

// Each test writes counts into the defaults and drives launches and significant events. It lets
// the worker finish and the main queue run before looking at the alert.
class QuillavetTest : public AlertSceneTest {
protected:
    void SetUp() override {
        AlertSceneTest::SetUp();
        // A skipped base setup leaves nothing to configure, so settings are not touched.
        if (IsSkipped()) return;
        ServiceSettings settings;
        settings.storeAppId = "1234567";
        setServiceSettings(settings);
    }
    void TearDown() override {
        // Cleared so later tests start from default service settings.
        setServiceSettings({});
        AlertSceneTest::TearDown();
    }

    NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }
    // Lets the worker count, then runs what it asked of the main thread.
    void settle() {
        // Order matters: the worker must finish posting its main-thread work before draining, or
        // an alert it asked for could be missed.
        Quillavet::sharedInstance()->waitForWorker();
        drainMainQueue();
    }
    void launch() {
        // The launch is counted on the worker; settle then shows any alert it asked for.
        Quillavet::appLaunched(true);
        settle();
    }
    void events(int count, bool canPrompt = true) {
        // All events are queued before one settle, so the worker may ask for several prompts in a
        // row.
        for (int i = 0; i < count; ++i) Quillavet::userDidSignificantEvent(canPrompt);
        settle();
    }
    // The counts of this version as if it had been used so far.
    void used(int64_t uses, int64_t significantEvents) {
        // Version 1.0 matches the app info these tests start with, so the counts are not reset as
        // for a new version.
        defaults()->setString("1.0", "kQuillavetCurrentVersion");
        // First use lies 600 seconds back.
        defaults()->setDouble(services->now - 600, "kQuillavetFirstUseDate");
        defaults()->setInteger(uses, "kQuillavetUseCount");
        defaults()->setInteger(significantEvents, "kQuillavetSignificantEventCount");
    }
    AlertView* alert() {
        const std::vector<AlertView*> shown = alertsShown();
        // Only the first alert is looked at; OneAlertAtATimeAndRatePaysOnce checks that no more
        // than one shows.
        return shown.empty() ? nullptr : shown.front();
    }
    void press(Button button) {
        ASSERT_NE(alert(), nullptr);
        tap(alert()->buttonAtIndex(button));
    }
    int coins() { return GameState::sharedInstance()->getCoins(); }
};

TEST_F(QuillavetTest, ThePromptComesOnlyWhenEveryConditionHolds) {
    // The defaults meet every condition: 2 uses, 4 events, not declined or rated, no reminder,
    // first use 600 s ago, a reachable network and prompting allowed. Each case changes one field.
    struct Case {
        const char* name;
        int64_t uses = 2;
        int64_t eventsBefore = 4;
        bool declined = false;
        bool rated = false;
        double remindedSecondsAgo = -1;  // below 0: never
        double firstUseSecondsAgo = 600;
        std::optional<uint32_t> flags = kReachabilityReachable;
        bool canPrompt = true;
        bool shown = true;
    };
    const std::vector<Case> cases = {
        {.name = "all conditions met"},
        {.name = "one use only", .uses = 1, .shown = false},
        {.name = "four events only", .eventsBefore = 3, .shown = false},
        {.name = "declined", .declined = true, .shown = false},
        {.name = "rated", .rated = true, .shown = false},
        {.name = "reminded an hour ago", .remindedSecondsAgo = 3600, .shown = false},
        {.name = "reminded a day ago", .remindedSecondsAgo = 86400},
        {.name = "first use ahead of the clock", .firstUseSecondsAgo = -60, .shown = false},
        {.name = "no network", .flags = 0u, .shown = false},
        {.name = "flags unreadable", .flags = std::nullopt, .shown = false},
        {.name = "a connection would be needed",
         .flags = kReachabilityReachable | kReachabilityConnectionRequired,
         .shown = false},
        {.name = "a transient connection", .flags = kReachabilityTransientConnection},
        {.name = "may not prompt", .canPrompt = false, .shown = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        used(c.uses, c.eventsBefore);
        // Overrides the date used() wrote, so a case can put first use in the future: -60 gives
        // now + 60.
        defaults()->setDouble(services->now - c.firstUseSecondsAgo, "kQuillavetFirstUseDate");
        defaults()->setBool(c.declined, "kQuillavetDeclinedToRate");
        defaults()->setBool(c.rated, "kQuillavetRatedCurrentVersion");
        // 0 means no reminder; otherwise the date lies remindedSecondsAgo back, e.g. now - 3600
        // for an hour.
        defaults()->setDouble(c.remindedSecondsAgo < 0 ? 0 : services->now - c.remindedSecondsAgo,
                              "kQuillavetReminderRequestDate");
        services->reachability->setFlags(c.flags);
        LogCapture log;
        // This event makes the fifth in the default case (4 + 1), and with 2 uses that is enough
        // to prompt; 3 + 1 is not.
        events(1, c.canPrompt);
        EXPECT_EQ(alert() != nullptr, c.shown);
        // The error is logged only when the flags cannot be read and prompting was allowed, so
        // reachability is consulted only then.
        EXPECT_EQ(log.contains("Error. Could not recover network reachability flags"), !c.flags && c.canPrompt);
        // The event is counted whether or not the prompt shows.
        EXPECT_EQ(defaults()->integerForKey("kQuillavetSignificantEventCount"), c.eventsBefore + 1);
        // Hidden so each case starts without an alert.
        Quillavet::sharedInstance()->hideRatingAlert();
        EXPECT_EQ(alert(), nullptr);
    }
}

TEST_F(QuillavetTest, TheFirstLaunchNeverPromptsTheSecondDoes) {
    launch();
    // Five events after only the first launch still show nothing.
    events(5);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(defaults()->stringForKey("kQuillavetCurrentVersion"), "1.0");
    // The first launch stores the version, the clock as first-use date and one use.
    EXPECT_EQ(defaults()->doubleForKey("kQuillavetFirstUseDate"), services->now.load());
    EXPECT_EQ(defaults()->integerForKey("kQuillavetUseCount"), 1);

    // The second launch makes two uses, and with five events counted it prompts by itself.
    launch();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "Rate 5 stars to get 100 coins?");
    EXPECT_EQ(alert()->message(),
              "If you enjoy using Kestrova, would you mind taking a moment to rate it? It won't take more than a "
              "minute. Thanks for your support!");
    EXPECT_EQ(alert()->buttonTitleAtIndex(kNoThanks), "No, Thanks");
    EXPECT_EQ(alert()->buttonTitleAtIndex(kRate), "Rate Kestrova");
    EXPECT_EQ(alert()->buttonTitleAtIndex(kRemindLater), "Remind me later");
    EXPECT_EQ(defaults()->integerForKey("kQuillavetUseCount"), 2);
}

TEST_F(QuillavetTest, OneAlertAtATimeAndRatePaysOnce) {
    used(2, 4);
    // Each of the three events meets the conditions, yet only one alert may show.
    events(3);  // three prompts asked for
    ASSERT_EQ(alertsShown().size(), 1u);
    const int before = coins();
    // The Rate button's box in world space, kept so the same spot can be tapped after the alert is
    // gone.
    const CGRect rateBox{alert()->buttonAtIndex(kRate)->convertToWorldSpace({0, 0}),
                         alert()->buttonAtIndex(kRate)->contentSize()};
    press(kRate);
    // Rating pays 100 coins, marks this version rated and opens the store page for the configured
    // id.
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(defaults()->boolForKey("kQuillavetRatedCurrentVersion"));
    EXPECT_EQ(services->opener->opened, std::vector<std::string>{"https://store.example/app/id1234567"});

    // A tap where the Rate button stood must no longer pay or show anything.
    tapAt({rateBox.origin.x + rateBox.size.width / 2, rateBox.origin.y + rateBox.size.height / 2});
    events(5);
    launch();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(coins(), before + 100);
    // The lambda drops the cached state and reloads it, so equal coins show that the payment was
    // written out.
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), [] {
        GameState::purgeSharedInstance();
        return GameState::sharedInstance()->getCoins();
    }()) << "the coins are saved";
}

TEST_F(QuillavetTest, APromptAskedForBeforeTheAnswerIsNotShownAfterIt) {
    used(2, 4);
    events(1);
    ASSERT_NE(alert(), nullptr);
    const int before = coins();
    // A sixth event asks for another prompt, which waits undrained in the main queue while Rate is
    // pressed.
    Quillavet::userDidSignificantEvent(true);
    Quillavet::sharedInstance()->waitForWorker();  // its prompt waits in the main queue
    press(kRate);
    // The queued prompt runs only after the answer and must find this version rated.
    drainMainQueue();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(coins(), before + 100);
}

TEST_F(QuillavetTest, TheReviewLinkFollowsTheSystemVersionAndNeedsAStoreId) {
    struct Case {
        const char* version;
        const char* storeId;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"9.0", "1234567", {"https://store.example/app/id1234567"}},
        {"7.0", "1234567", {"https://store.example/app/id1234567"}},
        {"6.1.3", "1234567", {"https://store.example/review?type=software&id=1234567"}},
        {"9.0", "", {}},
        {"9.0", "12 34;x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.storeId);
        DeviceProfile device = DeviceProfile::phone();
        device.systemVersion = c.version;
        setDeviceProfile(device);
        ServiceSettings settings;
        settings.storeAppId = c.storeId;
        setServiceSettings(settings);
        services->opener->opened.clear();
        const int before = coins();
        // Called directly, without an alert, so only the link and the payment are checked.
        Quillavet::rateApp();
        EXPECT_EQ(services->opener->opened, c.opened);
        EXPECT_EQ(coins(), before + 100) << "paid whether or not the page opens";
    }
}

TEST_F(QuillavetTest, NoThanksLastsUntilANewVersion) {
    used(2, 4);
    events(1);
    // The decline is stored and holds through later launches and events of the same version.
    press(kNoThanks);
    EXPECT_TRUE(defaults()->boolForKey("kQuillavetDeclinedToRate"));
    launch();
    events(5);
    EXPECT_EQ(alert(), nullptr);

    // A new version met at launch resets the counts to one use, no events and no decline, with
    // first use now.
    setApplicationInfo({"Kestrova", "1.1"});
    launch();
    EXPECT_EQ(defaults()->stringForKey("kQuillavetCurrentVersion"), "1.1");
    EXPECT_EQ(defaults()->integerForKey("kQuillavetUseCount"), 1);
    EXPECT_EQ(defaults()->integerForKey("kQuillavetSignificantEventCount"), 0);
    EXPECT_FALSE(defaults()->boolForKey("kQuillavetDeclinedToRate"));
    EXPECT_EQ(defaults()->doubleForKey("kQuillavetFirstUseDate"), services->now.load());

    setApplicationInfo({"Kestrova", "1.2"});
    events(1);  // a new version met through an event
    // Met through an event, the new version starts with no uses and a first-use date of 0, and
    // counts that one event.
    EXPECT_EQ(defaults()->integerForKey("kQuillavetUseCount"), 0);
    EXPECT_EQ(defaults()->integerForKey("kQuillavetSignificantEventCount"), 1);
    EXPECT_EQ(defaults()->doubleForKey("kQuillavetFirstUseDate"), 0);
    // Two launches and four more events bring the counts to 2 uses and 5 events, enough to prompt.
    launch();
    launch();
    events(4);
    EXPECT_NE(alert(), nullptr);
}

TEST_F(QuillavetTest, RemindMeLaterWaitsOneDay) {
    used(2, 4);
    events(1);
    press(kRemindLater);
    EXPECT_EQ(defaults()->doubleForKey("kQuillavetReminderRequestDate"), services->now.load());
    // 86399 seconds is one short of a day, so no prompt yet; one more second makes exactly 86400
    // and the prompt returns.
    services->now = services->now + 86399;
    events(1);
    EXPECT_EQ(alert(), nullptr);
    services->now = services->now + 1;
    events(1);
    EXPECT_NE(alert(), nullptr);
}

TEST_F(QuillavetTest, ResigningActiveDismissesTheAlertAndChangesNothing) {
    used(2, 4);
    events(1);
    ASSERT_NE(alert(), nullptr);
    // The saved defaults file, read before the notification; the same bytes afterwards show
    // nothing was written.
    const std::string file = documentsDirectory() + "/UserDefaults.plist";
    const std::optional<std::vector<uint8_t>> before = readFileContents(file);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillResignActiveNotification);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(readFileContents(file), before);
}

// The worker counts while the main thread asks for more counting, answers
// alerts and reads the same defaults; every count arrives.
TEST_F(QuillavetTest, TheWorkerAndTheMainThreadShareTheDefaultsSafely) {
    // Counts start at zero, so the final values must equal the loop's tallies.
    used(0, 0);
    int launches = 0;
    int significant = 0;
    for (int round = 0; round < 60; ++round) {
        // Every third round enters the foreground, so 60 rounds make 20 uses and 40 significant
        // events.
        if (round % 3 == 0) {
            Quillavet::appEnteredForeground(true);
            ++launches;
        } else {
            Quillavet::userDidSignificantEvent(true);
            ++significant;
        }
        drainMainQueue();
        // Read while the worker may be writing the same defaults; the value itself is not used.
        defaults()->integerForKey("kQuillavetUseCount");
        // Dismisses any alert drained this round, so prompts never stack up.
        Quillavet::sharedInstance()->hideRatingAlert();
    }
    // Waits for every queued count before checking the totals.
    settle();
    EXPECT_EQ(defaults()->integerForKey("kQuillavetUseCount"), launches);
    EXPECT_EQ(defaults()->integerForKey("kQuillavetSignificantEventCount"), significant);
}

}  // namespace
