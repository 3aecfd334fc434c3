/*
 * Adapts the game to the launcher's DirectorApp. willLaunch starts the leaderboard sign-in, the
 * store observer and analytics before the view exists. didLaunch starts the rewarded-video
 * network, with this object as its delegate, and the music feeder. firstScene picks the title or a
 * level once the view has its size. main uses the static members before any instance exists:
 * registerClasses fills the class registry that levelAvailable then searches, and
 * requiredBundleFiles lists what main checks in the bundle. The rewarded-video callbacks pause and
 * resume the background music and credit coins.
 */
#include "app/AppController.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "game/save/GameState.h"
#include "game/screens/LevelConnections.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/kit/BackKey.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/screens/level/particleLevel.h"
#include "game/services/GCHelper.h"
#include "game/services/GameManager.h"
#include "game/services/InAppIAPHelper.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Analytics.h"
#include "platform/linux/services/ServiceSettings.h"
#include "platform/linux/services/StoreService.h"

namespace {

constexpr double kAnalyticsDispatchSeconds = 30;
constexpr int kRewardedVideoCoins = 100;

}  // namespace

// main checks these against the bundle folder before launch; a missing file ends the program with
// status 1.
std::vector<std::string> AppController::requiredBundleFiles() { return {"play.png", "truck.png"}; }

bool AppController::levelAvailable(int32_t level) {
    // An empty class name means the level has no entry. Otherwise the level is playable only when
    // a class of that name is in the registry, so registerClasses must have run first.
    const std::string name = levelClassName(level);
    return !name.empty() && classNamed(name);
}

void AppController::registerClasses() {
    registerLevels();
    connectLevelToScreens();
}

void AppController::willLaunch() {
    if (GameManager::sharedGameManager()->isGameCenterAvailable()) GCHelper::sharedInstance()->authenticateLocalUser();
    storeService()->addTransactionObserver(InAppIAPHelper::sharedHelper());
    std::shared_ptr<AnalyticsService> analytics = analyticsService();
    analytics->setDispatchInterval(kAnalyticsDispatchSeconds);
    tracker_ = analytics->trackerWithTrackingId(serviceSettings().analyticsTrackingId);
}

void AppController::didLaunch() {
    Quillavet::appLaunched(true);
    sendAnalyticsEvent("/Kestrova/app", "launch");
    const ServiceSettings settings = serviceSettings();
    rewardedVideoNetwork()->start(settings.rewardedVideoAppId, settings.rewardedVideoSignature, this);
    musicFeeder().start();
}

CCScene* AppController::firstScene(CGSize) {
    if (firstLevel_ == 0) return mainMenuScene::node();
    GameManager* manager = GameManager::sharedGameManager();
    manager->setLevel(firstLevel_);
    // As from the menus, whose music the level's replaces.
    manager->playBgAudio(true);
    return mainSceneLayer::scene2();
}

void AppController::applicationDidBecomeActive() {
    DirectorApp::applicationDidBecomeActive();
    GameManager* manager = GameManager::sharedGameManager();
    manager->setGameResumed(true);
    if (!manager->isIOS5()) return;
    std::shared_ptr<RewardedVideoNetwork> network = rewardedVideoNetwork();
    network->showInterstitial(kRewardedVideoHomeLocation);
    network->cacheRewardedVideo(kRewardedVideoHomeLocation);
}

void AppController::applicationWillEnterForeground() {
    DirectorApp::applicationWillEnterForeground();
    Quillavet::appEnteredForeground(true);
}

bool AppController::applicationDidRequestBack() { return pressBackOnRunningScene(); }

void AppController::rewardedVideoDidDisplay(const std::string&) {
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    systemLog("display");
}

void AppController::rewardedVideoDidDismiss(const std::string&) {
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    systemLog("dismiss");
}

void AppController::rewardedVideoDidComplete(const std::string&, int) {
    // The network's reward argument is not read; each completion pays kRewardedVideoCoins.
    GameState::sharedInstance()->incCoins(kRewardedVideoCoins);
    systemLog("complete");
}
