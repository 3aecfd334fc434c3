/*
 * Builds the title screen. It holds a physics world with the title road, plus a truck whose body
 * and wheel sprites are children of the layer, and the buttons laid out in menus. tick steps the
 * world at a fixed rate, copies body positions onto the sprites and turns the truck round beyond
 * either screen edge. The truck starts hidden and appears on the first tick, once its sprites sit
 * on their bodies. The buttons hide the ad and fade to the level list or the garage, or open
 * social pages.
 */
#include "game/screens/MainMenuLayer.h"

#include <box2d/b2_world.h>

#include <cmath>
#include <numbers>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItemToggle.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/screens/LevelScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/ScreenWorld.h"
#include "game/screens/TitleGround.h"
#include "game/screens/kit/SceneFade.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/GameManager.h"
#include "game/services/MakerLinks.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Analytics.h"
#include "platform/linux/services/UrlOpener.h"

namespace {

constexpr const char* kClick = "click.mp3";
// The fixed physics step.
constexpr double kStep = 1.0 / 60;
// Caps the backlog: after a long frame the world runs one step instead of catching up.
constexpr double kMaxAccumulated = 1.0 / 12;
// The motor speed tick gives the truck for driving right; its negation drives it left.
constexpr float kDriveRight = -std::numbers::pi_v<float> / 2;
constexpr int64_t kMainMenuZ = 90;

// Carries over between visits of the title screen.
double stepAccumulator = 0;

void click() { SimpleAudioEngine::sharedEngine()->playEffect(kClick); }

}  // namespace

mainMenuLayer* mainMenuLayer::node() { return createAutoreleased<mainMenuLayer>(); }

mainMenuLayer::~mainMenuLayer() {
    systemLog("mainmenu dealloc");
    // The world takes its bodies and joints with it; the truck's sprites only
    // point at them.
    world_.reset();
}

bool mainMenuLayer::init() {
    if (!CCLayerColor::initWithColor({255, 255, 255, 255})) return false;
    GameManager::sharedGameManager()->playBgAudio(true);
    // The world must exist before the truck, whose bodies live in it.
    initBox2dWorld();
    createTruck();

    const CGSize window = screenSize();
    if (CCSprite* background = CCSprite::spriteWithFile("background_menu.png")) {
        background->setPosition(screenPoint(0.5, 0.5));
        addChild(background, 0);
    }
    if (CCSprite* title = CCSprite::spriteWithFile("kest_rova_title.png")) {
        // Two title heights below the top edge.
        title->setPosition({window.width / 2, window.height - 2 * title->contentSize().height});
        addChild(title, 8);
    }
    showMusicButton();
    showFTMenu();
    displayMainMenu();

    setTouchEnabled(true);
    sendAnalyticsScreenView("/Kestrova");
    // From here on, tick runs every frame.
    schedule(SEL(mainMenuLayer, tick));
    GameManager::sharedGameManager()->showAdMob(true);
    return true;
}

void mainMenuLayer::displayMainMenu() {
    ZoomButton* play = plateButton("play.png", "", this, SEL(mainMenuLayer, actionPlay));
    ZoomButton* scores = plateButton("highscores.png", "", this, SEL(mainMenuLayer, actionScore));
    ZoomButton* garage = plateButton("garage.png", "", this, SEL(mainMenuLayer, actionShop));
    // A single missing image leaves the whole column out.
    if (!play || !scores || !garage) return;
    for (ZoomButton* button : {play, scores, garage}) button->setAnchorPoint({0, 0.5});
    // Half a button apart.
    addChild(columnMenu({play, scores, garage}, scores->contentSize().height / 2, screenPoint(0.5, 0.38)), kMainMenuZ);
}

void mainMenuLayer::showFTMenu() {
    ZoomButton* facebook = plateButton("facebookNormal.png", "", this, SEL(mainMenuLayer, actionFacebook));
    ZoomButton* twitter = plateButton("twitterNormal.png", "", this, SEL(mainMenuLayer, actionTwitter));
    if (!facebook || !twitter) return;
    // Half a button width apart, near the bottom-right.
    addChild(rowMenu({facebook, twitter}, facebook->contentSize().width / 2, screenPoint(0.9, 0.08)), 0);
}

void mainMenuLayer::showMusicButton() {
    ZoomButton* on = ZoomButton::itemWithNormalImage("effectOnNormal.png", "", this, SEL(mainMenuLayer, actionNod));
    ZoomButton* off = ZoomButton::itemWithNormalImage("effectOffNormal.png", "", this, SEL(mainMenuLayer, actionNod));
    if (!on || !off) return;
    CCMenuItemToggle* toggle =
        CCMenuItemToggle::itemWithTarget(this, SEL(mainMenuLayer, musicButtonTapped), {on, off});
    // Music that is already silent starts the switch on its off image, so the switch matches the
    // sound.
    if (SimpleAudioEngine::sharedEngine()->backgroundMusicVolume() == 0) toggle->setSelectedIndex(1);
    if (CCMenu* menu = cornerMenu(toggle, ScreenCorner::BottomLeft, toCentre(0.15), toCentre(0.08))) addChild(menu, 0);
}

void mainMenuLayer::initBox2dWorld() {
    ScreenWorld made = makeScreenWorld();
    world_ = std::move(made.world);
    groundBody_ = made.ground;
    const CGSize window = screenSize();
    // The screen's centre converted from points to metres, where the title road is placed.
    const b2Vec2 centre(static_cast<float>(window.width / 2 / kPointsPerMetre),
                        static_cast<float>(window.height / 2 / kPointsPerMetre));
    addTitleGround(groundBody_, centre, isTabletDevice());
}

void mainMenuLayer::createTruck() {
    const CGSize window = screenSize();
    // Starts a quarter window left of the screen, raised more on tablets.
    const double lift = isTabletDevice() ? 160 : 80;
    truck_ = Truck::truckWithWorld(world_.get(), {-0.25 * window.width, 0.3 * window.height + lift});
    if (!truck_) return;
    for (CCSprite* part : {static_cast<CCSprite*>(truck_), static_cast<CCSprite*>(truck_->wheelL()),
                           static_cast<CCSprite*>(truck_->wheelR())}) {
        // Hidden until the first tick has placed the sprites on their bodies.
        part->setVisible(false);
        addChild(part, 50);
    }
    truck_->setMotorSpeed(kDriveRight);
}

void mainMenuLayer::tick(ccTime dt) {
    stepAccumulator += dt;
    // A 0.2 s frame resets the backlog to one step, so the world runs one step instead of twelve.
    if (stepAccumulator > kMaxAccumulated) stepAccumulator = kStep;
    while (stepAccumulator >= kStep) {
        stepAccumulator -= kStep;
        // Uses 3 velocity iterations and 2 position iterations per step.
        world_->Step(static_cast<float>(kStep), 3, 2);
    }
    moveSpritesToBodies(*world_);
    if (!truck_) return;
    const double width = screenSize().width;
    // More than 30% of a width past the left edge it turns to drive right; past the right edge by
    // as much it flips and drives left.
    if (truck_->position().x < -0.3 * width) {
        truck_->setFlipX(false);
        truck_->setMotorSpeed(kDriveRight);
    } else if (truck_->position().x > 1.3 * width) {
        truck_->setFlipX(true);
        truck_->setMotorSpeed(-kDriveRight);
    }
    if (!truck_->visible()) {
        truck_->setVisible(true);
        truck_->wheelL()->setVisible(true);
        truck_->wheelR()->setVisible(true);
    }
}

void mainMenuLayer::actionPlay(Object*) {
    click();
    GameManager::sharedGameManager()->showAdMob(false);
    fadeToScene(levelScene::node());
}

void mainMenuLayer::actionScore(Object*) {
    click();
    // Without the service the tap only clicks; with it, it only writes a log line.
    if (!GameManager::sharedGameManager()->isGameCenterAvailable()) return;
    systemLog("leaderboard: no leaderboard view on this system");
}

void mainMenuLayer::actionShop(Object*) {
    click();
    GameManager::sharedGameManager()->showAdMob(false);
    fadeToScene(PurchaseScene::node());
}

void mainMenuLayer::actionFacebook(Object*) { urlOpener()->openURL(makerSocialPageUrl(true)); }

void mainMenuLayer::actionTwitter(Object*) { urlOpener()->openURL(makerSocialPageUrl(false)); }

void mainMenuLayer::musicButtonTapped(Object* sender) {
    auto* toggle = dynamic_cast<CCMenuItemToggle*>(sender);
    // A sender that is not a toggle counts as off.
    const float volume = toggle && toggle->selectedIndex() == 0 ? 1.0f : 0.0f;
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->setEffectsVolume(volume);
    audio->setBackgroundMusicVolume(volume);
}

// The toggle's own selector, musicButtonTapped, does the work; the items' selector does nothing.
void mainMenuLayer::actionNod(Object*) {}
