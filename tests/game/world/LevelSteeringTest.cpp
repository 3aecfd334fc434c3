// Steering a level: the screen's halves, the pedal keys and the held control
// buttons work the pedals; the tilt and the rotate buttons spin the chassis.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "game/screens/level/DeviceOrientation.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Truck.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"

namespace {

constexpr int kSecond = 60;

class LevelSteeringTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        if (IsSkipped()) return;
        manager = GameManager::sharedGameManager();
    }
    // The tilt test changes the status bar orientation, so landscape right is restored before the
    // base TearDown ends the scene.
    void TearDown() override {
        setStatusBarOrientation(kInterfaceOrientationLandscapeRight);
        LevelSceneTest::TearDown();
    }

    // The button setting is stored before play, and a second of frames lets the truck settle
    // before a test presses anything.
    mainSceneLayer* playWithButtons(bool buttons) {
        manager->setButtonSteer(buttons);
        mainSceneLayer* played = play(kFlatTestLevel);
        runFrames(kSecond);
        return played;
    }
    CGPoint buttonAt(HoldableButton* button) const { return button->skin()->position(); }
    CGSize window() const { return director->winSize(); }
    void pause() { hud()->actionPause(); }
    // What the pause screen does to resume.
    void resume() {
        level->resumeSchedulerAndActions();
        hud()->enableButtons(true);
        manager->setPaused(false);
    }

    // The angular velocity of a chassis at rest after an angular impulse of
    // w times its inertia about its origin (GetInertia), in single precision.
    static float spinAfterImpulse(const b2Body* chassis, float w) {
        const b2Vec2 centre = chassis->GetLocalCenter();
        const float aroundCentre = chassis->GetInertia() - chassis->GetMass() * b2Dot(centre, centre);
        return w * chassis->GetInertia() / aroundCentre;
    }

    GameManager* manager = nullptr;
    // Every draw from the game's random source answers 0 while each test runs.
    ScriptedGameRandom noDecorations{{0}};
};

TEST_F(LevelSteeringTest, TouchesOnTheScreenHalvesWorkThePedalsAndAnyEndingTouchReleasesBoth) {
    ASSERT_NE(playWithButtons(false), nullptr);
    // The middle itself belongs to the right half; half a point short of it
    // is the left.
    LevelFinger onTheRight({window().width / 2, 100});
    EXPECT_TRUE(level->right());
    EXPECT_FALSE(level->left());
    // The first finger is still down, so the left pedal is added to the right one rather than
    // replacing it.
    LevelFinger onTheLeft({window().width / 2 - 0.5, 100});
    EXPECT_TRUE(level->left());
    EXPECT_TRUE(level->right());
    // Every touch that begins is a press: the first kicks the truck from
    // rest, the second finds it moving with both pedals held, and each
    // pedal sounds the engine.
    EXPECT_EQ(effectsPlayed("accel.mp3"), 1);
    EXPECT_EQ(effectsPlayed("engine.mp3"), 2);
    onTheLeft.lift();
    EXPECT_FALSE(level->left());
    EXPECT_FALSE(level->right()) << "one ending touch releases both, while another finger still holds";
}

TEST_F(LevelSteeringTest, ACancelledTouchReleasesThePedalsAsAnEndingOneDoes) {
    ASSERT_NE(playWithButtons(false), nullptr);
    // Three quarters across the window lies well inside the right half.
    LevelFinger finger({window().width * 0.75, 100});
    ASSERT_TRUE(level->right());
    finger.cancel();
    EXPECT_FALSE(level->right());
    runFrames(kSecond);
    EXPECT_GT(level->motorSpeed(), -0.01f) << "the motor decays once the pedal is released";
}

TEST_F(LevelSteeringTest, PausingWithAPedalHeldAndResumingLeavesTheTruckCoasting) {
    ASSERT_NE(playWithButtons(false), nullptr);
    LevelFinger finger({window().width * 0.75, 100});
    runFrames(kSecond);
    const float driving = level->motorSpeed();
    // A second of holding winds the motor past −1; a negative speed drives forward here.
    ASSERT_LT(driving, -1.0f);
    pause();
    EXPECT_TRUE(manager->paused());
    EXPECT_FALSE(level->right());
    const double pausedAt = level->truck()->position().x;
    // The scheduler is paused, so these frames must leave the truck exactly where it was.
    runFrames(kSecond);
    EXPECT_EQ(level->truck()->position().x, pausedAt) << "a paused level does not move";
    resume();
    runFrames(kSecond);
    EXPECT_FALSE(level->right());
    // Both values are negative, so a speed greater than half the driving one means less than half
    // its size remains.
    EXPECT_GT(level->motorSpeed(), driving / 2) << "the motor decays: the truck coasts";
}

TEST_F(LevelSteeringTest, PedalKeysPressAndReleaseTheirPedalsAndAKeyStillHeldAfterThePausePressesAgain) {
    ASSERT_NE(playWithButtons(false), nullptr);
    // Keys are read once per frame, so each change needs a frame before the pedals show it.
    keys.accelerator = true;
    runFrames(1);
    EXPECT_TRUE(level->right());
    EXPECT_EQ(effectsPlayed("accel.mp3"), 1);
    keys.brake = true;
    runFrames(1);
    EXPECT_TRUE(level->left());
    keys.brake = false;
    runFrames(1);
    EXPECT_FALSE(level->left());
    EXPECT_TRUE(level->right()) << "a key lets go of its own pedal only";
    pause();
    EXPECT_FALSE(level->right());
    resume();
    // Resuming presses nothing by itself; the next frame reads the still-held key and presses
    // again.
    runFrames(1);
    EXPECT_TRUE(level->right()) << "the key is still down";
    keys.accelerator = false;
    runFrames(1);
    EXPECT_FALSE(level->right());
}

TEST_F(LevelSteeringTest, ControlButtonsHeldTogetherWorkThePedalsAndSpinTheChassisEveryFrame) {
    ASSERT_NE(playWithButtons(true), nullptr);
    mainSceneHud* controls = hud();
    ASSERT_NE(controls->accelButton(), nullptr);
    {
        LevelFinger accelerate(buttonAt(controls->accelButton()));
        runFrames(1);
        EXPECT_TRUE(level->right());
        EXPECT_EQ(effectsPlayed("accel.mp3"), 1) << "a press from rest kicks the truck";
        LevelFinger brake(buttonAt(controls->brakeButton()));
        runFrames(1);
        EXPECT_FALSE(level->left()) << "brake and accelerator together count as neither";
        EXPECT_FALSE(level->right());
    }
    // Leaving the block destroys both fingers, which lifts them; a frame later nothing is pressed.
    runFrames(1);
    EXPECT_FALSE(level->right());

    // The spin of a frame: 0.14 pi times the chassis's inertia, times 2.5 on a phone.
    b2Body* chassis = level->truck()->body();
    // 0.14π × 2.5 = 0.35π ≈ 1.0996 is the w for this device.
    const float spin = spinAfterImpulse(chassis, 0.14f * std::numbers::pi_v<float> * 2.5f);
    LevelFinger clockwise(buttonAt(controls->tiltLButton()));
    for (int frame = 0; frame < 3; ++frame) {
        runFrames(1);
        // Zeroing the spin and calling checkControlButtons directly measures one frame's impulse
        // alone, free of whatever the stepped frame left.
        chassis->SetAngularVelocity(0);
        level->checkControlButtons();
        EXPECT_NEAR(chassis->GetAngularVelocity(), spin, 1e-5) << "every frame a rotate button is held";
    }
    LevelFinger counterClockwise(buttonAt(controls->tiltRButton()));
    chassis->SetAngularVelocity(0);
    level->checkControlButtons();
    // Both rotate buttons held cancel out, so the zeroed velocity is left untouched.
    EXPECT_EQ(chassis->GetAngularVelocity(), 0) << "both rotate buttons give no spin";
    clockwise.lift();
    level->checkControlButtons();
    // With only the second rotate button down, the velocity is still 0 from the check before, and
    // the same spin now comes with the opposite sign.
    EXPECT_NEAR(chassis->GetAngularVelocity(), -spin, 1e-5);
}

TEST_F(LevelSteeringTest, PressingTheBrakeWhileTheMotorDrivesForwardSoundsTheBrakeAndLightsTheRearLight) {
    ASSERT_NE(playWithButtons(true), nullptr);
    {
        LevelFinger accelerate(buttonAt(hud()->accelButton()));
        runFrames(kSecond);
    }
    // The accelerator has been lifted and the motor must still be negative, so the brake press
    // that follows meets a forward-driving motor.
    runFrames(1);
    ASSERT_LT(level->motorSpeed(), 0);
    LevelFinger brake(buttonAt(hud()->brakeButton()));
    runFrames(1);
    EXPECT_EQ(effectsPlayed("brake.mp3"), 1);
    ASSERT_NE(level->truck()->rearLight(), nullptr);
    EXPECT_TRUE(level->truck()->rearLight()->visible());
}

TEST_F(LevelSteeringTest, ThePedalsAfterTheEndOnlyRelease) {
    ASSERT_NE(playWithButtons(false), nullptr);
    LevelFinger before({window().width * 0.75, 100});
    // With no time left, the next frame ends the level.
    level->setTimeLeft(0);
    runFrames(1);
    ASSERT_TRUE(level->exited());
    EXPECT_FALSE(level->right()) << "the end lets go of the pedals";
    EXPECT_EQ(level->motorSpeed(), 0.0f) << "and stops the motor";
    LevelFinger after({window().width * 0.25, 100});
    EXPECT_FALSE(level->left()) << "a touch after the end presses nothing";
    after.lift();
    EXPECT_FALSE(level->right()) << "an ending touch still releases both";
}

TEST_F(LevelSteeringTest, TheTiltSpinsTheChassisByItsSideways) {
    struct Case {
        DeviceProfile device;
        int orientation;
        double sideways;
        float spin;  // w, times 2.5 on a phone: the impulse is w times the chassis's inertia
    };
    // This is the w a tablet gives for a sideways reading of 0.1. The phone case expects 2.5 times
    // it, and orientation 4 expects the opposite sign of 3.
    const float tabletSpin = 0.31415927f;
    for (const Case& c : {Case{DeviceProfile::tablet(), 3, 0.1, tabletSpin},
                          Case{DeviceProfile::tablet(), 4, 0.1, -tabletSpin},
                          Case{DeviceProfile::phone(), 3, 0.1, tabletSpin * 2.5f},
                          Case{DeviceProfile::phone(), 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.sideways);
        manager->setButtonSteer(false);
        // Each case switches the device and starts the level afresh.
        ASSERT_NE(playOn(c.device, kFlatTestLevel), nullptr);
        runFrames(kSecond);
        setStatusBarOrientation(c.orientation);
        b2Body* chassis = level->truck()->body();
        chassis->SetAngularVelocity(0);
        // The spin is checked right after this call, with no frame between, so the reading acts at
        // once.
        Accelerometer::sharedAccelerometer().accelerate({0, c.sideways, -1, 0});
        EXPECT_NEAR(chassis->GetAngularVelocity(), spinAfterImpulse(chassis, c.spin), 1e-5);
    }
}

}  // namespace

TEST_F(LevelSteeringTest, ATiltReadingThatIsNotANumberOrPastSixteenGLeavesTheChassisAsItWas) {
    manager->setButtonSteer(false);
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    runFrames(kSecond);
    b2Body* chassis = level->truck()->body();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Past 16 g no accelerometer reads; 3e37 g would spin the chassis infinitely fast.
    for (double sideways : {nan, infinity, -infinity, 1e300, 3e37, -17.0}) {
        SCOPED_TRACE(sideways);
        chassis->SetAngularVelocity(0.25f);
        Accelerometer::sharedAccelerometer().accelerate({0, sideways, -1, 0});
        EXPECT_EQ(chassis->GetAngularVelocity(), 0.25f) << "the reading is ignored";
        runFrames(2);
        const b2Vec2 at = chassis->GetPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(chassis->GetAngle()));
    }
}
