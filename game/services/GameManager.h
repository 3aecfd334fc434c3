#pragma once
// The process-wide run state that the screens and the level share (level,
// steering, pause, the last level's outcome), the game's compiled-in tuning
// tables and rules (goods and time per level, as its definition holds them;
// score and coins per goods type, product prices, stars, chapter gates), the
// background-music switch, the device questions and the two banner networks'
// banners and interstitials.
// Nothing here is saved: it all starts at zero with each launch.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ccTypes.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "platform/foundation/Object.h"
#include "platform/linux/services/AdNetwork.h"

struct LevelParam {
    int32_t goodsNeeded = 0;
    int32_t seconds = 0;
    friend bool operator==(const LevelParam&, const LevelParam&) = default;
};

enum PassLevelType : int32_t {
    kPassLevelTypePassed = 0,
    kPassLevelTypeFailed = 1,
    kPassLevelTypeLastLevelPassed = 2,
};

enum GameoverCause : int32_t {
    kGameoverCauseGoodsOrTime = 0,
    kGameoverCauseTruckDestroyed = 1,
};

class GameManager : public Object, public AdInterstitialDelegate, public AdBannerDelegate {
public:
    static GameManager* sharedGameManager();
    // Ends the shared manager; the next sharedGameManager starts a fresh one.
    static void purgeSharedGameManager();

    ~GameManager() override;
    const char* className() const override { return "GameManager"; }

    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    int32_t level() const { return level_; }
    void setLevel(int32_t level) { level_ = level; }
    int32_t passLevelType() const { return passLevelType_; }
    void setPassLevelType(int32_t type) { passLevelType_ = type; }
    int32_t passLevelScore() const { return passLevelScore_; }
    void setPassLevelScore(int32_t score) { passLevelScore_ = score; }
    int32_t gameoverCause() const { return gameoverCause_; }
    void setGameoverCause(int32_t cause) { gameoverCause_ = cause; }
    bool buttonSteer() const { return buttonSteer_; }
    void setButtonSteer(bool buttonSteer) { buttonSteer_ = buttonSteer; }
    bool chooseSteer() const { return chooseSteer_; }
    void setChooseSteer(bool chooseSteer) { chooseSteer_ = chooseSteer; }
    bool gameResumed() const { return gameResumed_; }
    void setGameResumed(bool resumed) { gameResumed_ = resumed; }
    bool bgaudioInMenu() const { return bgaudioInMenu_; }

    // Table rows; a level, goods type or product outside its table answers zeros.
    LevelParam getLevelParam(int level) const;
    uint32_t getVgtScores(int goodsType) const;
    uint32_t getVgtCoins(int goodsType) const;
    uint32_t getProductsPrice(int productId) const;

    // 0 to 3 stars for a stored level score; the open-but-unplayed mark gives 0.
    static int GetStarsCount(int score);
    // Whether the first level of a chapter is still closed: the ten levels
    // before it hold fewer than 20 stars.
    bool chapterLocked(int level) const;

    // Starts the menu or the level music, only when the kind changes.
    void playBgAudio(bool menu);
    // How background music is started (the audio facade unless replaced, as tests do).
    using MusicStarter = std::function<void(const std::string& file)>;
    void setMusicStarter(MusicStarter starter);

    ccColor3B getMenuFontColor() const { return kMenuFontColor; }
    int getBigFontSize() const { return bigFontSize(); }
    int getSmallFontSize() const { return smallFontSize(); }

    bool isGameCenterAvailable() const;
    bool isIOS5() const;
    bool isIOS6() const;
    bool isIOSV(const std::string& version) const;
    bool isRetinaTall() const;
    float getSelfAdY() const;

    // Shows or hides the top banner of the network the user's language picks,
    // making that network's banner and interstitial on first use.
    void showAdMob(bool show);
    // Presents whichever interstitial is ready.
    void showInterstital();

    void interstitialDidReport(AdInterstitial& interstitial, InterstitialEvent event) override;
    std::string publisherId() override;
    std::string applicationSpecification() override;

private:
    GameManager() = default;

    void showGeneralBanner(bool show);
    void showChineseBanner(bool show);
    void makeGeneralInterstitial();
    CGRect bannerFrame(double phoneHeight) const;

    bool paused_ = false;
    int32_t level_ = 0;
    int32_t passLevelType_ = 0;
    int32_t passLevelScore_ = 0;
    int32_t gameoverCause_ = 0;
    bool bgaudioInMenu_ = false;
    bool buttonSteer_ = false;
    bool chooseSteer_ = false;
    bool gameResumed_ = false;
    std::shared_ptr<AdBanner> generalBanner_;
    std::shared_ptr<AdInterstitial> generalInterstitial_;
    std::shared_ptr<AdBanner> chineseBanner_;
    std::shared_ptr<AdInterstitial> chineseInterstitial_;
    MusicStarter musicStarter_;
};
