/*
 * Builds the level-end screen from the shared GameManager's outcome type, game-over cause and
 * score, so these must be set before it is made. init dims the level, then builds the button
 * column, the notice and the stars, each animated into place on a timed schedule. Every button
 * leaves through leaveLevelFor, except Share and the video button.
 */
#include "game/screens/level/PassLevelLayer.h"

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCSequence.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameState.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/services/GCHelper.h"
#include "game/services/GameManager.h"
#include "game/services/MakerLinks.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Clipboard.h"
#include "platform/linux/services/RewardedVideoNetwork.h"

namespace {

constexpr const char* kLeaderboard = "com.quindoral.kestrova.leaderboard.highscore";
constexpr double kColumnY = 0.35;
constexpr double kStarsY = 0.6;
constexpr double kNoticeY = 0.75;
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

// Makes six plates but passes five entries: the first two swap by outcome, and the last is the
// video button when a video is ready, else Share when isIOS6 holds, else null.
void PassLevelLayer::setupMenu() {
    GameManager* manager = GameManager::sharedGameManager();
    bool videoReady = false;
    // Readiness is checked only under isIOS5; on a miss, caching is requested and this screen
    // offers no video button.
    if (manager->isIOS5()) {
        const std::shared_ptr<RewardedVideoNetwork> network = rewardedVideoNetwork();
        videoReady = network->hasRewardedVideo(kRewardedVideoHomeLocation);
        if (!videoReady) network->cacheRewardedVideo(kRewardedVideoHomeLocation);
    }
    // After a pass, Continue comes first. After a fail or the last level, the first button reads
    // Menu and sits below Retry.
    const bool passed = manager->passLevelType() == kPassLevelTypePassed;
    ZoomButton* first = plateButton("board1.png", passed ? "Continue" : "Menu", this, SEL(PassLevelLayer, actionFirst));
    ZoomButton* second = plateButton("board1.png", "Retry", this, SEL(PassLevelLayer, actionSecond));
    ZoomButton* third = plateButton("board1.png", "Garage", this, SEL(PassLevelLayer, actionThird));
    ZoomButton* fourth = plateButton("board1.png", "Choose Level", this, SEL(PassLevelLayer, actionForth));
    ZoomButton* fifth = plateButton("board1.png", "Share", this, SEL(PassLevelLayer, actionFive));
    ZoomButton* sixth = plateButton("play_video.png", "", this, SEL(PassLevelLayer, actionSix));

    ZoomButton* extra = nullptr;
    if (videoReady) {
        extra = sixBtn_ = sixth;
    } else if (manager->isIOS6()) {
        extra = fifth;
    }
    // The column rises from below the screen to its place.
    buttons_ = columnMenu({passed ? first : second, passed ? second : first, third, fourth, extra},
                          kPlateGapOfHeight * screenSize().height, screenPoint(0.5, -1.35));
    if (!buttons_) return;
    addChild(buttons_);
    // The column waits 0.5 s and then eases up over 0.5 s to kColumnY, so it settles at 1 s.
    buttons_->runAction(CCSequence::actions(
        {CCDelayTime::actionWithDuration(0.5),
         CCEaseIn::actionWithAction(CCMoveTo::actionWithDuration(0.5, screenPoint(0.5, kColumnY)), kEaseRate)}));
    // Garage pulses to 1.2 times its size twice, once the column has settled: from 2 to 2.5 s, and
    // after a 0.5 s pause from 3 to 3.5 s.
    if (third) {
        third->runAction(CCSequence::actions(
            {CCDelayTime::actionWithDuration(2.0), CCScaleTo::actionWithDuration(0.25, 1.2f),
             CCScaleTo::actionWithDuration(0.25, 1.0f), CCDelayTime::actionWithDuration(0.5),
             CCScaleTo::actionWithDuration(0.25, 1.2f), CCScaleTo::actionWithDuration(0.25, 1.0f)}));
    }
}

// The image comes from the outcome type and, for a fail, its cause; any other combination returns
// early, before the stamp as well.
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
    // After the last level, a stamp flies up from the bottom right, turning to -45° and growing
    // from 0.1 to full size; a speed of 2 halves its 0.5 s to 0.25 s.
    if (type == kPassLevelTypeLastLevelPassed) {
        if (CCSprite* stamp = CCSprite::spriteWithFile("mission_completed.png")) {
            stamp->setPosition(screenPoint(0.85, 0));
            stamp->setScale(0.1f);
            addChild(stamp);
            auto* together = static_cast<CCActionInterval*>(CCSpawn::actions(
                {CCMoveTo::actionWithDuration(0.5, screenPoint(0.8, 0.6)),
                 CCRotateTo::actionWithDuration(0.5, -45.0f), CCScaleTo::actionWithDuration(0.5, 1.0f)}));
            stamp->runAction(CCSpeed::actionWithAction(together, 2));
        }
    }
    CCSprite* notice = CCSprite::spriteWithFile(image);
    if (!notice) return;
    notice->setPosition(screenPoint(0.5, 1.75));
    addChild(notice);
    notice->runAction(CCEaseIn::actionWithAction(
        CCMoveTo::actionWithDuration(0.5, screenPoint(0.5, kNoticeY)), kEaseRate));
}

// Only a fail skips the stars; an open score counts as 0 before GetStarsCount.
void PassLevelLayer::showStars() {
    GameManager* manager = GameManager::sharedGameManager();
    if (manager->passLevelType() == kPassLevelTypeFailed) return;
    int score = manager->passLevelScore();
    if (score == GameState::kScoreOpen) score = 0;
    const int earned = GameManager::GetStarsCount(score);
    for (int i = 0; i < 3; ++i) {
        const bool yellow = i < earned;
        CCSprite* star = CCSprite::spriteWithFile(yellow ? "yellowstarbig.png" : "greystarbig.png");
        if (!star) continue;
        star->setPosition(screenPoint(0.4 + 0.1 * i, kStarsY));
        star->setOpacity(0);
        addChild(star);
        // Star i shows at 1 + 0.5·i s (1, 1.5 and 2 s). With 2 earned, stars 0 and 1 fade in and
        // swell to twice their size and back, while star 2 only fades in.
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

// The target is chosen when leaveLevelFor makes the scene. The last level passed is not a plain
// pass, so it goes to the title. A pass advances to level + 1, or to the level list when that
// chapter is locked. setLevel runs before newLevelScene, which builds the manager's level.
void PassLevelLayer::actionFirst(Object*) {
    leaveLevelFor([] () -> CCScene* {
        GameManager* manager = GameManager::sharedGameManager();
        if (manager->passLevelType() != kPassLevelTypePassed) return levelExitScene(LevelExit::Title);
        const int32_t next = manager->level() + 1;
        if (manager->chapterLocked(next)) return levelExitScene(LevelExit::LevelList);
        manager->setLevel(next);
        return newLevelScene();
    });
}

// The manager's level is unchanged, so the same level is rebuilt.
void PassLevelLayer::actionSecond(Object*) { leaveLevelFor(newLevelScene); }

void PassLevelLayer::actionThird(Object*) { leaveLevelFor(LevelExit::Garage); }

void PassLevelLayer::actionForth(Object*) { leaveLevelFor(LevelExit::LevelList); }

void PassLevelLayer::actionFive(Object*) {
    const std::string link = gameStorePageUrl();
    if (clipboard()->copyText(link)) systemLog("Share: the link %s was copied to the clipboard", link.c_str());
}

void PassLevelLayer::actionSix(Object*) {
    rewardedVideoNetwork()->showRewardedVideo(kRewardedVideoHomeLocation);
    if (sixBtn_) sixBtn_->setVisible(false);
}

// Acts like Choose Level and always reports the key as handled.
bool PassLevelLayer::actionBack() {
    actionForth(nullptr);
    return true;
}
