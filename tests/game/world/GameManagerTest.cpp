/*
 * Tests GameManager, the shared game-wide object, on top of WorldFixture: star thresholds, chapter
 * gates from stored scores, background music switching, table lookups, device-dependent answers,
 * and the ad flow. Ad requests are checked through the fixture's recording services, generalAds
 * and chineseAds, which keep every banner and interstitial made. Scores are put into GameState's
 * shared instance before the manager is asked about them. Tests that change device or language
 * between cases purge the shared manager, so each case meets a manager built for the new profile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/services/testing/ScriptedLeaderboard.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class GameManagerTest : public WorldFixture {
protected:
    // Each call goes back to sharedGameManager, so after a purge the next call reaches the new
    // instance.
    GameManager* manager() { return GameManager::sharedGameManager(); }

    // The profile is taken by value and changed here: the system version is set and the language
    // list is replaced with the one given. Only setDeviceProfile is called, so the window and the
    // manager are not rebuilt here.
    void useDevice(DeviceProfile device, const std::string& version, const std::string& language) {
        device.systemVersion = version;
        device.languages = {language};
        setDeviceProfile(device);
    }

    // Stores the scores of levels first, first + 1, ...
    void storeScores(int first, const std::vector<int>& scores) {
        // For example, storeScores(1, ten scores) fills levels 1 to 10.
        for (std::size_t i = 0; i < scores.size(); ++i)
            GameState::sharedInstance()->setScore(first + static_cast<int>(i), scores[i]);
    }
};

TEST_F(GameManagerTest, StarsFollowTheScoreThresholds) {
    // Pairs of score and expected stars: 0 to 150 give 0 stars, 151 to 300 give 1, 301 to 400 give
    // 2, 401 to 10000 give 3. Negative scores and scores above 10000 give 0.
    const std::vector<std::pair<int, int>> cases = {
        {-5, 0}, {0, 0},    {150, 0},  {151, 1},   {300, 1},   {301, 2},
        {400, 2}, {401, 3}, {10000, 3}, {10001, 0}, {65535, 0},
    };
    for (auto [score, stars] : cases) EXPECT_EQ(GameManager::GetStarsCount(score), stars) << "score " << score;
}

TEST_F(GameManagerTest, ChapterGateNeedsTwentyStarsInThePreviousTenLevels) {
    struct Case {
        std::vector<int> scoresOfPreviousTen;
        int level;
        bool locked;
    };
    // Six scores of 401 give 18 stars, and 151 adds 1, for 19 stars in all. twentyStars swaps that
    // 151 for 301, worth 2 stars, which makes 20.
    const std::vector<int> nineteenStars = {401, 401, 401, 401, 401, 401, 151, 0, 0, 0};
    const std::vector<int> twentyStars = {401, 401, 401, 401, 401, 401, 301, 0, 0, 0};
    // Open levels count no stars, so ten of them still leave level 21 locked.
    const std::vector<int> allOpen(10, GameState::kScoreOpen);
    const std::vector<int> allBest(10, 401);
    // Each case names a chapter's first level and the scores of the ten levels before it.
    const std::vector<Case> cases = {
        {nineteenStars, 11, true}, {twentyStars, 11, false}, {allOpen, 21, true},
        {allBest, 51, false},      {nineteenStars, 41, true},
    };
    for (const Case& c : cases) {
        // For level 11 this writes levels 1 to 10.
        storeScores(c.level - 10, c.scoresOfPreviousTen);
        EXPECT_EQ(manager()->chapterLocked(c.level), c.locked) << "level " << c.level;
    }
    // With every level at 0 stars, none of these levels is locked. They include levels that do not
    // start a chapter and numbers outside 1 to 60.
    storeScores(1, std::vector<int>(60, 0));
    for (int level : {-1, 0, 1, 2, 10, 12, 59, 60, 61})
        EXPECT_FALSE(manager()->chapterLocked(level)) << "level " << level;
}

TEST_F(GameManagerTest, MusicRestartsOnlyWhenItsKindChanges) {
    std::vector<std::string> started;
    // Music is not really started; each requested file name is recorded instead.
    manager()->setMusicStarter([&](const std::string& file) { started.push_back(file); });

    manager()->playBgAudio(false);
    EXPECT_TRUE(started.empty()) << "level music first plays nothing";
    // Menu music starts once, and the repeated request starts nothing. Switching to level music
    // starts bgaudio.mp3 once, and its repeat again starts nothing.
    manager()->playBgAudio(true);
    manager()->playBgAudio(true);
    manager()->playBgAudio(false);
    manager()->playBgAudio(false);
    EXPECT_EQ(started, (std::vector<std::string>{"menubgaudio.mp3", "bgaudio.mp3"}));
    EXPECT_FALSE(manager()->bgaudioInMenu());
}

TEST_F(GameManagerTest, TablesAnswerTheirRowsAndZeroOutsideThem) {
    // Goods per level: 2 for levels 1 to 10, 3 from level 11, 4 at level 30, 5 at level 40, and 6
    // for levels 41 to 60. Every level pairs its goods with 90.
    for (auto [level, goods] : std::vector<std::pair<int, int>>{{1, 2}, {10, 2}, {11, 3}, {30, 4}, {40, 5}, {41, 6}, {60, 6}})
        EXPECT_EQ(manager()->getLevelParam(level), (LevelParam{goods, 90})) << "level " << level;
    // Levels outside 1 to 60 answer a default LevelParam.
    EXPECT_EQ(manager()->getLevelParam(0), LevelParam{});
    EXPECT_EQ(manager()->getLevelParam(61), LevelParam{});

    // Rows 1 to 20 of these tables have values. Row 21 and row 0 read as 0.
    EXPECT_EQ(manager()->getVgtScores(1), 50u);
    EXPECT_EQ(manager()->getVgtCoins(1), 5u);
    EXPECT_EQ(manager()->getVgtScores(20), 80u);
    EXPECT_EQ(manager()->getVgtCoins(15), 6u);
    EXPECT_EQ(manager()->getVgtScores(21), 0u);
    EXPECT_EQ(manager()->getVgtCoins(0), 0u);

    // Products 1 and 9 cost nothing, and so do out-of-range numbers such as 0, 129 and 37.
    for (auto [product, price] : std::vector<std::pair<int, unsigned>>{
             {0, 0}, {1, 0}, {9, 0}, {129, 0}, {2, 500}, {36, 1000}, {32, 2000}, {17, 2500}, {33, 3000}, {37, 0}})
        EXPECT_EQ(manager()->getProductsPrice(product), price) << "product " << product;
}

TEST_F(GameManagerTest, DeviceQuestions) {
    // On a tablet running 4.0: big fonts, and not iOS 5. 384 is half of the tablet's 768-point
    // height.
    useDevice(DeviceProfile::tablet(), "4.0", "en");
    EXPECT_EQ(manager()->getBigFontSize(), 28);
    EXPECT_EQ(manager()->getSmallFontSize(), 12);
    EXPECT_FALSE(manager()->isGameCenterAvailable());
    EXPECT_FALSE(manager()->isIOS5());
    EXPECT_FLOAT_EQ(manager()->getSelfAdY(), 384);

    useDevice(DeviceProfile::tallPhoneHD(), "5.1", "en");
    EXPECT_EQ(manager()->getBigFontSize(), 14);
    EXPECT_EQ(manager()->getSmallFontSize(), 8);
    EXPECT_FALSE(manager()->isGameCenterAvailable());  // the offline leaderboard has no player
    // A scripted leaderboard has a player, so Game Center becomes available until the service is
    // cleared again.
    setLeaderboardService(std::make_shared<ScriptedLeaderboard>());
    EXPECT_TRUE(manager()->isGameCenterAvailable());
    setLeaderboardService(nullptr);
    EXPECT_TRUE(manager()->isIOS5());
    EXPECT_FALSE(manager()->isIOS6());
    // With the system at 5.1, "5.1" matches but "5.1.1" does not.
    EXPECT_TRUE(manager()->isIOSV("5.1"));
    EXPECT_FALSE(manager()->isIOSV("5.1.1"));
    EXPECT_TRUE(manager()->isRetinaTall());

    useDevice(DeviceProfile::phoneHD(), "9.0", "en");
    EXPECT_FALSE(manager()->isRetinaTall());
    EXPECT_EQ(manager()->getMenuFontColor(), (ccColor3B{198, 41, 0}));
}

TEST_F(GameManagerTest, FirstPreferredLanguageAndVersionChooseTheNetwork) {
    struct Case {
        const char* version;
        const char* language;
        bool chinese;
    };
    // The Chinese network needs a simplified-Chinese first language. zh-Hans-CN counts only from
    // version 9.0, while plain zh-Hans also counts on 8.4. The 10.0 case shows the version is
    // compared as a number, since "10.0" sorts before "9.0" as text.
    const std::vector<Case> cases = {
        {"9.0", "zh-Hans-CN", true}, {"10.0", "zh-Hans-CN", true}, {"8.4", "zh-Hans-CN", false},
        {"8.4", "zh-Hans", true},    {"9.0", "zh-Hans", true},     {"9.0", "zh-Hant-TW", false},
        {"9.0", "en", false},
    };
    for (const Case& c : cases) {
        // The manager is rebuilt and both recorders emptied, so each case counts only its own
        // banner.
        GameManager::purgeSharedGameManager();
        generalAds->banners.clear();
        chineseAds->banners.clear();
        useDevice(DeviceProfile::phone(), c.version, c.language);
        manager()->showAdMob(true);
        EXPECT_EQ(chineseAds->banners.size(), c.chinese ? 1u : 0u) << c.version << " " << c.language;
        EXPECT_EQ(generalAds->banners.size(), c.chinese ? 0u : 1u) << c.version << " " << c.language;
    }
}

// The unit id comes from the service settings installed before the manager first makes its ads.
TEST_F(GameManagerTest, GeneralBannerIsMadeOnFirstUseAndShownThroughItsHiddenFlag) {
    ServiceSettings settings;
    settings.generalAdUnitId = "unit-from-settings";
    setServiceSettings(settings);

    // Even a request to hide makes the banner, hidden and loaded once, and also one interstitial.
    manager()->showAdMob(false);
    ASSERT_EQ(generalAds->banners.size(), 1u);
    RecordingBanner& banner = *generalAds->banners[0];
    EXPECT_TRUE(banner.isHidden());
    // 320 wide and centred in the 480-point phone window: (480 - 320) / 2 = 80.
    EXPECT_EQ(banner.frame(), CGRectMake(80, 0, 320, 50));
    EXPECT_EQ(banner.request().unitId, "unit-from-settings");
    EXPECT_EQ(banner.request().delegate, nullptr);
    EXPECT_EQ(banner.loadCount, 1);
    ASSERT_EQ(generalAds->interstitials.size(), 1u);
    EXPECT_EQ(generalAds->interstitials[0]->request().unitId, "unit-from-settings");
    EXPECT_EQ(generalAds->interstitials[0]->loadCount, 1);

    // The second call only unhides the existing banner; nothing new is made.
    manager()->showAdMob(true);
    EXPECT_FALSE(banner.isHidden());
    EXPECT_EQ(generalAds->banners.size(), 1u);
    EXPECT_EQ(generalAds->interstitials.size(), 1u);
}

// On a tablet with a Chinese first language on 9.0, the Chinese network is used.
TEST_F(GameManagerTest, ChineseBannerIsShownByMovingItAboveTheTopEdge) {
    useDevice(DeviceProfile::tablet(), "9.0", "zh-Hans-CN");
    ServiceSettings settings;
    settings.chineseBannerSlot = "1111111";
    settings.chineseInterstitialSlot = "2222222";
    settings.chinesePublisherId = "pub";
    setServiceSettings(settings);

    manager()->showAdMob(false);
    ASSERT_EQ(chineseAds->banners.size(), 1u);
    RecordingBanner& banner = *chineseAds->banners[0];
    // 728 wide in a 1024 window gives (1024 - 728) / 2 = 148. A y of -90 puts the whole 90-point
    // height above the top edge.
    EXPECT_EQ(banner.frame(), CGRectMake(148, -90, 728, 90));
    EXPECT_EQ(banner.request().unitId, "1111111");
    // Type 0 is asked for the banner and type 5 for the interstitial. The publisher id serves as
    // both delegate answers.
    EXPECT_EQ(banner.request().adType, 0);
    ASSERT_NE(banner.request().delegate, nullptr);
    EXPECT_EQ(banner.request().delegate->publisherId(), "pub");
    EXPECT_EQ(banner.request().delegate->applicationSpecification(), "pub");
    ASSERT_EQ(chineseAds->interstitials.size(), 1u);
    EXPECT_EQ(chineseAds->interstitials[0]->request().unitId, "2222222");
    EXPECT_EQ(chineseAds->interstitials[0]->request().adType, 5);
    EXPECT_EQ(chineseAds->interstitials[0]->loadCount, 1);

    // Showing moves the banner down to y 0 rather than only clearing its hidden flag.
    manager()->showAdMob(true);
    EXPECT_EQ(banner.frame(), CGRectMake(148, 0, 728, 90));
    EXPECT_FALSE(banner.isHidden());
}

TEST_F(GameManagerTest, RefusedBannerLeavesTheInterstitial) {
    // With banner creation refused, two calls still make exactly one interstitial.
    generalAds->refuseBanners = true;
    manager()->showAdMob(true);
    manager()->showAdMob(false);
    EXPECT_EQ(generalAds->interstitials.size(), 1u);
}

TEST_F(GameManagerTest, OnlyAReadyInterstitialIsPresented) {
    // A new interstitial is not ready, so the first call presents nothing.
    manager()->showAdMob(true);
    RecordingInterstitial& interstitial = *generalAds->interstitials[0];
    manager()->showInterstital();
    EXPECT_EQ(interstitial.presentCount, 0);
    interstitial.ready = true;
    manager()->showInterstital();
    EXPECT_EQ(interstitial.presentCount, 1);
}

TEST_F(GameManagerTest, DismissalReplacesTheGeneralInterstitialAndReloadsTheChineseOne) {
    // For the general network, a load event keeps the same interstitial. Dismissal makes a second
    // one, loads it once, and that one is presented next. Both events are logged.
    LogCapture log;
    manager()->showAdMob(true);
    generalAds->interstitials[0]->fire(InterstitialEvent::Loaded);
    EXPECT_EQ(generalAds->interstitials.size(), 1u);
    generalAds->interstitials[0]->fire(InterstitialEvent::Dismissed);
    ASSERT_EQ(generalAds->interstitials.size(), 2u);
    EXPECT_EQ(generalAds->interstitials[1]->loadCount, 1);
    generalAds->interstitials[1]->ready = true;
    manager()->showInterstital();
    EXPECT_EQ(generalAds->interstitials[1]->presentCount, 1);
    EXPECT_TRUE(log.contains("interstitial loaded"));
    EXPECT_TRUE(log.contains("interstitial dismissed"));

    // For the Chinese network, dismissal reloads the same interstitial, so its load count becomes
    // 2, and no new one is made.
    GameManager::purgeSharedGameManager();
    useDevice(DeviceProfile::phone(), "9.0", "zh-Hans");
    manager()->showAdMob(true);
    chineseAds->interstitials[0]->fire(InterstitialEvent::Dismissed);
    EXPECT_EQ(chineseAds->interstitials.size(), 1u);
    EXPECT_EQ(chineseAds->interstitials[0]->loadCount, 2);
}

}  // namespace
