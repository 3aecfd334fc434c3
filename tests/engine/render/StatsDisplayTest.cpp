// The director's statistics labels: the digits image for each device kind,
// the label texts, rebuilding them, and a headless frame with statistics on
// (written as a PNG for a look; the test prints its path).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CCDirector.h"
#include "engine/core/CCDirectorDisplayLink.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCWallClock.h"
#include "engine/core/MatrixStack.h"
#include "engine/render/CCDirectorStatsDisplay.h"
#include "engine/render/CCLabelAtlas.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/PNGWriter.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Returns 0 when the embedded PNG fails to decode, so the width expectations fail instead of
// dereferencing an empty optional.
uint32_t widthOfImageFor(CCDeviceKind kind) {
    const std::span<const uint8_t> png = getFPSImageData(kind);
    const std::optional<PlatformImage> image = decodeImage(png.data(), png.size(), 1024);
    return image ? image->width : 0;
}

// Both the running device kind and the labels' digits image come from the device profile and the
// shared director's content scale factor. TearDown puts both back so later tests see a phone at
// scale 1.
class StatsLabelsTest : public HeadlessGLTest {
protected:
    void TearDown() override {
        setDeviceProfile(savedDevice);
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        HeadlessGLTest::TearDown();
    }
    // This is initialised when the fixture is constructed, before any test body runs, so it holds
    // the profile as it was before the test changed it.
    DeviceProfile savedDevice = deviceProfile();
};

// Each device kind without a retina display gets the 256-pixel-wide digits image, and each retina
// kind gets the 512-pixel one. The second half builds real labels on a retina tablet to show that
// the larger image is the one loaded.
TEST_F(StatsLabelsTest, HighResolutionDevicesGetTheLargerDigits) {
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPhone), 256u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPhone5), 256u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPad), 256u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceUnknown), 256u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPhoneRetinaDisplay), 512u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPhone5RetinaDisplay), 512u);
    EXPECT_EQ(widthOfImageFor(kCCDeviceiPadRetinaDisplay), 512u);

    // The tablet profile alone is not enough: the running kind only becomes
    // kCCDeviceiPadRetinaDisplay once the content scale factor is also 2, which the assertion on
    // the next line checks.
    setDeviceProfile(DeviceProfile::tabletHD());
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    ASSERT_EQ(runningDeviceKind(), kCCDeviceiPadRetinaDisplay);
    auto labels = CCDirectorStatsDisplay::create();
    ASSERT_NE(labels, nullptr);
    auto* display = static_cast<CCDirectorStatsDisplay*>(labels.get());
    const CCTexture2D* texture = display->frameRateLabel()->texture();
    EXPECT_EQ(texture->pixelsWide(), 512u);
    EXPECT_EQ(texture->pixelsHigh(), 64u);
    // The label texture is packed as RGBA4444, yet the next check finds the default alpha format
    // back at RGBA8888. So creating the labels leaves the global default as it found it.
    EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888) << "restored";
    // "0" is the third cell: 24 pixels wide in the 512-pixel image.
    const ccV3F_C4B_T2F_Quad quad = display->frameRateLabel()->textureAtlas()->quads()[0];
    // Worked numbers: cell 2 begins at 2 × 24 = 48 pixels, which is u = 0.09375, and ends at 72
    // pixels, which is u = 0.140625. The quad is still 12 points wide, so each 24-pixel cell
    // covers 12 points at scale 2.
    EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 2 * 24.0f / 512);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 3 * 24.0f / 512);
    EXPECT_EQ(quad.tr.vertices.x, 12.0f) << "cells stay 12 x 32 points";
}

TEST_F(StatsLabelsTest, LabelsShowTheirValuesInTheirFormats) {
    auto labels = CCDirectorStatsDisplay::create();
    ASSERT_NE(labels, nullptr);
    auto* display = static_cast<CCDirectorStatsDisplay*>(labels.get());
    // Before the first update the labels show zeros in each format's width: 4, 5 and 3 characters.
    EXPECT_EQ(display->frameRateLabel()->string(), "00.0");
    EXPECT_EQ(display->secondsPerFrameLabel()->string(), "0.000");
    EXPECT_EQ(display->drawCallsLabel()->string(), "000");
    // The three labels stack upward 17 points apart, with the frame rate at the bottom.
    EXPECT_EQ(display->frameRateLabel()->position(), CGPointMake(0, 0));
    EXPECT_EQ(display->secondsPerFrameLabel()->position(), CGPointMake(0, 17));
    EXPECT_EQ(display->drawCallsLabel()->position(), CGPointMake(0, 34));
    // Glyph index is the character minus '.'. That makes '.' cell 0, '/' cell 1 and '0' cell 2,
    // which matches the texture coordinates in the previous test.
    EXPECT_EQ(display->frameRateLabel()->mapStartChar(), static_cast<uint64_t>('.'));

    // The arguments are seconds per frame, frame rate and draw calls. Here 0.01666 rounds to
    // "0.017", 59.94 to "59.9", and 12 is padded on the left to four characters.
    labels->update(0.01666, 59.94, 12);
    EXPECT_EQ(display->secondsPerFrameLabel()->string(), "0.017");
    EXPECT_EQ(display->frameRateLabel()->string(), "59.9");
    EXPECT_EQ(display->drawCallsLabel()->string(), "  12");
    // Values wider than the padding are not cut: 12345 gives five characters and 120 gives
    // "120.0".
    labels->update(1.5, 120, 12345);
    EXPECT_EQ(display->drawCallsLabel()->string(), "12345");
    EXPECT_EQ(display->frameRateLabel()->string(), "120.0");
}

// Reads the statistics labels back from a frame: each 12 x 32 cell is
// matched against the glyphs of the digits image (".", "/", "0" to "9") and a
// blank cell; a digit pixel is one whose red is nearer white than the
// background's red.
class FrameReader {
public:
    // The phone image is the 256-wide one, with 12-pixel cells that match a frame drawn at scale
    // 1. value() throws if the embedded PNG does not decode.
    explicit FrameReader(const FrameImage& frame) : frame_(frame) {
        const std::span<const uint8_t> png = getFPSImageData(kCCDeviceiPhone);
        digits_ = decodeImage(png.data(), png.size(), 1024).value();
    }

    // `cells` characters of the label whose bottom lies `bottom` pixels up.
    std::string text(int bottom, int cells) const {
        std::string read;
        // Cells lie side by side from x = 0, 12 pixels apart, with no gap.
        for (int cell = 0; cell < cells; ++cell) read += bestGlyph(cell * 12, bottom);
        return read;
    }

private:
    static constexpr const char* kGlyphs = "./0123456789";

    // The blank cell is the first candidate, and a glyph replaces the current best only with
    // strictly fewer mismatches. On a tie the blank wins, and after it the earlier glyph in
    // kGlyphs.
    char bestGlyph(int left, int bottom) const {
        char best = ' ';
        int fewest = mismatches(left, bottom, -1);
        for (int glyph = 0; glyph < 12; ++glyph) {
            const int count = mismatches(left, bottom, glyph);
            if (count < fewest) {
                fewest = count;
                best = kGlyphs[glyph];
            }
        }
        return best;
    }

    // Pixels of the cell that differ from the glyph (-1: the blank cell).
    int mismatches(int left, int bottom, int glyph) const {
        int count = 0;
        for (int dy = 0; dy < 32; ++dy) {
            // The frame is stored top row first while `bottom` counts up from the bottom edge. For
            // bottom 0 in a 100-pixel frame, dy 0 gives row 68, the cell's top, and dy 31 gives
            // row 99, the last row. A row that falls above the frame counts as not shown.
            const int row = frame_.height - 1 - (bottom + 31 - dy);
            for (int dx = 0; dx < 12; ++dx) {
                const bool expected =
                    glyph >= 0 && digits_.pixels[(static_cast<size_t>(dy) * digits_.width + glyph * 12 + dx) * 4 + 3] > 127;
                const bool shown =
                    row >= 0 && frame_.rgba[(static_cast<size_t>(row) * frame_.width + left + dx) * 4] > 147;
                count += expected != shown;
            }
        }
        return count;
    }

    const FrameImage& frame_;
    PlatformImage digits_;
};

// The shared director with a real view on the headless display, the
// statistics factory installed and a clock that advances 4 ms per reading.
class StatsOnScreenTest : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 100;

    // The display is installed before the view is made. The fake clock and the stats factory go in
    // before the director is purged, so the director fetched next is a fresh one created with both
    // in place.
    void SetUp() override {
        setGLDisplay(&display);
        setDeviceProfile(DeviceProfile::phone());
        // Each call adds 4 ms to the fixture's clock and returns the new value. The clock it
        // replaces is kept and restored in TearDown.
        previousClock = setWallClock([this] { return clock += 0.004; });
        installDirectorStatsDisplay();
        CCDirector::purgeSharedDirector();
        director = static_cast<CCDirectorDisplayLink*>(CCDirector::sharedDirector());
        view = CCGLView::viewWithFrame(CGRectMake(0, 0, kWidth, kHeight));
        // A skip in SetUp skips the test body, but TearDown still runs.
        if (!view) GTEST_SKIP() << "no headless GL on this machine";
        director->setView(view);
        view->layoutIfNeeded();
        director->setProjection(kCCDirectorProjection2D);
    }
    void TearDown() override {
        // After ending and purging, the director is fetched once more, so a fresh shared director
        // exists when the statistics factory, clock, profile and display are undone. These are
        // undone in the reverse order of SetUp.
        director->end();
        CCDirector::purgeSharedDirector();
        CCDirector::sharedDirector();
        matrixStacksFree();
        AutoreleasePool::drainCurrent();
        CCDirector::setStatsLabelsFactory(nullptr);
        setWallClock(previousClock);
        setDeviceProfile(savedDevice);
        setGLDisplay(nullptr);
    }

    HeadlessGLDisplay display;
    DeviceProfile savedDevice = deviceProfile();
    std::function<double()> previousClock;
    double clock = 100;
    CCDirectorDisplayLink* director = nullptr;
    CCGLView* view = nullptr;
};

TEST_F(StatsOnScreenTest, AFrameWithStatisticsShowsThemInTheLowerLeftCorner) {
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerColor::layerWithColor({40, 80, 160, 255}));  // one draw call a frame
    director->setDisplayStats(true);
    director->runWithScene(scene);
    director->startAnimation();
    // Refresh timestamps run 1.0, 1.0167, … 1.35, each 1/60 s apart. The director's frame rate
    // follows this spacing, while secondsPerFrame follows the 4 ms clock step, as the expectations
    // below show.
    for (int refresh = 0; refresh < 22; ++refresh) RunLoop::current().displayRefresh(1.0 + refresh / 60.0);

    // The frame goes to the system temporary directory so it can be opened and looked at after the
    // run.
    const std::string path = (std::filesystem::temp_directory_path() / "kestrova-stats-display.png").string();
    const FrameImage frame = display.readLastFrame();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    ASSERT_TRUE(writePNGFile(path, frame.width, frame.height, frame.rgba.data()));
    std::printf("statistics frame written to %s\n", path.c_str());

    EXPECT_NEAR(director->frameRate(), 60, 1e-6);
    EXPECT_FLOAT_EQ(director->secondsPerFrame(), 0.004f);
    const FrameReader reader(frame);
    // The bottoms 0, 17 and 34 are the label positions checked in the previous test. The draw-call
    // label uses four cells, so a single call reads as three blanks and a 1.
    EXPECT_EQ(reader.text(0, 4), "60.0");
    EXPECT_EQ(reader.text(17, 5), "0.004");
    EXPECT_EQ(reader.text(34, 4), "   1") << "the scene's one draw call, not the labels' own";
    // The top label's bottom is at 34 and its cells are 32 high, so anything above 66 would be
    // outside every label.
    EXPECT_EQ(reader.text(66, 10), "          ") << "nothing above the labels";
    // Cells 5 to 12 along the bottom row lie past the widest label, which is five characters.
    EXPECT_EQ(reader.text(0, 13).substr(5), "        ") << "nothing right of them";
}

TEST_F(StatsOnScreenTest, RebuildingTheLabelsKeepsOneDigitsTexture) {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // The digits texture is already in the cache when the test starts, because SetUp gave the
    // director a view with statistics installed.
    CCTexture2D* first = cache->textureForKey(kCCStatsTextureKey);
    ASSERT_NE(first, nullptr);
    director->createStatsLabel();
    director->createStatsLabel();
    EXPECT_NE(cache->textureForKey(kCCStatsTextureKey), nullptr);
    // The description is searched for a count of one, so neither rebuild added a second copy of
    // the digits texture under another key.
    EXPECT_NE(cache->description().find("num of textures =  1 "), std::string::npos) << cache->description();
}

}  // namespace
