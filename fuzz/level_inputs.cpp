// The game's first level played headless from a player's inputs, frame by
// frame: the tilt as raw float bytes, fingers on the screen's halves or the
// held control buttons, and the pedal keys. Whatever the inputs, the truck's
// chassis stays at a finite place, angle and speed.
//
// The first byte chooses the steering: bit 0 the held control buttons (else
// the tilt and the screen's halves), bit 1 the landscape-left orientation.
// Then one record of five bytes per step: a byte of controls, then the
// sideways tilt (a float, in g) handed to the level as it stands. The byte's
// bits 0-3 hold fingers A-D down (A and B: the left and right halves, or the
// brake and accelerator buttons; C and D: near the edges, or the rotate
// buttons), bit 4 the accelerator key, bit 5 the brake key; bits 6-7 run up to
// three more frames.
// At most kMaxRecords records are played, so an input costs a bounded time.

#include <box2d/b2_body.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/AppController.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/render/CCSprite.h"
#include "fuzz/FuzzSupport.h"
#include "game/save/GameState.h"
#include "game/screens/level/DeviceOrientation.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/PedalKeys.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Truck.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/Accelerometer.h"
#include "platform/linux/ui/Keyboard.h"

namespace {

constexpr size_t kRecordSize = 5;
constexpr size_t kMaxRecords = 40;
constexpr int kFingers = 4;

PedalKeys heldKeys;

// The game, launched once into its first level; never destroyed, so nothing
// of it is left half torn down when the process ends.
HeadlessShell& shell() {
    static HeadlessShell* made = [] {
        auto* game = new AppController(1);
        auto* running = new HeadlessShell(*game);
        running->launch();
        if (!game->launched()) fuzzFailure("the game could not launch headless");
        return running;
    }();
    return *made;
}

mainSceneLayer* runningLevel() {
    CCScene* scene = CCDirector::sharedDirector()->runningScene();
    if (!scene) return nullptr;
    for (Object* child : *scene->children())
        if (auto* level = dynamic_cast<mainSceneLayer*>(child)) return level;
    return nullptr;
}

// A new level 1 for a new player, steered as the input's first byte says.
mainSceneLayer* newLevel(uint8_t setup) {
    GameState::purgeSharedInstance();
    GameManager* manager = GameManager::sharedGameManager();
    manager->setLevel(1);
    manager->setPaused(false);
    manager->setButtonSteer((setup & 1) != 0);
    setStatusBarOrientation((setup & 2) ? kInterfaceOrientationLandscapeLeft : kInterfaceOrientationLandscapeRight);
    CCDirector::sharedDirector()->replaceScene(mainSceneLayer::scene2());
    shell().runFrames(1);
    return runningLevel();
}

// Where each finger touches, in window points from the top left.
std::array<CGPoint, kFingers> fingerPlaces(mainSceneLayer* level, bool buttons) {
    const CGSize window = CCDirector::sharedDirector()->winSize();
    auto inWindow = [&](CGPoint gl) { return CGPoint{gl.x, window.height - gl.y}; };
    mainSceneHud* hud = level->hud();
    if (buttons && hud && hud->accelButton()) {
        return {inWindow(hud->brakeButton()->skin()->position()), inWindow(hud->accelButton()->skin()->position()),
                inWindow(hud->tiltLButton()->skin()->position()), inWindow(hud->tiltRButton()->skin()->position())};
    }
    const double middle = window.height * 0.5;
    return {CGPoint{window.width * 0.25, middle}, CGPoint{window.width * 0.75, middle},
            CGPoint{window.width * 0.1, middle}, CGPoint{window.width * 0.9, middle}};
}

// A frame of the level without its drawing, which would cost most of an
// input's time and plays no part in the world: the scheduler's tick runs the
// level's update (its rules, the steering, the motor, the physics) and its actions.
void playFrame() { CCDirector::sharedDirector()->scheduler()->update(1.0 / 60); }

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void checkChassis(mainSceneLayer* level) {
    const b2Body* chassis = level->truck()->body();
    if (!finite(chassis->GetPosition()) || !std::isfinite(chassis->GetAngle()) ||
        !finite(chassis->GetLinearVelocity()) || !std::isfinite(chassis->GetAngularVelocity())) {
        fuzzFailure("the chassis is no longer at a finite place, angle and speed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    setBundleDirectory(KESTROVA_RESOURCES);
    setAudioOutputLoopback(true);
    setDeviceProfile(DeviceProfile::phone());
    AppController::registerClasses();
    setKeyHeldReader([](char key) {
        return (key == kAcceleratorKey && heldKeys.accelerator) || (key == kBrakeKey && heldKeys.brake);
    });
    shell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    mainSceneLayer* level = newLevel(data[0]);
    if (!level) fuzzFailure("level 1 could not be built");
    const std::array<CGPoint, kFingers> places = fingerPlaces(level, (data[0] & 1) != 0);
    std::array<bool, kFingers> down{};
    const size_t records = std::min((size - 1) / kRecordSize, kMaxRecords);
    for (size_t r = 0; r < records; ++r) {
        const uint8_t* record = data + 1 + r * kRecordSize;
        const uint8_t controls = record[0];
        for (int finger = 0; finger < kFingers; ++finger) {
            const bool wanted = controls & (1 << finger);
            if (wanted == down[finger]) continue;
            if (wanted) {
                shell().touchBegan(finger, places[finger]);
            } else {
                shell().touchEnded(finger, places[finger]);
            }
            down[finger] = wanted;
        }
        heldKeys = {(controls & 0x10) != 0, (controls & 0x20) != 0};
        float sideways = 0;
        std::memcpy(&sideways, record + 1, sizeof sideways);
        Accelerometer::sharedAccelerometer().accelerate({0, sideways, -1, shell().now()});
        for (int frame = 0; frame <= controls >> 6; ++frame) playFrame();
        checkChassis(level);
    }
    for (int finger = 0; finger < kFingers; ++finger)
        if (down[finger]) shell().touchEnded(finger, places[finger]);
    heldKeys = {};
    finishInput();
    return 0;
}
