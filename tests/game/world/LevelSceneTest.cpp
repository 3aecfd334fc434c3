/*
 * Builds and runs a registered test level headlessly for the level tests. play ends any scene,
 * makes an off-screen pixel target of the window's size, builds the level scene, keeps its level
 * layer and starts it on the director with a fresh display clock. runFrames and runUntil advance
 * that clock one frame at a time. The other helpers move the truck, drop goods into its bed, and
 * read the target's pixels or write them as a PNG. LevelFinger sends one touch through the
 * director's touch dispatcher, and the key reader set in SetUp answers from the fixture's keys.
 */
#include "tests/game/world/LevelSceneTest.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "game/save/GameState.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/Truck.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/image/PNGWriter.h"
#include "platform/linux/ui/Keyboard.h"
#include "tests/game/world/TestLevels.h"
#include "tests/support/PixelTarget.h"

LevelSceneTest::LevelSceneTest() = default;
LevelSceneTest::~LevelSceneTest() = default;

void LevelSceneTest::SetUp() {
    GamePhysicsTest::SetUp();
    if (IsSkipped()) return;
    registerTestLevels();
    resetPhysicsStepBacklog();
    // The reader captures this, so TearDown resets it to empty before the fixture is destroyed.
    setKeyHeldReader([this](char key) {
        return (key == kAcceleratorKey && keys.accelerator) || (key == kBrakeKey && keys.brake);
    });
    director = CCDirector::sharedDirector();
}

// The scene ends before the key reader and the target go, and the content scale that takeDevice
// may have changed goes back to 1.
void LevelSceneTest::TearDown() {
    if (IsSkipped()) return;
    endScene();
    setKeyHeldReader({});
    target_.reset();
    director->setContentScaleFactor(1);
    GamePhysicsTest::TearDown();
}

void LevelSceneTest::takeDevice(const DeviceProfile& device) {
    endScene();
    director->setContentScaleFactor(device.scale);
    useDevice(device);
}

mainSceneLayer* LevelSceneTest::playOn(const DeviceProfile& device, const char* levelClass, int number) {
    takeDevice(device);
    return play(levelClass, number);
}

// Any running scene is ended first, so level stays null until the new scene's level layer is
// found.
mainSceneLayer* LevelSceneTest::play(const char* levelClass, int number) {
    endScene();
    const CGSize pixels = director->winSizeInPixels();
    target_.reset();  // a target going binds the default framebuffer again
    target_ = std::make_unique<GLPixelTarget>(static_cast<int>(pixels.width), static_cast<int>(pixels.height), 1024);
    director->setProjection(kCCDirectorProjection2D);
    GameManager::sharedGameManager()->setLevel(number);
    CCScene* scene = mainSceneLayer::sceneWithLevelClass(levelClass);
    if (!scene) return nullptr;
    // If several children are level layers the last one is kept; with none, the scene still runs
    // but play returns null.
    for (Object* child : *scene->children())
        if (auto* layer = dynamic_cast<mainSceneLayer*>(child)) level = layer;
    director->runWithScene(scene);
    // Each level's frames run on a display clock from 0, so the same play
    // sees the same frame times.
    clock_ = VirtualDisplayClock();
    director->startAnimation();
    return level;
}

void LevelSceneTest::runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) clock_.advance();
}

// A limit of 0 or less runs no frame and answers false; done is never checked before the first
// frame.
bool LevelSceneTest::runUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        clock_.advance();
        if (done()) return true;
    }
    return false;
}

void LevelSceneTest::freshPlayer() {
    GameState::purgeSharedInstance();
    std::error_code ignored;
    // The error code absorbs failures, so a file that is already missing is not an error.
    for (const char* name : {GameState::kFileName, GameState::kLastGoodFileName})
        std::filesystem::remove(std::filesystem::path(documentsDirectory()) / name, ignored);
}

void LevelSceneTest::endScene() {
    level = nullptr;
    if (director->runningScene()) director->end();
}

mainSceneHud* LevelSceneTest::hud() const { return level ? level->hud() : nullptr; }

// Only the HUD's direct children are read; call this only while a level plays, since hud() is null
// otherwise.
std::vector<std::string> LevelSceneTest::hudPopups() const {
    std::vector<std::string> texts;
    for (Object* child : *hud()->children())
        if (auto* label = dynamic_cast<CCLabelTTF*>(child)) texts.push_back(label->string());
    return texts;
}

// One shift, taken from the chassis's x, moves the chassis and both wheels alike, so the three
// keep their relative placement. At 32 points a metre, a truck at 100 sent to 420 moves 10 m.
// Velocities are zeroed, then one frame runs.
void LevelSceneTest::moveTruckTo(double x) {
    Truck* truck = level->truck();
    const b2Vec2 shift(metresFromPoints(x - truck->position().x), 0);
    for (b2Body* body : {truck->body(), truck->wheelLBody(), truck->wheelRBody()}) {
        body->SetTransform(body->GetPosition() + shift, body->GetAngle());
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0);
    }
    runFrames(1);
}

Box2DSprite* LevelSceneTest::loadIntoBed(int type) {
    // The drop point is (−1, 2) m in the chassis's own frame, so it turns with the chassis; the 60
    // frames that follow give the goods a second to settle.
    const CGPoint bed = pointsFromMetres(level->truck()->body()->GetWorldPoint(b2Vec2(-1.0f, 2.0f)));
    Box2DSprite* goods = level->addGoodsEx(bed, type);
    runFrames(60);
    return goods;
}

std::array<int, 3> LevelSceneTest::pixel(int x, int y) const { return target_->pixel(x, y); }

// The target gives its bottom row first, 4 bytes a pixel, while the PNG wants its top row first.
// So output row y takes source row height − 1 − y, and row 0 of a 320-row frame comes from row
// 319.
bool LevelSceneTest::writeFrame(const std::string& path) const {
    const CGSize size = director->winSizeInPixels();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const std::vector<uint8_t> bottomUp = target_->pixels();
    std::vector<uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * y));
    return writePNGFile(path, width, height, topDown.data());
}

LevelFinger::LevelFinger(CGPoint at) {
    const CGSize window = CCDirector::sharedDirector()->winSize();
    // Window y grows upward and the touch's view position grows downward, so y is flipped: 100 in
    // a 320-point window becomes 220. The touch begins at once.
    touch_ = Touch::touchAt({at.x, window.height - at.y}, 0);
    send(TouchPhase::Began);
}

LevelFinger::~LevelFinger() {
    // Only a touch still down is ended, so a finger already lifted or cancelled sends nothing
    // more.
    if (down_) lift();
}

void LevelFinger::lift() {
    touch_->update(TouchPhase::Ended, touch_->locationInView(), 0);
    send(TouchPhase::Ended);
}

void LevelFinger::cancel() {
    touch_->update(TouchPhase::Cancelled, touch_->locationInView(), 0);
    send(TouchPhase::Cancelled);
}

void LevelFinger::send(TouchPhase phase) {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->touchDispatcher();
    const TouchSet touches(touch_);
    const TouchEvent event(0, touches);
    switch (phase) {
        case TouchPhase::Began: dispatcher->touchesBegan(touches, &event); break;
        case TouchPhase::Ended: dispatcher->touchesEnded(touches, &event); break;
        case TouchPhase::Cancelled: dispatcher->touchesCancelled(touches, &event); break;
        default: break;
    }
    // down_ stays true only after a Began; an Ended or a Cancelled clears it.
    down_ = phase == TouchPhase::Began;
}
