// The level layer's construction, in its fixed order, and its teardown.

#include "game/screens/level/mainSceneLayer.h"

#include "engine/core/CCParallaxNode.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/level/GameLevelTerms.h"
#include "game/screens/level/GameStateSavedGame.h"
#include "game/screens/level/LevelBackdrop.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneGround.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/services/GameManager.h"
#include "game/world/GameEffects.h"
#include "game/world/PRFilledPolygon.h"
#include "game/world/Truck.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/services/Analytics.h"

namespace {

// The scene's order is background 2, level 5 and HUD 6, so the HUD draws over the level and the
// level over the backdrop.
constexpr int64_t kGroundZ = 2;
constexpr int64_t kLevelZ = 5;
constexpr int64_t kHudZ = 6;
// Inside the level layer, the truck and both wheels sit below every child placed at z 0 or above.
constexpr int64_t kTruckZ = -10;

void setTextureParameters(CCSprite* sprite, const ccTexParams& parameters) {
    // Does nothing when the sprite or its texture failed to load.
    if (sprite && sprite->texture()) sprite->texture()->setTexParameters(&parameters);
}

// The level class's two hooks, as the shape the rules build the level from.
class LevelClassShape : public LevelShape {
public:
    explicit LevelClassShape(mainSceneLayer& layer) : layer_(layer) {}
    void createLevel(LevelBuild&) override { layer_.createLevel(); }
    void createModules(LevelBuild&) override { layer_.createModules(); }

private:
    mainSceneLayer& layer_;
};

}  // namespace

CCScene* mainSceneLayer::scene2() {
    const std::string name = levelClassName(GameManager::sharedGameManager()->level());
    // An empty class name means the game manager's level has no level class, so no scene is made.
    if (name.empty()) return nullptr;
    return sceneWithLevelClass(name);
}

CCScene* mainSceneLayer::sceneWithLevelClass(const std::string& className) {
    ClassFactory factory = classNamed(className);
    if (!factory) {
        systemLog("There is no level class \"%s\": the level cannot be played", className.c_str());
        return nullptr;
    }
    CCScene* scene = CCScene::node();
    // The background layer is made first because initWithGround needs it to hang the backdrop on.
    mainSceneGround* ground = mainSceneGround::node();
    scene->addChild(ground, kGroundZ);

    // Holding the made object in a Ref releases it when it turns out not to be a level.
    const Ref<Object> made = factory();
    auto* layer = dynamic_cast<mainSceneLayer*>(made.get());
    if (!layer) {
        systemLog("The class \"%s\" is not a level", className.c_str());
        return nullptr;
    }
    if (!layer->initWithGround(ground)) {
        systemLog("The level \"%s\" could not be built", className.c_str());
        return nullptr;
    }
    layer->setAnchorPoint(CGPointZero);
    scene->addChild(layer, kLevelZ);
    // The background layer and the HUD point back at the level without owning it; the level holds
    // both and clears those back pointers when it is destroyed.
    ground->setMainlayer(layer);

    mainSceneHud* hud = mainSceneHud::node();
    if (!hud) return nullptr;
    hud->setMainlayer(layer);
    scene->addChild(hud, kHudZ);
    layer->setHud(hud);
    return scene;
}

mainSceneLayer::mainSceneLayer() = default;

bool mainSceneLayer::initWithGround(mainSceneGround* ground) {
    if (!CCLayer::init()) return false;
    GameManager* manager = GameManager::sharedGameManager();
    manager->playBgAudio(false);
    manager->setGameResumed(false);
    setTheGround(ground);
    setTouchEnabled(true);
    setAccelerometerEnabled(true);

    // The order matters. initWorld makes rules_ before buildLevel uses it. The truck's sprites
    // need the bodies that the build made. The rules begin only after everything is dressed, and
    // updates are scheduled last so that update never runs on a half-built level.
    makeStripes();
    initWorld();
    buildLevel();
    createBackground();
    insertStaticGroundObjects();
    generateWayPoints();
    resetHillVertices3();
    // On failure the build already done is kept, and the caller drops the layer.
    if (!createTruck()) return false;
    dressModules();
    createShelf();
    preloadGoodsImages();

    beginRules();
    scheduleLevel();
    sendAnalyticsScreenView("/Kestrova");
    return true;
}

void mainSceneLayer::makeStripes() {
    stripes_ = CCSprite::spriteWithFile("terrain1.png");
    // The stripe texture repeats along the terrain's length and is clamped across its height.
    setTextureParameters(stripes_, {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
}

void mainSceneLayer::scheduleLevel() {
    // update runs every frame (interval 0), and clockIt runs once a second.
    schedule(SEL(mainSceneLayer, update), 0);
    schedule(SEL(mainSceneLayer, clockIt), 1.0);
}

void mainSceneLayer::createLevel() { systemLog("mainscenelayer createlevel"); }

void mainSceneLayer::createModules() { systemLog("mainscenelayer createmodules"); }

void mainSceneLayer::initWorld() { rules_ = std::make_unique<LevelRules>(); }

// The rules build the ground, the level class's segments and goods, the
// stretch, the side points, the objects along the terrain, the walls, the
// truck, the modules, the terrain's edges and the shelf, in this order.
void mainSceneLayer::buildLevel() {
    // The stretch ratios come from the same terms the build gets and are kept for the terrain
    // steps that follow.
    const LevelBuildTerms terms = gameBuildTerms(static_cast<int32_t>(GameManager::sharedGameManager()->level()));
    stretchXRatio_ = terms.stretchX;
    stretchYRatio_ = terms.stretchY;
    LevelClassShape shape(*this);
    rules_->build(terms, shape);
}

// Null until initWorld has made the rules.
b2World* mainSceneLayer::world() const { return rules_ ? &rules_->world() : nullptr; }

void mainSceneLayer::beginRules() {
    // A single saved-game object is shared by every level layer for the life of the program.
    static GameStateSavedGame savedGame;
    rules_->begin(gameLevelTerms(static_cast<int32_t>(GameManager::sharedGameManager()->level())), savedGame);
}

bool mainSceneLayer::createTruck() {
    truck_ = Truck::truckOnBodies(rules_->level().truck());
    if (!truck_) {
        systemLog("mainSceneLayer: the level has no truck and cannot be played");
        return false;
    }
    addChild(truck_, kTruckZ);
    addChild(truck_->wheelL(), kTruckZ);
    addChild(truck_->wheelR(), kTruckZ);
    return true;
}

void mainSceneLayer::createBackground() {
    if (theGround_) theGround_->addChild(levelBackdrop(screenSize(), isTabletDevice()), 0);
}

void mainSceneLayer::setHud(mainSceneHud* hud) { hud_ = hud; }

void mainSceneLayer::setTheGround(mainSceneGround* ground) { theGround_ = ground; }

mainSceneLayer::~mainSceneLayer() {
    systemLog("mainSceneLayer dealloc");
    // Every body goes with the world, before the sprites that pointed at them.
    rules_.reset();
    groundTexture_ = nullptr;
    stripes_ = nullptr;
    // Runs last, after the world and textures are gone, so that the HUD and the background layer
    // no longer point at this layer.
    releaseLinks();
}

void mainSceneLayer::releaseLinks() {
    if (hud_) hud_->setMainlayer(nullptr);
    hud_ = nullptr;
    if (theGround_) theGround_->setMainlayer(nullptr);
    theGround_ = nullptr;
}
