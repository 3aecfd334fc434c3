/*
 * Sets up and tears down the shared world fixture. SetUp saves the device profile, window size and
 * bundle folder, installs recording analytics, purges the shared game state and manager, turns on
 * audio loopback and records every effect played, then switches to the phone profile. TearDown
 * undoes these steps and puts back the saved values. useDevice, useEmptyBundle and TearDown all
 * drop loaded images, so the next lookup uses the current device and bundle. step runs one fixed
 * physics step, then moves the sprites after their bodies.
 */
#include "tests/game/world/GamePhysicsTest.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameState.h"
#include "game/services/GameManager.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/services/RecordingAnalytics.h"

void GamePhysicsTest::SetUp() {
    HeadlessGLTest::SetUp();
    // A skipped GL test stops here, and TearDown checks the same flag, so it never restores values
    // that were not saved.
    if (IsSkipped()) return;
    // Saved before useDevice changes them, so TearDown can put them back.
    savedDevice_ = deviceProfile();
    savedWindow_ = CCDirector::sharedDirector()->winSize();
    savedBundle_ = bundleDirectory();
    // A new player's saved state reports to analytics: to a recorder, not the log.
    setAnalyticsService(std::make_shared<RecordingAnalytics>());
    // Both shared objects are purged, so each test reads its state from disk and builds a new
    // manager.
    GameState::purgeSharedInstance();
    GameManager::purgeSharedGameManager();
    setAudioOutputLoopback(true);
    // The observer captures this fixture and is removed in TearDown before the audio engine ends.
    SimpleAudioEngine::setEffectObserver([this](const std::string& file) { effects_.push_back(file); });
    useDevice(DeviceProfile::phone());
}

void GamePhysicsTest::TearDown() {
    if (IsSkipped()) return;
    // The layer is taken down before the world is released.
    if (layer) {
        layer->onExit();
        layer->cleanup();
        layer = nullptr;
    }
    world.reset();
    SimpleAudioEngine::setEffectObserver(nullptr);
    SimpleAudioEngine::end();
    setAudioOutputLoopback(false);
    GameManager::purgeSharedGameManager();
    GameState::purgeSharedInstance();
    setAnalyticsService(nullptr);
    setBundleDirectory(savedBundle_);
    setDeviceProfile(savedDevice_);
    CCDirector::sharedDirector()->reshapeProjection(savedWindow_);
    // Pending autoreleased objects are drained before the texture cache is emptied.
    AutoreleasePool::drainCurrent();
    forgetLoadedImages();
    HeadlessGLTest::TearDown();
}

// Images are found again for the current device and bundle.
void GamePhysicsTest::forgetLoadedImages() {
    // Textures and cached file lookups are dropped first, then the search order is rebuilt for the
    // current device profile.
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    CCFileUtils::sharedFileUtils()->buildSearchResolutionsOrder();
}

void GamePhysicsTest::useDevice(const DeviceProfile& device) {
    setDeviceProfile(device);
    // The projection is reshaped to the new window, so later sizes and positions come from that
    // window.
    CCDirector::sharedDirector()->reshapeProjection(device.windowSize);
    forgetLoadedImages();
    newWorld();
}

void GamePhysicsTest::newWorld() {
    // The old layer exits and is cleaned up before the Ref is pointed at the new one.
    if (layer) {
        layer->onExit();
        layer->cleanup();
    }
    // Gravity of 10 m/s² pointing down; sleeping and continuous collision are enabled.
    world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    layer = CCNode::node();
    layer->onEnter();
}

b2Body* GamePhysicsTest::addGround(const std::vector<b2Vec2>& points) {
    b2BodyDef def;
    b2Body* ground = world->CreateBody(&def);
    // i + 1 < size also holds for empty input. n points give n - 1 edges, and fewer than two
    // points give a body with no fixtures.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(points[i], points[i + 1]);
        // Density 0, as for a static body.
        ground->CreateFixture(&edge, 0.0f);
    }
    return ground;
}

b2Body* GamePhysicsTest::addFlatGround(float y) { return addGround({{-50.0f, y}, {300.0f, y}}); }

Truck* GamePhysicsTest::addTruck(CGPoint at) {
    Truck* truck = Truck::truckWithWorld(world.get(), at);
    // When no truck can be made, nothing is added to the layer.
    if (!truck) return nullptr;
    // The truck and both wheels are added at z -10.
    layer->addChild(truck, -10);
    layer->addChild(truck->wheelL(), -10);
    layer->addChild(truck->wheelR(), -10);
    return truck;
}

void GamePhysicsTest::step() {
    world->Step(kStep, 3, 2);
    // Sprites are moved after the step, so they show the positions the step produced.
    moveSpritesToBodies(*world);
}

void GamePhysicsTest::steps(int count) {
    for (int i = 0; i < count; ++i) step();
}

void GamePhysicsTest::stepActions(double dt) { CCDirector::sharedDirector()->actionManager()->update(dt); }

bool GamePhysicsTest::touches(b2Body* body, const b2Body* other) {
    // A contact edge exists once bounding boxes overlap, so IsTouching is what tells actual
    // touching.
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->other == other && edge->contact->IsTouching()) return true;
    return false;
}

void GamePhysicsTest::useEmptyBundle() {
    // The folder is created under documents if it is missing.
    const std::string empty = documentsDirectory() + "/empty-bundle";
    std::filesystem::create_directories(empty);
    setBundleDirectory(empty);
    forgetLoadedImages();
}

int GamePhysicsTest::effectsPlayed(const std::string& name) const {
    // Counts only exact name matches among the recorded effects.
    return static_cast<int>(std::count(effects_.begin(), effects_.end(), name));
}
