// The game's application run headless through the shell: its start-up, the
// first scene, the life cycle, the rewarded-video callbacks and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "engine/render/CCTextureCache.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/mainSceneHud.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/linux/services/Analytics.h"
#include "platform/linux/services/RecordingAnalytics.h"
#include "platform/linux/services/RecordingRewardedVideo.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/support/LogCapture.h"

namespace {

// Frames in one second of the virtual clock; frames(2 * kSecond) runs 120 frames.
constexpr int kSecond = 60;

// The launch steps the services see, in order, each marked when the window
// already showed the game's view.
using LaunchLog = std::vector<std::string>;

// Marks a step with " [view]" when rootView() is already non-null at the moment a service is
// called. For example, the sign-in is logged bare as "leaderboard sign-in", while analytics called
// after the view is set logs "analytics launch [view]".
std::string step(const char* name) { return std::string(name) + (rootView() ? " [view]" : ""); }

// Adds each sign-in request to the shared log, then lets the scripted leaderboard handle it as
// usual.
class LoggingLeaderboard : public ScriptedLeaderboard {
public:
    explicit LoggingLeaderboard(LaunchLog& log) : log_(log) {}
    void authenticateLocalPlayer() override {
        log_.push_back(step("leaderboard sign-in"));
        ScriptedLeaderboard::authenticateLocalPlayer();
    }

private:
    LaunchLog& log_;
};

class LoggingAnalytics : public RecordingAnalytics {
public:
    explicit LoggingAnalytics(LaunchLog& log) : log_(log) {}
    // Only Event hits are logged, named by their action, so other hit kinds sent during launch
    // stay out of the expected step list. Every hit still reaches the recording base class.
    void dispatch(const AnalyticsHit& hit) override {
        if (hit.kind == AnalyticsHit::Kind::Event) log_.push_back(step(("analytics " + hit.action).c_str()));
        RecordingAnalytics::dispatch(hit);
    }

private:
    LaunchLog& log_;
};

class LoggingRewardedVideo : public RecordingRewardedVideo {
public:
    explicit LoggingRewardedVideo(LaunchLog& log) : log_(log) {}
    // Logs the call and then forwards appId, signature and delegate unchanged, so the test can
    // also check which delegate was handed over.
    void start(const std::string& appId, const std::string& signature, RewardedVideoDelegate* delegate) override {
        log_.push_back(step("rewarded video start"));
        RecordingRewardedVideo::start(appId, signature, delegate);
    }

private:
    LaunchLog& log_;
};

// Installs the three logging services before each test so the launched AppController uses them.
// All three write to one steps vector, which gives the order of calls across services.
class AppControllerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setLeaderboardService(leaderboard);
        setAnalyticsService(analytics);
        setRewardedVideoNetwork(video);
    }
    // Runs the base teardown first, then waits for the leaderboard's worker before the three
    // services are unset.
    void TearDown() override {
        ScreenTest::TearDown();
        leaderboard->waitForWorker();
        setRewardedVideoNetwork(nullptr);
        setAnalyticsService(nullptr);
        setLeaderboardService(nullptr);
    }

    // Launches the game; the title (or the level) comes with the first frame.
    AppController& launchGame(int32_t level = 0) {
        // Takes the reference before the unique_ptr is moved into launch(), because app is empty
        // after the move.
        auto app = std::make_unique<AppController>(level);
        AppController& game = *app;
        launch(std::move(app));
        return game;
    }

    // Declared before the services that hold a reference to it, so it is constructed before they
    // are.
    LaunchLog steps;
    std::shared_ptr<LoggingLeaderboard> leaderboard = std::make_shared<LoggingLeaderboard>(steps);
    std::shared_ptr<LoggingAnalytics> analytics = std::make_shared<LoggingAnalytics>(steps);
    std::shared_ptr<LoggingRewardedVideo> video = std::make_shared<LoggingRewardedVideo>(steps);
    PlayableLevels levels;
};

}  // namespace

TEST_F(AppControllerTest, StartsTheServicesInOrderAndOpensTheTitleAtTheFirstLayout) {
    // With sign-in available, the leaderboard is asked before the view exists. Analytics and the
    // rewarded video start only after the view is set.
    leaderboard->available = true;
    AppController& game = launchGame();
    EXPECT_EQ(steps, (LaunchLog{"leaderboard sign-in", "analytics launch [view]", "rewarded video start [view]"}));
    EXPECT_EQ(analytics->dispatchInterval(), 30);
    EXPECT_EQ(game.tracker(), analyticsService()->defaultTracker().get());
    EXPECT_EQ(video->delegate, &game);
    EXPECT_EQ(rootView(), director()->view());
    EXPECT_EQ(director()->runningScene(), nullptr) << "the view has not been laid out yet";
    // Waits for Quillavet's worker so that the use count recorded at launch is in the defaults
    // before it is read.
    Quillavet::sharedInstance()->waitForWorker();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey("kQuillavetUseCount"), 1);

    // The title scene and its menu music appear only after the first frame, not at launch.
    frames(1);
    mainMenuScene* title = running<mainMenuScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(music, std::vector<std::string>{"menubgaudio.mp3"});
    rootView()->setNeedsLayout();
    frames(2);
    EXPECT_EQ(director()->runningScene(), title) << "a second layout starts nothing";

    // The store-purchase handler observes the store from the start.
    services->store->completePurchase("com.quindoral.kestrova.coins1", "t-1");
    // One frame lets the purchase handler run. The balance is 1100: the starting 100 (see the
    // rewarded-video test) plus 1000 for this product.
    frames(1);
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 1100);
}

TEST_F(AppControllerTest, WithoutALeaderboardNoSignInIsAsked) {
    leaderboard->available = false;
    launchGame();
    EXPECT_EQ(steps, (LaunchLog{"analytics launch [view]", "rewarded video start [view]"}));
    // With the leaderboard unavailable, the log starts at analytics and the authentication counter
    // stays at zero.
    EXPECT_EQ(leaderboard->authenticationRequests(), 0);
}

TEST_F(AppControllerTest, ALevelAskedForOpensAtOnceAndEscapePausesAndResumesIt) {
    launchGame(1);
    // Level 1 is asked for at launch; two seconds of frames build it and let its clock run.
    frames(2 * kSecond);
    mainSceneLayer* level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(level->timeLeft(), 90) << "the level's clock runs";
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_FALSE(manager->paused()) << "the activation at launch came before the level was built";
    // The menu track still plays first even when a level is asked for at launch; the level's own
    // track follows it.
    EXPECT_EQ(music, (std::vector<std::string>{"menubgaudio.mp3", "bgaudio.mp3"}));

    // The first back request pauses the level and adds a PauseLayer to the HUD without quitting;
    // the second one acts as Resume.
    shell().requestBack();
    EXPECT_TRUE(manager->paused());
    ASSERT_NE(firstNodeOf<PauseLayer>(level->hud()), nullptr);
    EXPECT_FALSE(shell().isTerminated());
    shell().requestBack();
    EXPECT_FALSE(manager->paused());
    EXPECT_EQ(firstNodeOf<PauseLayer>(level->hud()), nullptr) << "the pause screen went with its Resume";
    EXPECT_TRUE(level->hud()->pauseBtn()->visible());
}

TEST_F(AppControllerTest, FocusLostThenGainedPausesTheDirectorAndTheLevelOpensItsPauseScreen) {
    launchGame(1);
    frames(kSecond);
    mainSceneLayer* level = runningLevel();
    ASSERT_NE(level, nullptr);
    // Clears the calls made during launch so that only those caused by regaining focus are
    // compared.
    video->calls.clear();

    // Resigning pauses the director, so three seconds of frames leave the level clock unchanged,
    // and no pause layer is shown yet.
    shell().resignActive();
    EXPECT_TRUE(director()->isPaused());
    const int32_t timeLeft = level->timeLeft();
    frames(3 * kSecond);
    EXPECT_EQ(level->timeLeft(), timeLeft) << "the scheduler stands still";
    EXPECT_EQ(firstNodeOf<PauseLayer>(level->hud()), nullptr);

    // Becoming active resumes the director and sets gameResumed. It also asks the video network
    // for an interstitial and then a cached video, both at the home location.
    shell().becomeActive();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(GameManager::sharedGameManager()->gameResumed());
    const std::string home = kRewardedVideoHomeLocation;
    EXPECT_EQ(video->calls, (std::vector<std::string>{"showInterstitial " + home, "cacheRewardedVideo " + home}));
    // The level reacts on its next frame. That frame has a zero delta, the pause layer appears,
    // and the gameResumed flag is cleared.
    frames(1);
    EXPECT_EQ(director()->deltaTime(), 0) << "the first frame back steps nothing";
    EXPECT_NE(firstNodeOf<PauseLayer>(level->hud()), nullptr) << "the level paused at its next frame";
    EXPECT_TRUE(GameManager::sharedGameManager()->paused());
    EXPECT_FALSE(GameManager::sharedGameManager()->gameResumed());
    frames(1);
    EXPECT_GT(director()->deltaTime(), 0);
}

TEST_F(AppControllerTest, LosingTheFocusTakesTheRatingAlertAway) {
    // The defaults are set as if this version had been used once, first 600 seconds ago, with four
    // significant events already counted.
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setString(applicationInfo().bundleVersion, "kQuillavetCurrentVersion");
    defaults->setDouble(services->now - 600, "kQuillavetFirstUseDate");
    defaults->setInteger(1, "kQuillavetUseCount");
    defaults->setInteger(4, "kQuillavetSignificantEventCount");
    launchGame();
    frames(1);
    // The launch was the second use; the level list brings the fifth event.
    tap(itemShowing(director()->runningScene(), "play.png"));
    // Waits for the worker before the frame, so the alert is showing when it is read.
    Quillavet::sharedInstance()->waitForWorker();
    frames(1);
    AlertView* alert = Quillavet::sharedInstance()->ratingAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->isShowing());
    shell().resignActive();
    EXPECT_FALSE(alert->isShowing());
    // Focus is given back and the run settled, so the test ends with the app active again.
    shell().becomeActive();
    settle();
}

TEST_F(AppControllerTest, TheLifeCycleMovesTheDirector) {
    launchGame();
    frames(1);
    // Entering the background resigns first, so the director is both paused and no longer
    // animating. The frame count then stays put for a second of frames.
    shell().enterBackground();
    EXPECT_TRUE(director()->isPaused()) << "resigning comes first";
    EXPECT_FALSE(director()->isAnimating());
    const uint64_t drawn = director()->totalFrames();
    frames(kSecond);
    EXPECT_EQ(director()->totalFrames(), drawn) << "nothing is drawn in the background";

    // The return restarts animation and unpauses. The use count reaches 2: one use for the launch
    // and one for the return.
    shell().becomeActive();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(director()->isPaused());
    Quillavet::sharedInstance()->waitForWorker();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey("kQuillavetUseCount"), 2)
        << "the return to the foreground counts a use";
    frames(2);

    // The flag is cleared first, so the check shows that the time change itself sets it.
    director()->setNextDeltaTimeZero(false);
    shell().significantTimeChange();
    EXPECT_TRUE(director()->nextDeltaTimeZero());

    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // The test keeps no hold on the returned texture, so after the frame the cache is its only
    // holder, which the memory warning then purges.
    ASSERT_NE(textures->addImage("lock.png"), nullptr);
    frames(1);
    ASSERT_NE(textures->textureForKey("lock.png"), nullptr);
    shell().memoryWarning();
    EXPECT_EQ(textures->textureForKey("lock.png"), nullptr) << "a texture only the cache held is dropped";

    // Terminating removes the running scene and detaches the view from the director.
    shell().terminate();
    EXPECT_EQ(director()->runningScene(), nullptr);
    EXPECT_EQ(director()->view(), nullptr);
}

TEST_F(AppControllerTest, ACompletedRewardedVideoPaysAHundredCoinsWhateverTheNetworkSays) {
    launchGame();
    frames(1);
    // Captures log output from here on, so the three callback names can be searched for
    // afterwards.
    LogCapture log;
    video->fireDisplay();
    video->fireDismiss();
    // The amount the network reports is ignored. From a balance of 100, each completion adds 100:
    // 7 gives 200, then 5000 gives 300.
    video->fireComplete(7);
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 200);
    video->fireComplete(5000);
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 300);
    EXPECT_TRUE(log.contains("display"));
    EXPECT_TRUE(log.contains("dismiss"));
    EXPECT_TRUE(log.contains("complete"));
}

TEST_F(AppControllerTest, EscapeGoesBackFromTheLevelListAndQuitsOnTheTitle) {
    launchGame();
    frames(1);
    // Play on the title opens the level list. Back returns to the title without quitting, and back
    // on the title terminates the shell.
    tap(itemShowing(director()->runningScene(), "play.png"));
    settle();
    ASSERT_NE(running<levelScene>(), nullptr);
    shell().requestBack();
    settle();
    EXPECT_NE(running<mainMenuScene>(), nullptr);
    EXPECT_FALSE(shell().isTerminated());
    shell().requestBack();
    EXPECT_TRUE(shell().isTerminated());
}
