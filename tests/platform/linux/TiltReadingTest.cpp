// What the window's motion sensor, keys and stick give the game as tilt:
// only finite samples a phone could measure.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/linux/shell/TiltReading.h"

namespace {

// These stand for a sensor that reports garbage rather than a measurement.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// The sample starts at 7 on every axis, so a rejected reading shows up as untouched. A kept
// reading has z equal to minus the reading in units of 9.80665, so lying flat gives -1. A reading
// of 147 passes and one of 200 is dropped.
TEST(TiltReading, SensorReadingsOutsideWhatAPhoneMeasuresAreDropped) {
    struct Case {
        const char* name;
        float reading[3];
        bool kept;
    };
    const Case cases[] = {
        {"lying flat", {0, 0, 9.80665f}, true},
        {"shaken at 15 g", {147, 0, 9.8f}, true},
        {"NaN on x", {kNaN, 0, 9.8f}, false},
        {"NaN on z", {0, 0, kNaN}, false},
        {"infinite on y", {0, -kInfinity, 9.8f}, false},
        {"beyond 16 g", {0, 0, 200}, false},
        {"largest float", {std::numeric_limits<float>::max(), 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Acceleration tilt{7, 7, 7, 0};
        EXPECT_EQ(tiltFromSensor(c.reading, tilt), c.kept);
        if (c.kept) {
            EXPECT_NEAR(tilt.z, -c.reading[2] / 9.80665, 1e-6);
        } else {
            EXPECT_EQ(tilt.x, 7) << "a dropped reading leaves the sample as it was";
        }
    }
}

// The stick's ends map to exactly ±1. The checks fit z = -sqrt(1 - x² - y²): (0, 0.5) gives
// -sqrt(0.75), and at (1, 1) the root of a negative number comes out as 0. NaN or infinite
// controls are rejected.
TEST(TiltReading, StickAndKeysGiveAtMostAFullDeflection) {
    EXPECT_DOUBLE_EQ(stickDeflection(32767), 1);
    EXPECT_DOUBLE_EQ(stickDeflection(-32768), -1);
    EXPECT_DOUBLE_EQ(stickDeflection(0), 0);

    Acceleration tilt;
    ASSERT_TRUE(tiltFromControls(1, 1, tilt));
    EXPECT_EQ(tilt.z, 0) << "no imaginary z when both axes are at their end";
    ASSERT_TRUE(tiltFromControls(0, 0.5, tilt));
    EXPECT_NEAR(tilt.z, -std::sqrt(0.75), 1e-12);
    EXPECT_FALSE(tiltFromControls(std::nan(""), 0, tilt));
    EXPECT_FALSE(tiltFromControls(0, -HUGE_VAL, tilt));
}
