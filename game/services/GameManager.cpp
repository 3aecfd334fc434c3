/*
 * Holds the per-launch run state, the compiled-in tuning tables and rules, background-music
 * switching, device checks and two ad networks behind one lazily made shared object. The table
 * getters all go through rowOf, which turns a 1-based number into a row and answers zero outside
 * the table. The ad path picks a network from the first preferred language, then creates each
 * network's banner and interstitial once and reuses them. Ad callbacks come back through the
 * delegate methods, which reload or recreate the interstitial after it is dismissed.
 */
#include "game/services/GameManager.h"

#include <array>
#include <mutex>

#include "engine/audio/SimpleAudioEngine.h"
#include "game/levels/LevelTables.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/services/VersionCompare.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/services/LeaderboardService.h"
#include "platform/linux/services/ServiceSettings.h"

namespace {

constexpr int kGoodsTypeCount = 20;

// Score and coins of a delivered goods type, by type - 1.
constexpr std::array<uint32_t, kGoodsTypeCount> vgtScoreTable = {
    50, 30, 20, 20, 30, 50, 50, 50, 40, 30, 80, 80, 20, 50, 60, 80, 20, 30, 50, 80,
};
// The coin table must stay in step with the score table: both are indexed by goods type - 1 and
// sized by kGoodsTypeCount.
constexpr std::array<uint32_t, kGoodsTypeCount> vgtCoinTable = {
    5, 2, 2, 2, 3, 4, 3, 3, 3, 3, 5, 5, 2, 4, 6, 6, 3, 5, 6, 6,
};

// One price applies to every listed product id; unused slots stay 0 and are skipped when the table
// is built.
struct PriceBand {
    uint32_t price;
    std::array<int, 10> productIds;  // zero-padded
};

constexpr std::array<PriceBand, 5> priceBands = {{
    {500, {2, 3, 4, 5}},
    {1000, {6, 7, 8, 24, 25, 26, 29, 30, 31, 36}},
    {2000, {10, 12, 19, 20, 21, 22, 23, 27, 28, 32}},
    {2500, {11, 13, 17}},
    {3000, {14, 15, 16, 18, 33, 34, 35}},
}};

// Price in coins by product id - 1; products not in a band cost nothing.
constexpr std::array<uint32_t, GameState::kProductCount> productPriceTable = [] {
    // Any product id not listed in a band keeps the zero from value-initialization. For example,
    // id 24 sits in the 1000 band, so prices[23] = 1000.
    std::array<uint32_t, GameState::kProductCount> prices{};
    for (const PriceBand& band : priceBands)
        for (int id : band.productIds)
            if (id > 0) prices[static_cast<std::size_t>(id - 1)] = band.price;
    return prices;
}();

// Numbers are 1-based. Zero, negatives or anything past the end return a value-initialized row (0
// for the tables here). Example: goods type 3 reads index 2, giving score 20 and coins 2.
template <class Table>
auto rowOf(const Table& table, int number) -> typename Table::value_type {
    if (number < 1 || number > static_cast<int>(table.size())) return {};
    return table[static_cast<std::size_t>(number - 1)];
}

constexpr const char* kMenuMusic = "menubgaudio.mp3";
constexpr const char* kLevelMusic = "bgaudio.mp3";

std::recursive_mutex sharedManagerLock;
SharedInstance<GameManager> sharedManager;

void startBackgroundMusic(const std::string& file) {
    if (SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine()) audio->playBackgroundMusic(file);
}

// The Chinese-language network serves a user whose first preferred language is
// simplified Chinese: from 9.0 on the language may carry a region ("zh-Hans-CN"),
// before it only the bare "zh-Hans" counts.
bool prefersChineseNetwork() {
    const std::vector<std::string> languages = deviceProfile().languages;
    // An empty language list gives an empty first entry, which matches neither test, so the
    // general network is used.
    const std::string first = languages.empty() ? std::string() : languages.front();
    if (systemVersionAtLeast("9.0")) return first.find("zh-Hans") != std::string::npos;
    return first == "zh-Hans";
}

}  // namespace

// The recursive lock serializes first creation and purging, so two threads cannot each build a
// manager.
GameManager* GameManager::sharedGameManager() {
    std::lock_guard<std::recursive_mutex> lock(sharedManagerLock);
    return sharedManager.get([] {
        // The constructor is private to the class: no newObject here.
        Ref<GameManager> made = Ref<GameManager>::adopt(new GameManager());
        made->setPaused(false);
        return made;
    });
}

void GameManager::purgeSharedGameManager() {
    std::lock_guard<std::recursive_mutex> lock(sharedManagerLock);
    sharedManager.purge();
}

GameManager::~GameManager() { systemLog("gamemanager dealloc"); }

LevelParam GameManager::getLevelParam(int level) const {
    const LevelDefinition* definition = levelDefinition(level);
    if (!definition) return {};
    return {definition->goodsNeeded, definition->seconds};
}

uint32_t GameManager::getVgtScores(int goodsType) const { return rowOf(vgtScoreTable, goodsType); }

uint32_t GameManager::getVgtCoins(int goodsType) const { return rowOf(vgtCoinTable, goodsType); }

uint32_t GameManager::getProductsPrice(int productId) const { return rowOf(productPriceTable, productId); }

// Thresholds are strict. Scores 151 to 300 give 1 star, 301 to 400 give 2, and 401 to 10000 give
// 3; for example, 350 gives 2. Anything above 10000 gives 0, like a score of 150 or less.
int GameManager::GetStarsCount(int score) {
    if (score > 10000) return 0;
    if (score > 400) return 3;
    if (score > 300) return 2;
    if (score > 150) return 1;
    return 0;
}

// Only levels that open a chapter (level % kLevelsPerChapter == 1) and lie from 2 to kLevelCount
// can be locked. With ten-level chapters, level 11 sums the stars of levels 1 to 10 and stays
// locked below 20.
bool GameManager::chapterLocked(int level) const {
    if (level > GameState::kLevelCount || level < 2) return false;
    if (level % kLevelsPerChapter != 1) return false;
    GameState* state = GameState::sharedInstance();
    int stars = 0;
    for (int previous = level - kLevelsPerChapter; previous < level; ++previous)
        stars += GetStarsCount(state->getScore(previous));
    return stars < 20;
}

void GameManager::playBgAudio(bool menu) {
    // bgaudioInMenu_ starts false, so a first call asking for level music starts nothing; only a
    // change of kind starts a track.
    if (menu == bgaudioInMenu_) return;
    bgaudioInMenu_ = menu;
    const std::string file = menu ? kMenuMusic : kLevelMusic;
    if (musicStarter_) {
        musicStarter_(file);
    } else {
        startBackgroundMusic(file);
    }
}

void GameManager::setMusicStarter(MusicStarter starter) { musicStarter_ = std::move(starter); }

// The installed leaderboard service says whether its player class exists; the
// offline one has none.
bool GameManager::isGameCenterAvailable() const { return leaderboardService()->isAvailable() && isIOSV("4.1"); }

bool GameManager::isIOS5() const { return isIOSV("5.0"); }

bool GameManager::isIOS6() const { return isIOSV("6.0"); }

bool GameManager::isIOSV(const std::string& version) const { return systemVersionAtLeast(version); }

bool GameManager::isRetinaTall() const {
    const DeviceProfile device = deviceProfile();
    // Multiplies the window size by the scale in both directions and compares the pixel area with
    // this one exact value; any other area answers false.
    return device.windowSize.width * device.scale * device.windowSize.height * device.scale == 727040;
}

float GameManager::getSelfAdY() const { return static_cast<float>(deviceProfile().windowSize.height / 2); }

CGRect GameManager::bannerFrame(double phoneHeight) const {
    // Tablets get a fixed 728×90 banner. Phones get a 320-wide banner whose height each network
    // passes in (50 general, 48 Chinese-language).
    const CGSize size = isTabletDevice() ? CGSize{728, 90} : CGSize{320, phoneHeight};
    const double windowWidth = deviceProfile().windowSize.width;
    // Centres horizontally at the top edge. For example, a 480-wide phone window gives x = 240 -
    // 160 = 80.
    return CGRectMake(windowWidth / 2 - size.width / 2, 0, size.width, size.height);
}

void GameManager::showAdMob(bool show) {
    if (prefersChineseNetwork()) {
        showChineseBanner(show);
    } else {
        showGeneralBanner(show);
    }
}

void GameManager::showGeneralBanner(bool show) {
    // The banner is made and loaded once; later calls only show or hide it. If creation returns
    // null, it is tried again on the next call.
    if (!generalBanner_) {
        AdBannerRequest request;
        request.unitId = serviceSettings().generalAdUnitId;
        request.frame = bannerFrame(50);
        generalBanner_ = adNetwork(AdNetworkKind::General)->createBanner(request);
        if (generalBanner_) generalBanner_->load();
    }
    if (generalBanner_) generalBanner_->setHidden(!show);
    if (!generalInterstitial_) makeGeneralInterstitial();
}

void GameManager::showChineseBanner(bool show) {
    const ServiceSettings settings = serviceSettings();
    if (!chineseBanner_) {
        AdBannerRequest request;
        request.unitId = settings.chineseBannerSlot;
        request.adType = 0;
        request.frame = bannerFrame(48);
        request.delegate = this;
        chineseBanner_ = adNetwork(AdNetworkKind::ChineseLanguage)->createBanner(request);
        if (chineseBanner_) chineseBanner_->load();
    }
    if (chineseBanner_) {
        CGRect frame = chineseBanner_->frame();
        // This banner is hidden by moving it fully above the screen (y = -height) rather than with
        // a hidden flag.
        frame.origin.y = show ? 0 : -frame.size.height;
        chineseBanner_->setFrame(frame);
    }
    if (!chineseInterstitial_) {
        AdInterstitialRequest request;
        request.unitId = settings.chineseInterstitialSlot;
        request.adType = 5;
        request.delegate = this;
        chineseInterstitial_ = adNetwork(AdNetworkKind::ChineseLanguage)->createInterstitial(request);
        if (chineseInterstitial_) chineseInterstitial_->load();
    }
}

void GameManager::makeGeneralInterstitial() {
    AdInterstitialRequest request;
    request.unitId = serviceSettings().generalAdUnitId;
    request.delegate = this;
    generalInterstitial_ = adNetwork(AdNetworkKind::General)->createInterstitial(request);
    if (generalInterstitial_) generalInterstitial_->load();
}

void GameManager::showInterstital() {
    // Both checks run, so if both networks hold a ready interstitial, both are presented.
    if (chineseInterstitial_ && chineseInterstitial_->isReady()) chineseInterstitial_->present();
    if (generalInterstitial_ && generalInterstitial_->isReady()) generalInterstitial_->present();
}

void GameManager::interstitialDidReport(AdInterstitial&, InterstitialEvent event) {
    systemLog("%s", interstitialEventName(event));
    // Only a dismissal needs work; the other events are just logged.
    if (event != InterstitialEvent::Dismissed) return;
    // The general network's interstitial serves one showing; the other reloads.
    if (chineseInterstitial_) {
        chineseInterstitial_->load();
    } else {
        makeGeneralInterstitial();
    }
}

std::string GameManager::publisherId() { return serviceSettings().chinesePublisherId; }

std::string GameManager::applicationSpecification() { return serviceSettings().chinesePublisherId; }
