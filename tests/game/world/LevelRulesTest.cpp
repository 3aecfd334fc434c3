// The level's rules that are plain arithmetic: the wheel motor, the camera,
// the fixed physics steps of a frame, and the HUD's texts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/screens/level/HudTexts.h"
#include "game/screens/level/LevelCamera.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/WheelMotor.h"

namespace {

// nextMotorSpeed takes the speed, the brake, the accelerator and a tuning. The expected values
// follow new = 0.98 × old − 0.2205: from 0 this gives −0.2205, then 0.98 × −0.2205 − 0.2205 =
// −0.43659, then −0.64836.
TEST(WheelMotorTest, AHeldAcceleratorWindsTheMotorUpToTheLimitAndAReleasedOneDecays) {
    const WheelMotorTuning phone = WheelMotorTuning::phone();
    float speed = 0;
    std::vector<float> first;
    for (int frame = 0; frame < 3; ++frame) first.push_back(speed = nextMotorSpeed(speed, false, true, phone));
    // -0.2205, -0.43659, -0.64836 to five places.
    const std::vector<float> expected{-0.2205f, -0.43659f, -0.64836f};
    for (int frame = 0; frame < 3; ++frame) EXPECT_NEAR(first[frame], expected[frame], 5e-6);
    // Six hundred held frames must never pass the limit, and the last speed must sit exactly on
    // it, so the motor is stopped at −limit rather than overshooting it.
    for (int frame = 0; frame < 600; ++frame) {
        speed = nextMotorSpeed(speed, false, true, phone);
        ASSERT_GE(speed, -phone.limit);
    }
    EXPECT_EQ(speed, -phone.limit);
    // The expectation multiplies by the double 0.98 before rounding to float; EXPECT_EQ compares
    // bit for bit, so the motor must round the same way.
    EXPECT_EQ(nextMotorSpeed(speed, false, false, phone), static_cast<float>(speed * 0.98));
    // Both pedals cancel out; the brake winds the other way, on a tablet by 0.8.
    EXPECT_EQ(nextMotorSpeed(1.0f, true, true, phone), 0.98f);
    EXPECT_EQ(nextMotorSpeed(0, true, false, WheelMotorTuning::tablet()), static_cast<float>(0.8f * 0.98));
    // A speed far past the tablet's limit is brought to 18.849556 in a single call.
    EXPECT_EQ(nextMotorSpeed(100, false, false, WheelMotorTuning::tablet()), 18.849556f);
}

// In a 480-point window, x = 120 − truck.x keeps the truck a quarter in, so a truck at 1120 gives
// −1000. Above 160 the view drops by the excess: 320 gives −160 and 200 gives −40. At 200 the
// expected scale is 160 / 200 = 0.8, and at 320 it stops at 0.75. x stays no lower than 480 − 4000
// = −3520. For a 400-point terrain, 480 − 400 = 80 wins over both 120 − 300 = −180 and 0.
TEST(LevelCameraTest, TheTruckStaysAQuarterInAtOrAboveMidHeightAndTheViewStaysOnTheTerrain) {
    constexpr CGSize kPhone{480, 320};
    constexpr float kEnd = 4000;
    struct Case {
        const char* what;
        CGPoint truck;
        float currentScale;
        LevelCameraPlacement placed;
    };
    for (const Case& c : std::vector<Case>{
             {"at the start", {100, 100}, 1, {0, 0, 1}},
             {"a quarter in", {120, 100}, 1, {0, 0, 1}},
             {"further on", {1120, 100}, 1, {-1000, 0, 1}},
             {"high up", {1120, 320}, 1, {-1000, -160, 0.75f}},
             {"a little up", {1120, 200}, 1, {-1000, -40, 0.8f}},
             {"below the ground line", {1120, -50}, 1, {-1000, 0, 1}},
             {"near the end, zoomed out", {3700, 320}, 0.75f, {-3520, -160, static_cast<float>(0.75f * 1.03)}},
             {"near the end, zoomed in", {3700, 100}, 1, {-3520, 0, 1}},
         }) {
        SCOPED_TRACE(c.what);
        const LevelCameraPlacement placed = placeLevelCamera(kPhone, c.truck, kEnd, c.currentScale);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
        EXPECT_EQ(placed.scale, c.placed.scale);
    }
    // A terrain narrower than the window shows its start, whatever the truck.
    EXPECT_EQ(placeLevelCamera(kPhone, {300, 100}, 400, 1).x, 80);
    // Near the end, a zoom of 0.75 is back to 1 after 10 frames.
    float scale = 0.75f;
    int frames = 0;
    while (scale < 1) {
        scale = placeLevelCamera(kPhone, {3700, 100}, kEnd, scale).scale;
        ++frames;
    }
    // Each frame multiplies the scale by 1.03. 0.75 × 1.03⁹ ≈ 0.979 is still under 1, while 0.75 ×
    // 1.03¹⁰ ≈ 1.008 is not, hence 10 frames.
    EXPECT_EQ(frames, 10);
}

// Here 0.05 s holds two steps, and four frames of 1/60 s run 0 steps at first, so a step is just
// over 1/60 s. A frame worth more than five steps runs a single step and drops its backlog instead
// of catching up.
TEST(PhysicsStepClockTest, AFrameRunsItsWholeStepsAtMostFiveAndCarriesTheRest) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::vector<int> steps;
        double carried;
    };
    const double h = kPhysicsStepSeconds;
    for (const Case& c : std::vector<Case>{
             {"0.05 s", {0.05}, {2}, 0.05 - 2 * h},
             {"0.1 s is more than five steps: one", {0.1}, {1}, 0},
             {"exactly five steps' worth", {5 * h}, {5}, 0},
             {"steady 1/60 s", {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60}, {0, 1, 1, 1}, 4.0 / 60 - 3 * h},
             {"a paused frame", {0}, {0}, 0},
         }) {
        SCOPED_TRACE(c.what);
        // The backlog outlives each call, so every case starts from an emptied one.
        resetPhysicsStepBacklog();
        std::vector<int> steps;
        for (double dt : c.frames) steps.push_back(physicsStepsForFrame(dt));
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(physicsStepBacklog(), c.carried, 1e-12);
    }
    resetPhysicsStepBacklog();
    physicsStepsForFrame(0.05);
    EXPECT_LT(physicsStepBacklog(), h) << "just under one step: 0.0166666649 s";
    EXPECT_NEAR(physicsStepBacklog(), 0.0166666649, 1e-9);
    resetPhysicsStepBacklog();
}

TEST(HudTextsTest, BoardsAndCoinPopups) {
    EXPECT_EQ(levelBoardText(7), "Level 7");
    EXPECT_EQ(cargoBoardText(3, 2), "      3 / 2");
    EXPECT_EQ(counterBoardText(57), "      57");
    constexpr ccColor3B kMenu{198, 41, 0};
    constexpr ccColor3B kGold{255, 226, 4};
    constexpr ccColor3B kOrange{252, 143, 5};
    struct Case {
        int32_t change;
        std::string text;
        ccColor3B color;
    };
    // Only a change of 1 is singular. Among the positive changes shown, only 5 turns orange. Zero
    // and below take the menu colour passed in and a leading minus, INT32_MIN included.
    for (const Case& c : std::vector<Case>{{1, "+1 COIN", kGold},
                                           {5, "+5 COINS", kOrange},
                                           {2, "+2 COINS", kGold},
                                           {6, "+6 COINS", kGold},
                                           {-10, "-10 COINS", kMenu},
                                           {0, "-0 COINS", kMenu},
                                           {INT32_MIN, "-2147483648 COINS", kMenu}}) {
        SCOPED_TRACE(c.change);
        const CoinPopup popup = coinPopupFor(c.change, kMenu);
        EXPECT_EQ(popup.text, c.text);
        EXPECT_EQ(popup.color.r, c.color.r);
        EXPECT_EQ(popup.color.g, c.color.g);
        EXPECT_EQ(popup.color.b, c.color.b);
    }
}

}  // namespace
