// The screens over a running level, the level-end screen and the pause
// screen, as a player meets them: opened by the level's rules and the HUD,
// pressed at their buttons through the touch dispatcher, and the way from the
// title through a level to the next one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/kit/BackKey.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/mainSceneHud.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/linux/services/RecordingAdNetwork.h"
#include "platform/linux/services/RecordingRewardedVideo.h"
#include "platform/linux/services/testing/RecordingClipboard.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenRun.h"

namespace {

// Frames stepped per second of game time, used to turn seconds into frame counts.
constexpr int kSecond = 60;
constexpr const char* kLeaderboard = "com.quindoral.kestrova.leaderboard.highscore";

class LevelOverlays : public ScreenTest {
protected:
    // The level data, video recorder and clipboard recorder are installed after the harness is up
    // and removed after it is down. The same recorder objects come back on each manual SetUp,
    // which is why a test clears video->calls itself.
    void SetUp() override {
        ScreenTest::SetUp();
        levels = std::make_unique<PlayableLevels>();
        setRewardedVideoNetwork(video);
        setClipboard(clipboardCopy);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        setClipboard(nullptr);
        setRewardedVideoNetwork(nullptr);
        levels.reset();
    }

    // Opens the level as the steering choice does, in tilt steering.
    void openLevel(int number) {
        // The level number is set before the scene is built, so the new scene opens that level.
        GameManager::sharedGameManager()->setLevel(number);
        start([] { return newLevelScene(); });
        level = runningLevel();
        ASSERT_NE(level, nullptr);
    }
    // The level-end screen as the level's rules open it for the outcome, once
    // its column has come up.
    PassLevelLayer* endLevel(int32_t type, int32_t cause = 0, int32_t score = 0) {
        GameManager* manager = GameManager::sharedGameManager();
        // The outcome, cause and score go on the manager before showPassLayer; the kSecond + 10
        // frames that follow let the column finish coming up.
        manager->setPassLevelType(type);
        manager->setGameoverCause(cause);
        manager->setPassLevelScore(score);
        level->hud()->showPassLayer();
        frames(kSecond + 10);
        return levelEnd();
    }
    PassLevelLayer* levelEnd() const { return firstNodeOf<PassLevelLayer>(director()->runningScene()); }
    PauseLayer* pauseScreen() const { return firstNodeOf<PauseLayer>(director()->runningScene()); }
    ZoomButton* button(const std::string& text) const { return buttonReading(director()->runningScene(), text); }

    // The column's buttons top to bottom by their texts; "video" for the video button.
    static std::vector<std::string> column(CCMenu* menu) {
        std::vector<std::string> texts;
        for (CCNode* item : menu->children()->objectsAs<CCNode>()) {
            auto* zoom = dynamic_cast<ZoomButton*>(item);
            // A button with no label text is reported as "video".
            const std::string text = zoom && zoom->uplabel() ? zoom->uplabel()->string() : std::string();
            texts.push_back(text.empty() ? "video" : text);
        }
        return texts;
    }
    // The sprites directly under the node that show the image.
    static std::vector<CCSprite*> spritesShowing(CCNode* parent, const char* image) {
        std::vector<CCSprite*> found;
        // addImage yields the cached texture, so sprites are matched by texture pointer; only
        // direct children are searched.
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image);
        for (CCNode* child : parent->children()->objectsAs<CCNode>())
            if (auto* sprite = dynamic_cast<CCSprite*>(child); sprite && texture && sprite->texture() == texture)
                found.push_back(sprite);
        return found;
    }
    // Scores for levels 1 to 10 holding the stars (at most 30), and level 11 open.
    static void firstChapterWith(int stars) {
        GameState* state = GameState::sharedInstance();
        for (int n = 1; n <= 10; ++n) {
            // Three stars a level until the count runs out, scored 401, 301, 151 or 100; level 11
            // is opened.
            const int earned = std::min(3, std::max(0, stars - 3 * (n - 1)));
            state->setScore(n, earned == 3 ? 401 : earned == 2 ? 301 : earned == 1 ? 151 : 100);
        }
        state->setScore(11, GameState::kScoreOpen);
    }

    // These members outlive the manual TearDown and SetUp in looped tests; only levels is made
    // anew in each SetUp.
    std::unique_ptr<PlayableLevels> levels;
    std::shared_ptr<RecordingRewardedVideo> video = std::make_shared<RecordingRewardedVideo>();
    std::shared_ptr<RecordingClipboard> clipboardCopy = std::make_shared<RecordingClipboard>();
    mainSceneLayer* level = nullptr;
};

}  // namespace

TEST_F(LevelOverlays, FromTheTitleThroughLevelOneToLevelTwo) {
    start([] { return mainMenuScene::node(); });
    tap(itemShowing(director()->runningScene(), "play.png"));
    settle();
    ASSERT_NE(running<levelScene>(), nullptr);
    tap(button("1"));
    settle();
    tap(itemShowing(director()->runningScene(), "choose_steer_tilt.png"));
    settle();
    level = runningLevel();
    ASSERT_NE(level, nullptr);
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_EQ(manager->level(), 1);
    EXPECT_FALSE(manager->buttonSteer());

    // Goods into the bed, then the accelerator held to the end of the road.
    for (int type : {1, 2, 1}) {
        dropIntoBed(level, type);
        frames(kSecond);
    }
    levels->keys.accelerator = true;
    // Holds the accelerator for up to 60 seconds of frames, stopping as soon as the end screen
    // appears.
    for (int frame = 0; frame < 60 * kSecond && !levelEnd(); ++frame) frames(1);
    levels->keys.accelerator = false;
    PassLevelLayer* end = levelEnd();
    ASSERT_NE(end, nullptr) << "the level did not end";
    EXPECT_EQ(manager->passLevelType(), kPassLevelTypePassed);
    EXPECT_TRUE(manager->paused());
    // Passing level 1 opens level 2 in the saved state, and the menu music starts under the
    // screen.
    EXPECT_EQ(GameState::sharedInstance()->getScore(2), GameState::kScoreOpen);
    EXPECT_EQ(music.back(), "menubgaudio.mp3");
    EXPECT_FALSE(level->hud()->pauseBtn()->visible()) << "the HUD's buttons hide under the screen";
    frames(kSecond + 10);
    ASSERT_EQ(column(end->buttons()).front(), "Continue");

    tap(button("Continue"));
    // Continue clears the pause on the tap itself, before the scene change finishes.
    EXPECT_FALSE(manager->paused());
    settle();
    level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(manager->level(), 2);
    EXPECT_FALSE(level->exited());
    EXPECT_EQ(levelEnd(), nullptr);
    EXPECT_EQ(music.back(), "bgaudio.mp3");
}

TEST_F(LevelOverlays, TheNoticeStarsAndColumnFollowTheOutcome) {
    struct Case {
        const char* what;
        int32_t type, cause;
        const char* notice;
        int stars;  // sprites, 0 for none
        std::vector<std::string> column;
    };
    const std::vector<std::string> passed{"Continue", "Retry", "Garage", "Choose Level", "Share"};
    const std::vector<std::string> failed{"Retry", "Menu", "Garage", "Choose Level", "Share"};
    // A passed last level shows the failed column, with no Continue, plus one mission_completed
    // sprite.
    for (const Case& c : {Case{"passed", kPassLevelTypePassed, 0, "congratulations.png", 3, passed},
                          Case{"crashed", kPassLevelTypeFailed, kGameoverCauseTruckDestroyed, "gameover_crash.png", 0,
                               failed},
                          Case{"goods short", kPassLevelTypeFailed, kGameoverCauseGoodsOrTime,
                               "gameover_less_item.png", 0, failed},
                          Case{"last level", kPassLevelTypeLastLevelPassed, 0, "goodjob.png", 3, failed}}) {
        SCOPED_TRACE(c.what);
        openLevel(1);
        PassLevelLayer* end = endLevel(c.type, c.cause, 401);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(column(end->buttons()), c.column);
        // The column sits at (0.5, 0.35) of the window, the settled notice at (0.5, 0.75), and the
        // stars on the 0.6 line.
        EXPECT_EQ(end->buttons()->position(), CGPointMake(0.5 * window().width, 0.35 * window().height));
        ASSERT_EQ(spritesShowing(end, c.notice).size(), 1u);
        // The notice has come to rest above the stars.
        const CGPoint notice = spritesShowing(end, c.notice).front()->position();
        EXPECT_EQ(notice.x, 0.5 * window().width);
        EXPECT_NEAR(notice.y, 0.75 * window().height, 1e-9);
        EXPECT_EQ(spritesShowing(end, "yellowstarbig.png").size(), static_cast<std::size_t>(c.stars));
        for (CCSprite* star : spritesShowing(end, "yellowstarbig.png"))
            EXPECT_EQ(star->position().y, 0.6 * window().height);
        EXPECT_EQ(spritesShowing(end, "mission_completed.png").size(), c.type == kPassLevelTypeLastLevelPassed ? 1u : 0u);
        // The screen's own opacity is 64 and its z-order 100.
        EXPECT_EQ(end->opacity(), 64);
        EXPECT_EQ(end->zOrder(), 100);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, OnlyEarnedStarsAreYellowAndPop) {
    struct Case {
        int32_t score;
        std::size_t yellow;
    };
    // 150 earns no star, 151 one and 401 three, while kScoreOpen earns none; grey stars fill the
    // rest of the three and start invisible.
    for (const Case& c : {Case{150, 0}, Case{151, 1}, Case{GameState::kScoreOpen, 0}, Case{401, 3}}) {
        SCOPED_TRACE(c.score);
        openLevel(1);
        GameManager* manager = GameManager::sharedGameManager();
        manager->setPassLevelType(kPassLevelTypePassed);
        manager->setPassLevelScore(c.score);
        level->hud()->showPassLayer();
        frames(1);
        PassLevelLayer* end = levelEnd();
        ASSERT_NE(end, nullptr);
        const std::vector<CCSprite*> yellow = spritesShowing(end, "yellowstarbig.png");
        EXPECT_EQ(yellow.size(), c.yellow);
        EXPECT_EQ(spritesShowing(end, "greystarbig.png").size(), 3 - c.yellow);
        for (CCSprite* star : spritesShowing(end, "greystarbig.png")) EXPECT_EQ(star->opacity(), 0);
        // The first star has faded in and is at the height of its pop.
        frames(static_cast<std::uint64_t>(1.4 * kSecond));
        if (!yellow.empty()) {
            EXPECT_GT(yellow.front()->scale(), 1.5f);
        }
        frames(2 * kSecond);
        for (CCSprite* star : spritesShowing(end, "greystarbig.png")) {
            EXPECT_EQ(star->opacity(), 255);
            EXPECT_EQ(star->scale(), 1.0f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, LevelEndButtonsLeadWhereTheySayAndClearThePause) {
    struct Case {
        const char* what;
        int level;
        int32_t type;
        int firstChapterStars;  // -1: no scores stored
        const char* pressed;
        const char* scene;  // the class of the scene that follows
        int levelAfter;
    };
    // From level 10, Continue depends on the chapter gate. 19 stars go back to the level list with
    // the level still 10; 20 open level 11. "level" means a new level scene; other names are the
    // next scene's class.
    for (const Case& c : {Case{"continue", 1, kPassLevelTypePassed, -1, "Continue", "level", 2},
                          Case{"chapter gate closed", 10, kPassLevelTypePassed, 19, "Continue", "levelScene", 10},
                          Case{"chapter gate open", 10, kPassLevelTypePassed, 20, "Continue", "level", 11},
                          Case{"menu after a fail", 3, kPassLevelTypeFailed, -1, "Menu", "mainMenuScene", 3},
                          Case{"menu after the last level", 3, kPassLevelTypeLastLevelPassed, -1, "Menu",
                               "mainMenuScene", 3},
                          Case{"retry", 3, kPassLevelTypeFailed, -1, "Retry", "level", 3},
                          Case{"garage", 3, kPassLevelTypePassed, -1, "Garage", "PurchaseScene", 3},
                          Case{"level list", 3, kPassLevelTypePassed, -1, "Choose Level", "levelScene", 3}}) {
        SCOPED_TRACE(c.what);
        if (c.firstChapterStars >= 0) firstChapterWith(c.firstChapterStars);
        openLevel(c.level);
        ASSERT_NE(endLevel(c.type, 0, 401), nullptr);
        tap(button(c.pressed));
        GameManager* manager = GameManager::sharedGameManager();
        // Every button clears the pause on the tap itself.
        EXPECT_FALSE(manager->paused());
        settle();
        CCScene* scene = director()->runningScene();
        ASSERT_NE(scene, nullptr);
        if (std::string(c.scene) == "level") {
            ASSERT_NE(runningLevel(), nullptr);
            EXPECT_EQ(levelEnd(), nullptr) << "a new level scene";
        } else {
            EXPECT_EQ(std::string(scene->className()), c.scene);
        }
        EXPECT_EQ(manager->level(), c.levelAfter);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, TheExtraSlotOffersAReadyVideoElseShareCopiesTheLink) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        video->videoReady = ready;
        // The recorder is shared across passes, so its calls are cleared each time.
        video->calls.clear();
        openLevel(1);
        PassLevelLayer* end = endLevel(kPassLevelTypePassed);
        ASSERT_NE(end, nullptr);
        const std::string home = kRewardedVideoHomeLocation;
        // The last slot is the video button when a video is ready, otherwise Share.
        EXPECT_EQ(column(end->buttons()).back(), ready ? "video" : "Share");
        if (ready) {
            ASSERT_NE(end->sixBtn(), nullptr);
            tap(end->sixBtn());
            EXPECT_EQ(video->calls.back(), "showRewardedVideo " + home);
            EXPECT_FALSE(end->sixBtn()->visible()) << "the button goes at once";
            // Tapping the video only asks the network to show it: no coins are paid and the screen
            // stays.
            EXPECT_EQ(GameState::sharedInstance()->getCoins(), 100) << "the screen pays nothing itself";
            EXPECT_NE(levelEnd(), nullptr);
        } else {
            // Without a ready video the screen asks for one and then caches one, both for the same
            // location.
            EXPECT_EQ(video->calls, (std::vector<std::string>{"hasRewardedVideo " + home, "cacheRewardedVideo " + home}));
            tap(button("Share"));
            // Share copies a single link to the clipboard and leaves the screen open.
            EXPECT_EQ(clipboardCopy->copied, std::vector<std::string>{"https://example.com/apps/maker/quindoral"});
            EXPECT_NE(levelEnd(), nullptr) << "the screen stays";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, TheLevelEndReportsTheTotalScoreAndCountsAnEventForTheRatingPrompt) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        services->leaderboard->available = available;
        GameState* state = GameState::sharedInstance();
        state->setScore(1, 420);
        state->setScore(2, 180);
        state->setScore(3, GameState::kScoreOpen);
        openLevel(3);
        // Signed in, as the start-up does it.
        GCHelper::sharedInstance()->authenticateLocalUser();
        services->leaderboard->setSignedIn(true);
        services->settleLeaderboard();
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        // Read before the level ends, so the check below sees exactly one new event.
        const int64_t events = defaults->integerForKey("kQuillavetSignificantEventCount");
        ASSERT_NE(endLevel(kPassLevelTypeFailed), nullptr);
        services->settleLeaderboard();
        // The count is read only after the worker has been waited for.
        Quillavet::sharedInstance()->waitForWorker();
        EXPECT_EQ(defaults->integerForKey("kQuillavetSignificantEventCount"), events + 1);
        const std::vector<ScriptedLeaderboard::Report> reports = services->leaderboard->scoreReports();
        if (available) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].name, kLeaderboard);
            // Levels 1 and 2 give 420 + 180 = 600; level 3, only open, adds nothing.
            EXPECT_EQ(reports[0].value, 600) << "open levels count nothing";
            EXPECT_TRUE(reports[0].accepted);
        } else {
            // With the leaderboard unavailable nothing is reported, yet the event is still
            // counted.
            EXPECT_TRUE(reports.empty());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, BothScreensShowTheBannerWhileOpenAndHideItAsTheyGo) {
    const auto ads = std::make_shared<RecordingAdNetwork>();
    setAdNetwork(AdNetworkKind::General, ads);
    openLevel(2);
    tap(level->hud()->pauseBtn());
    // Opening the pause screen shows one banner, and Resume hides it.
    ASSERT_EQ(ads->banners.size(), 1u);
    EXPECT_FALSE(ads->banners[0]->isHidden());
    tap(button("Resume"));
    EXPECT_TRUE(ads->banners[0]->isHidden());

    ASSERT_FALSE(ads->interstitials.empty());
    // A ready interstitial is presented once as the end screen opens; leaving for the garage hides
    // the banner again.
    ads->interstitials.back()->ready = true;
    ASSERT_NE(endLevel(kPassLevelTypePassed), nullptr);
    EXPECT_FALSE(ads->banners[0]->isHidden());
    EXPECT_EQ(ads->interstitials.back()->presentCount, 1) << "an interstitial on opening";
    tap(button("Garage"));
    EXPECT_TRUE(ads->banners[0]->isHidden());
    settle();
    // The recorder is taken out so it does not carry past this test.
    setAdNetwork(AdNetworkKind::General, nullptr);
}

TEST_F(LevelOverlays, PauseHoldsTheLevelAndResumeLetsItRunOn) {
    openLevel(1);
    frames(kSecond);
    mainSceneHud* hud = level->hud();
    tap(hud->pauseBtn());
    PauseLayer* pause = pauseScreen();
    ASSERT_NE(pause, nullptr);
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_TRUE(manager->paused());
    EXPECT_EQ(pause->mainlayer(), level);
    EXPECT_EQ(pause->zOrder(), 100);
    EXPECT_FALSE(hud->pauseBtn()->visible());
    EXPECT_FALSE(hud->levelBtn()->visible());
    // timeLeft stays fixed through three paused seconds and falls within two seconds after Resume.
    const int32_t timeLeft = level->timeLeft();
    frames(3 * kSecond);
    EXPECT_EQ(level->timeLeft(), timeLeft) << "the clock stands still";
    // A second pause while paused must not add another PauseLayer to the HUD.
    hud->actionPause();
    int screens = 0;
    for (CCNode* child : hud->children()->objectsAs<CCNode>()) screens += dynamic_cast<PauseLayer*>(child) != nullptr;
    EXPECT_EQ(screens, 1) << "a second pause opens nothing";
    EXPECT_EQ(column(pause->buttons()),
              (std::vector<std::string>{"Resume", "Restart", "Garage", "Menu", "Choose Level"}));
    ASSERT_EQ(spritesShowing(pause, "paused.png").size(), 1u);
    EXPECT_EQ(spritesShowing(pause, "paused.png").front()->position(),
              CGPointMake(0.5 * window().width, 0.7 * window().height));

    tap(button("Resume"));
    EXPECT_EQ(pauseScreen(), nullptr);
    EXPECT_FALSE(manager->paused());
    EXPECT_TRUE(hud->pauseBtn()->visible());
    EXPECT_TRUE(hud->levelBtn()->visible());
    frames(2 * kSecond + 5);
    EXPECT_LT(level->timeLeft(), timeLeft) << "the clock runs again";
}

TEST_F(LevelOverlays, RestartOpensTheSameLevelAfresh) {
    openLevel(4);
    frames(3 * kSecond);
    // Three seconds in, the clock is below 90; after Restart it is back at 89 or more.
    ASSERT_LT(level->timeLeft(), 90);
    // The paused layer is held for comparison with the one the restart builds.
    const Ref<mainSceneLayer> paused(level);
    tap(level->hud()->pauseBtn());
    tap(button("Restart"));
    EXPECT_FALSE(GameManager::sharedGameManager()->paused());
    settle();
    mainSceneLayer* restarted = runningLevel();
    ASSERT_NE(restarted, nullptr);
    EXPECT_NE(restarted, paused.get());
    EXPECT_EQ(pauseScreen(), nullptr);
    EXPECT_EQ(GameManager::sharedGameManager()->level(), 4);
    EXPECT_GE(restarted->timeLeft(), 89) << "the clock starts again";
    EXPECT_FALSE(restarted->exited());
}

TEST_F(LevelOverlays, PauseLeavesForTheGarageTheTitleAndTheLevelList) {
    struct Case {
        const char* pressed;
        const char* scene;
    };
    for (const Case& c : {Case{"Garage", "PurchaseScene"}, Case{"Menu", "mainMenuScene"},
                          Case{"Choose Level", "levelScene"}}) {
        SCOPED_TRACE(c.pressed);
        openLevel(2);
        tap(level->hud()->pauseBtn());
        ASSERT_NE(pauseScreen(), nullptr);
        tap(button(c.pressed));
        EXPECT_FALSE(GameManager::sharedGameManager()->paused());
        settle();
        EXPECT_EQ(std::string(director()->runningScene()->className()), c.scene);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, BeforeTheScreensConnectTheWaysOutAndTheBackKeyLeaveTheLevelWhereItIs) {
    openLevel(2);
    // With no exit scenes and no back key fallback, the back key goes unhandled and Menu leaves
    // the same level running under its pause screen.
    setLevelExitScenes({});
    setBackKeyFallback({});
    EXPECT_FALSE(pressBackOnRunningScene()) << "nothing answers for the level";
    EXPECT_EQ(pauseScreen(), nullptr);
    tap(level->hud()->pauseBtn());
    tap(button("Menu"));
    settle();
    EXPECT_EQ(runningLevel(), level);
    EXPECT_NE(pauseScreen(), nullptr);
}

TEST_F(LevelOverlays, NoticeStarsAndButtonsStayApartOnTheScreen) {
    auto top = [](const CGRect& r) { return r.origin.y + r.size.height; };
    // The first button of the column, in screen points.
    auto firstButton = [](CCMenu* menu) {
        const CGRect box = static_cast<CCNode*>(menu->children()->objectAtIndex(0))->boundingBox();
        return CGRect{menu->convertToWorldSpace(box.origin), box.size};
    };
    // On a phone and a tablet; the profile is set again after each SetUp, before the level opens.
    for (const DeviceProfile& device : {DeviceProfile::phoneHD(), DeviceProfile::tabletHD()}) {
        SCOPED_TRACE(device.idiom);
        setDeviceProfile(device);
        openLevel(1);
        PassLevelLayer* end = endLevel(kPassLevelTypePassed, 0, 401);
        ASSERT_NE(end, nullptr);
        const CGRect notice = spritesShowing(end, "congratulations.png").front()->boundingBox();
        const CGRect star = spritesShowing(end, "yellowstarbig.png").front()->boundingBox();
        const CGRect columnTop = firstButton(end->buttons());
        // Bounding boxes in screen points: the stars' top lies under the notice's bottom, and the
        // first button's top under the stars.
        EXPECT_LT(top(star), notice.origin.y) << "the stars sit under the notice";
        EXPECT_LT(top(columnTop), star.origin.y) << "the column sits under the stars";
        EXPECT_LE(top(notice), window().height);
        TearDown();
        SetUp();

        setDeviceProfile(device);
        openLevel(1);
        tap(level->hud()->pauseBtn());
        PauseLayer* pause = pauseScreen();
        ASSERT_NE(pause, nullptr);
        const CGRect title = spritesShowing(pause, "paused.png").front()->boundingBox();
        EXPECT_LT(top(firstButton(pause->buttons())), title.origin.y) << "the column sits under the title";
        TearDown();
        SetUp();
    }
}

TEST_F(LevelOverlays, TheBackKeyTakesEachScreensWayBack) {
    // The level-end screen leaves for the level list.
    openLevel(2);
    ASSERT_NE(endLevel(kPassLevelTypeFailed), nullptr);
    // The first back press clears the pause and starts the fade; one during the fade is still
    // reported as handled.
    EXPECT_TRUE(pressBackOnRunningScene());
    EXPECT_FALSE(GameManager::sharedGameManager()->paused());
    EXPECT_TRUE(pressBackOnRunningScene()) << "nothing happens during the fade";
    settle();
    EXPECT_NE(running<levelScene>(), nullptr);
    TearDown();
    SetUp();

    // An alert goes away unanswered and the garage stays; then "Go Back".
    start([] { return PurchaseScene::node(); });
    frames(40);
    // The alert takes the first back press and closes unanswered while the garage stays; the next
    // press leaves for the level list.
    AlertView* alert = AlertView::alertWithTitle("Error!", "No store here.", nullptr, "OK", {});
    ASSERT_TRUE(alert->show());
    EXPECT_TRUE(pressBackOnRunningScene());
    EXPECT_FALSE(alert->isShowing());
    frames(1);
    EXPECT_NE(running<PurchaseScene>(), nullptr);
    EXPECT_TRUE(pressBackOnRunningScene());
    settle();
    EXPECT_NE(running<levelScene>(), nullptr);
}
