// The golden-image check: a per-channel tolerance, and on failure the actual
// and the difference image written where the failure says.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Folders.h"
#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/GoldenImage.h"

namespace {

// 4 x 2 pixels: a gradient with one translucent pixel.
FrameImage sample() {
    FrameImage image;
    image.width = 4;
    image.height = 2;
    // Pixel i starts at byte 4i: red 30i, green 255 minus that, blue 90, and alpha 255 except
    // pixel 5 (x 1, y 1), which is 128.
    for (int i = 0; i < 8; ++i) {
        const auto level = static_cast<uint8_t>(30 * i);
        image.rgba.insert(image.rgba.end(), {level, uint8_t(255 - level), 90, uint8_t(i == 5 ? 128 : 255)});
    }
    return image;
}

class GoldenImageTest : public testing::Test {
protected:
    void SetUp() override {
        folder = documentsDirectory();
        golden = folder + "/golden.png";
        const FrameImage image = sample();
        // The golden is written before each test, so every case compares against the unchanged
        // sample.
        ASSERT_TRUE(writePNGFile(golden, image.width, image.height, image.rgba.data()));
        output = folder + "/artifacts";
    }

    // The file-name form the check is expected to use for its artifacts, with kind "actual" or
    // "difference".
    std::string artifact(const std::string& kind) const {
        return output + "/GoldenImageTest." + testing::UnitTest::GetInstance()->current_test_info()->name() +
               "-golden." + kind + ".png";
    }

    std::string folder, golden, output;
};

}  // namespace

TEST_F(GoldenImageTest, ChannelsWithinTheToleranceMatch) {
    struct Case {
        const char* what;
        std::size_t byte;  // the byte changed
        int change;
        int tolerance;
        bool matches;
    };
    // Byte 4 is pixel 1's red (30), byte 10 pixel 2's blue (90) and byte 7 pixel 1's alpha (255).
    // A change of 3 against tolerance 3 matches while 4 does not, so the tolerance is inclusive.
    const std::vector<Case> cases = {
        {"the same image, its translucent pixel too", 0, 0, 0, true},
        {"red off by the tolerance", 4, 3, 3, true},
        {"red off by one more", 4, 4, 3, false},
        {"blue off by one with no tolerance", 10, -1, 0, false},
        {"alpha off beyond the tolerance", 7, -40, 8, false},
    };
    for (const Case& c : cases) {
        FrameImage image = sample();
        // None of these changes wraps the byte: 33, 34, 89 and 215.
        image.rgba[c.byte] = static_cast<uint8_t>(image.rgba[c.byte] + c.change);
        EXPECT_EQ(bool(matchesGoldenImage(image, golden, c.tolerance, output)), c.matches) << c.what;
    }
    // At least one failing case has left its actual image behind.
    EXPECT_TRUE(std::filesystem::exists(artifact("actual")));
}

TEST_F(GoldenImageTest, AMismatchWritesTheActualAndTheDifference) {
    FrameImage image = sample();
    // Pixel 6 is x 2, y 1 in a 4-wide image; its green drops from 75 to 0, far past tolerance 2.
    image.rgba[4 * 6 + 1] = 0;  // green of the pixel at x 2, y 1
    const testing::AssertionResult result = matchesGoldenImage(image, golden, 2, output);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("1 pixel(s) differ"), std::string::npos) << message;
    EXPECT_NE(message.find("at x 2, y 1"), std::string::npos) << message;
    EXPECT_NE(message.find(artifact("actual")), std::string::npos) << message;
    EXPECT_NE(message.find(artifact("difference")), std::string::npos) << message;

    const std::optional<PlatformImage> actual = decodeImageFile(artifact("actual"), 16);
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual->pixels[4 * 6 + 1], 0);
    const std::optional<PlatformImage> difference = decodeImageFile(artifact("difference"), 16);
    ASSERT_TRUE(difference);
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    // Only the differing pixel may be shown in opaque red in the difference image.
    for (std::size_t pixel = 0; pixel < 8; ++pixel) {
        const std::vector<uint8_t> shown(difference->pixels.begin() + pixel * 4, difference->pixels.begin() + pixel * 4 + 4);
        EXPECT_EQ(shown == red, pixel == 6) << "pixel " << pixel;
    }
}

TEST_F(GoldenImageTest, AnotherSizeOrNoGoldenFailsAndKeepsTheActual) {
    FrameImage wider = sample();
    wider.width = 8;
    wider.height = 1;
    // Tolerance 255 lets any channel pass, and both images hold 8 pixels, so the failure can come
    // from the size alone.
    const testing::AssertionResult resized = matchesGoldenImage(wider, golden, 255, output);
    EXPECT_FALSE(resized);
    EXPECT_NE(std::string(resized.message()).find("8 x 1, the golden 4 x 2"), std::string::npos) << resized.message();

    const testing::AssertionResult missing = matchesGoldenImage(sample(), folder + "/none.png", 255, output);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("no golden image"), std::string::npos) << missing.message();
    // With no golden, the actual is kept under a name that uses "none" in place of "golden".
    const std::string kept =
        output + "/GoldenImageTest." + testing::UnitTest::GetInstance()->current_test_info()->name() + "-none.actual.png";
    // Tolerance 0 proves the kept file holds exactly the sample's pixels.
    EXPECT_TRUE(matchesGoldenImage(sample(), kept, 0, output)) << "the kept image can be adopted as the golden";
}
