// The level's backdrop leaves out the sky behind the hills' opaque band: the
// art keeps that band opaque at every scale, and the sky's drawn rows are the
// ones below and above it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/level/LevelBackdrop.h"
#include "platform/linux/image/ImageDecoder.h"
#include "tests/support/SourceTree.h"

TEST(LevelBackdrop, TheHillsBandIsOpaqueAcrossTheWholeWidthAtEveryScale) {
    for (const char* suffix : {"", "-hd", "-ipad", "-ipadhd"}) {
        SCOPED_TRACE(suffix);
        const std::string path = sourceTree() + "/resources/foreground_game_0" + suffix + ".png";
        const std::optional<PlatformImage> image = decodeImageFile(path, 4096);
        ASSERT_TRUE(image.has_value()) << path;
        // The image is 128 points high at every scale.
        const uint32_t bandRows = static_cast<uint32_t>(kHillsOpaqueHeight / 128 * image->height);
        uint32_t transparentTexels = 0;
        for (uint32_t y = image->height - bandRows; y < image->height; ++y) {
            for (uint32_t x = 0; x < image->width; ++x) {
                transparentTexels += image->pixels[(y * image->width + x) * 4 + 3] != 255;
            }
        }
        EXPECT_EQ(transparentTexels, 0u);
    }
}

TEST(LevelBackdrop, TheSkyIsDrawnBelowAndAboveTheHillsBand) {
    struct Case {
        const char* name;
        double skyHeight;
        double hillsBottom;
        std::vector<SkyRows> rows;
    };
    const double band = kHillsOpaqueHeight;
    const Case cases[] = {
        {"a phone: the hills on the screen's bottom", 320, 0, {{band, 320}}},
        {"a tablet: the hills lifted", 768, 115.2, {{0, 115.2}, {115.2 + band, 768}}},
        {"the band over the sky's top", 50, 10, {{0, 10}}},
        {"the hills above the sky", 50, 60, {{0, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibleSkyRows(c.skyHeight, c.hillsBottom), c.rows);
    }
}
