#include "game/screens/level/PassLevelLayer.h"

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/services/GCHelper.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/LevelScene.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/screens/MainMenuScene.h"
#include "game/services/MakerLinks.h"
#include "game/screens/PurchaseScene.h"
#include "game/services/Quillavet.h"
#include "game/services/GameManager.h"
#include "game/save/GameState.h"
#include "game/screens/kit/ZoomButton.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Clipboard.h"
#include "platform/linux/services/RewardedVideoNetwork.h"

namespace {

constexpr const char* kLeaderboard = "com.quindoral.kestrova.leaderboard.highscore";
constexpr double kColumnY = 0.35;
// The column of five buttons reaches 0.64 of the height on a phone; the stars
// and the notice stand above it, the notice clear of the top edge.
constexpr double kStarsY = 0.72;
constexpr double kNoticeY = 0.88;
constexpr double kGapOfHeight = 0.03;
constexpr float kEaseRate = 0.5f;


}  // namespace

PassLevelLayer* PassLevelLayer::node() { return createAutoreleased<PassLevelLayer>(); }

PassLevelLayer::~PassLevelLayer() { systemLog("passlevellayer dealloc"); }

bool PassLevelLayer::init() {
    if (!CCLayerColor::initWithColor({0, 0, 0, 64})) return false;
    GameManager* manager = GameManager::sharedGameManager();
    manager->playBgAudio(true);
    setupMenu();
    showNotice();
    showStars();
    setTouchEnabled(true);
    const uint32_t total = GameState::sharedInstance()->getTotalScores();
    if (manager->isGameCenterAvailable())
        GCHelper::sharedInstance()->reportScore(kLeaderboard, static_cast<int32_t>(total));
    Quillavet::userDidSignificantEvent(true);
    manager->showAdMob(true);
    manager->showInterstital();
    return true;
}

void PassLevelLayer::setupMenu() {
    GameManager* manager = GameManager::sharedGameManager();
    bool videoReady = false;
    if (manager->isIOS5()) {
        const std::shared_ptr<RewardedVideoNetwork> network = rewardedVideoNetwork();
        videoReady = network->hasRewardedVideo(kRewardedVideoHomeLocation);
        if (!videoReady) network->cacheRewardedVideo(kRewardedVideoHomeLocation);
    }
    const int fontSize = manager->getBigFontSize();
    const bool passed = manager->passLevelType() == kPassLevelTypePassed;
    auto button = [this, fontSize](const char* image, const char* text, Selector<Object*> selector) {
        return ZoomButton::itemFromNormalImage(image, text, fontSize, this, selector);
    };
    ZoomButton* first = button("board1.png", passed ? "Continue" : "Menu", SEL(PassLevelLayer, actionFirst));
    ZoomButton* second = button("board1.png", "Retry", SEL(PassLevelLayer, actionSecond));
    ZoomButton* third = button("board1.png", "Garage", SEL(PassLevelLayer, actionThird));
    ZoomButton* fourth = button("board1.png", "Choose Level", SEL(PassLevelLayer, actionForth));
    ZoomButton* fifth = button("board1.png", "Share", SEL(PassLevelLayer, actionFive));
    ZoomButton* sixth = button("play_video.png", "", SEL(PassLevelLayer, actionSix));

    ZoomButton* extra = nullptr;
    if (videoReady) {
        extra = sixBtn_ = sixth;
    } else if (manager->isIOS6()) {
        extra = fifth;
    }
    CCArray* column = CCArray::array();
    for (ZoomButton* item : {passed ? first : second, passed ? second : first, third, fourth, extra})
        if (item) column->addObject(item);

    const CGSize window = screenSize();
    buttons_ = CCMenu::menuWithArray(column);
    buttons_->alignItemsVerticallyWithPadding(static_cast<float>(kGapOfHeight * window.height));
    buttons_->setPosition({0.5 * window.width, -1.35 * window.height});
    addChild(buttons_);
    buttons_->runAction(CCSequence::actions(
        {CCDelayTime::actionWithDuration(0.5),
         CCEaseIn::actionWithAction(CCMoveTo::actionWithDuration(0.5, {0.5 * window.width, kColumnY * window.height}),
                                    kEaseRate)}));
    if (third) {
        third->runAction(CCSequence::actions(
            {CCDelayTime::actionWithDuration(2.0), CCScaleTo::actionWithDuration(0.25, 1.2f),
             CCScaleTo::actionWithDuration(0.25, 1.0f), CCDelayTime::actionWithDuration(0.5),
             CCScaleTo::actionWithDuration(0.25, 1.2f), CCScaleTo::actionWithDuration(0.25, 1.0f)}));
    }
}

void PassLevelLayer::showNotice() {
    GameManager* manager = GameManager::sharedGameManager();
    const int32_t type = manager->passLevelType();
    const int32_t cause = manager->gameoverCause();
    const char* image = nullptr;
    if (type == kPassLevelTypePassed) {
        image = "congratulations.png";
    } else if (type == kPassLevelTypeFailed && cause == kGameoverCauseTruckDestroyed) {
        image = "gameover_crash.png";
    } else if (type == kPassLevelTypeFailed && cause == kGameoverCauseGoodsOrTime) {
        image = "gameover_less_item.png";
    } else if (type == kPassLevelTypeLastLevelPassed) {
        image = "goodjob.png";
    }
    if (!image) return;
    const CGSize window = screenSize();
    if (type == kPassLevelTypeLastLevelPassed) {
        if (CCSprite* stamp = CCSprite::spriteWithFile("mission_completed.png")) {
            stamp->setPosition({0.85 * window.width, 0});
            stamp->setScale(0.1f);
            addChild(stamp);
            auto* together = static_cast<CCActionInterval*>(CCSpawn::actions(
                {CCMoveTo::actionWithDuration(0.5, {0.8 * window.width, 0.6 * window.height}),
                 CCRotateTo::actionWithDuration(0.5, -45.0f), CCScaleTo::actionWithDuration(0.5, 1.0f)}));
            stamp->runAction(CCSpeed::actionWithAction(together, 2));
        }
    }
    CCSprite* notice = CCSprite::spriteWithFile(image);
    if (!notice) return;
    notice->setPosition({0.5 * window.width, 1.75 * window.height});
    addChild(notice);
    notice->runAction(CCEaseIn::actionWithAction(
        CCMoveTo::actionWithDuration(0.5, {0.5 * window.width, kNoticeY * window.height}), kEaseRate));
}

void PassLevelLayer::showStars() {
    GameManager* manager = GameManager::sharedGameManager();
    if (manager->passLevelType() == kPassLevelTypeFailed) return;
    int score = manager->passLevelScore();
    if (score == GameState::kScoreOpen) score = 0;
    const int earned = GameManager::GetStarsCount(score);
    const CGSize window = screenSize();
    for (int i = 0; i < 3; ++i) {
        const bool yellow = i < earned;
        CCSprite* star = CCSprite::spriteWithFile(yellow ? "yellowstarbig.png" : "greystarbig.png");
        if (!star) continue;
        star->setPosition({(0.4 + 0.1 * i) * window.width, kStarsY * window.height});
        star->setOpacity(0);
        addChild(star);
        const double delay = 1.0 + 0.5 * i;
        if (yellow) {
            star->runAction(CCSequence::actions(
                {CCDelayTime::actionWithDuration(delay), CCFadeIn::actionWithDuration(0.25),
                 CCScaleTo::actionWithDuration(0.25, 2.0f), CCScaleTo::actionWithDuration(0.25, 1.0f)}));
        } else {
            star->runAction(
                CCSequence::actions({CCDelayTime::actionWithDuration(delay), CCFadeIn::actionWithDuration(0.25)}));
        }
    }
}

void PassLevelLayer::actionFirst(Object*) {
    leaveLevelFor([] () -> CCScene* {
        GameManager* manager = GameManager::sharedGameManager();
        if (manager->passLevelType() != kPassLevelTypePassed) return mainMenuScene::node();
        const int32_t next = manager->level() + 1;
        if (manager->chapterLocked(next)) return levelScene::node();
        manager->setLevel(next);
        return newLevelScene();
    });
}

void PassLevelLayer::actionSecond(Object*) { leaveLevelFor(newLevelScene); }

void PassLevelLayer::actionThird(Object*) { leaveLevelFor([] { return PurchaseScene::node(); }); }

void PassLevelLayer::actionForth(Object*) { leaveLevelFor([] { return levelScene::node(); }); }

void PassLevelLayer::actionFive(Object*) {
    const std::string link = gameStorePageUrl();
    if (clipboard()->copyText(link)) systemLog("Share: the link %s was copied to the clipboard", link.c_str());
}

void PassLevelLayer::actionSix(Object*) {
    rewardedVideoNetwork()->showRewardedVideo(kRewardedVideoHomeLocation);
    if (sixBtn_) sixBtn_->setVisible(false);
}

bool PassLevelLayer::actionBack() {
    actionForth(nullptr);
    return true;
}
