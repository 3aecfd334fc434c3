// System-font labels: the text's pixels drawn through the sprite, the texture
// sizes of each rendering path, when a label renders again, and font lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/MatrixStack.h"
#include "engine/render/CCFontDefinition.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextTexture.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/text/FontRegistry.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"
#include "tests/support/SwollenFont.h"

namespace {

// Checks that CCLabelTTF renders text into a texture, how big and in what format that texture is,
// when the label renders again, and how font names are looked up. Most tests build labels with
// labelWithString and read the texture's sizes. Others draw the label through drawn() into an
// off-screen target and reduce the pixels with inkOf to a bounding box and a count of row bands.
// The fixture saves the device profile and resets the content scale, so tests that switch either
// leave later ones unaffected. kFont is the family every label uses unless a test names another.
constexpr const char* kFont = "Moire";

// An RGBA target of the given size with a projection 1024 points deep.
class LabelDrawTarget : public GLPixelTarget {
public:
    LabelDrawTarget(int width, int height) : GLPixelTarget(width, height, 1024) {}
};

// The rectangle around the pixels whose channel reaches half intensity, and
// the number of separate bands of rows they form (one per line of text).
struct Ink {
    // -1 in every edge means no pixel reached the threshold; any() checks only left because the
    // first inked pixel sets all four edges at once.
    int left = -1, right = -1, low = -1, high = -1;
    int bands = 0;
    bool any() const { return left >= 0; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (low + high) / 2.0; }
};

// Scans rows from fromRow upward, testing one byte per pixel at (y * width + x) * 4 + channel. Row
// 0 is the first row of the buffer. A band starts at each inked row whose previous row was not
// inked: inked rows 3–10 and 15–22 give 2 bands, and a fromRow of 12 gives 1. Values below 128 are
// skipped, so faint edges and shadows under half intensity do not widen the box.
Ink inkOf(const std::vector<uint8_t>& rgba, int width, int height, int channel, int fromRow = 0) {
    Ink ink;
    bool previousRowInked = false;
    for (int y = fromRow; y < height; ++y) {
        bool rowInked = false;
        for (int x = 0; x < width; ++x) {
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + channel] < 128) continue;
            rowInked = true;
            // The first hit seeds all four edges; otherwise min against the -1 sentinel would keep
            // left and low at -1.
            if (!ink.any()) ink = {x, x, y, y, 0};
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.low = std::min(ink.low, y);
            ink.high = std::max(ink.high, y);
        }
        if (rowInked && !previousRowInked) ++ink.bands;
        previousRowInked = rowInked;
    }
    return ink;
}

class LabelTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Saved because some tests switch the device profile and TearDown puts it back.
        savedDevice_ = deviceProfile();
    }
    void TearDown() override {
        setDeviceProfile(savedDevice_);
        // Several tests set a content scale of 2; resetting to 1 keeps pixel sizes equal to point
        // sizes in the tests that follow.
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        HeadlessGLTest::TearDown();
    }

    // The label drawn from the target's bottom-left corner in red: the pixels.
    static std::vector<uint8_t> drawn(CCLabelTTF* label, int width, int height) {
        LabelDrawTarget target(width, height);
        // Anchor and position at zero put the label's lower-left corner on the target's first
        // pixel, so ink coordinates are label coordinates.
        label->setAnchorPoint({0, 0});
        label->setPosition({0, 0});
        label->setColor({255, 0, 0});
        label->visit();
        std::vector<uint8_t> pixels = target.pixels();
        // The sprite colour is pure red, so green at half intensity would mean the text kept its
        // own colour instead of being tinted.
        EXPECT_FALSE(inkOf(pixels, width, height, 1).any()) << "the text takes the sprite colour";
        return pixels;
    }
    static Ink drawnInk(CCLabelTTF* label, int width, int height) {
        return inkOf(drawn(label, width, height), width, height, 0);
    }

    // The size of the rendered area in pixels, as opposed to the power-of-two texture size or the
    // label's content size in points.
    static CGSize pixelSize(const CCLabelTTF* label) { return label->texture()->contentSizeInPixels(); }

private:
    DeviceProfile savedDevice_;
};

}  // namespace

// Each case draws "Hi" in a 200 × 60 box and checks where the ink lands. Edge cases allow 8 pixels
// of margin, the top and bottom cases 12 rows, and the centred cases 3 pixels across and 4 rows
// up. The last case casts 7 to a vertical alignment outside the named values and expects the text
// centred, as with the centre alignment.
TEST_F(LabelTest, TextShowsInTheSpriteColourWhereTheAlignmentsPutIt) {
    const int width = 200, height = 60;
    struct Case {
        TextAlignment horizontal;
        VerticalTextAlignment vertical;
        double centreX;  // -1: at the left edge, -2: at the right edge
        double centreY;  // rows from the bottom; -1: near the top, -2: near the bottom
    };
    const Case cases[] = {
        {kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, -1, -1},
        {kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, width / 2.0, height / 2.0},
        {kCCTextAlignmentRight, kCCVerticalTextAlignmentBottom, -2, -2},
        {kCCTextAlignmentCenter, static_cast<VerticalTextAlignment>(7), width / 2.0, height / 2.0},
    };
    for (const Case& c : cases) {
        CCLabelTTF* label =
            CCLabelTTF::labelWithString("Hi", kFont, 24, {double(width), double(height)}, c.horizontal, c.vertical);
        ASSERT_TRUE(label && label->texture());
        Ink ink = drawnInk(label, width, height);
        ASSERT_TRUE(ink.any());
        SCOPED_TRACE(testing::Message() << "alignment " << c.horizontal << ", " << c.vertical);
        if (c.centreX == -1) { EXPECT_LT(ink.left, 8); }
        if (c.centreX == -2) { EXPECT_GT(ink.right, width - 8); }
        if (c.centreX >= 0) { EXPECT_NEAR(ink.centreX(), c.centreX, 3); }
        if (c.centreY == -1) { EXPECT_GT(ink.high, height - 12); }
        if (c.centreY == -2) { EXPECT_LT(ink.low, 12); }
        if (c.centreY >= 0) { EXPECT_NEAR(ink.centreY(), c.centreY, 4); }
        // The short text never wraps in a 200-pixel box, so exactly one band is expected.
        EXPECT_EQ(ink.bands, 1);
    }
}

TEST_F(LabelTest, TextWrapsIntoLinesAtTheBoxWidth) {
    const int width = 256, height = 128;
    CCLabelTTF* single = CCLabelTTF::labelWithString("Hi", kFont, 20);
    ASSERT_TRUE(single && single->texture());
    // A box this width plus 4 pixels fits one "Hi" but not "Hi Hi". Word wrap therefore gives
    // three lines, the 256-wide box gives one, and clip mode keeps one line cut at the box.
    const double wordWidth = pixelSize(single).width;
    struct Case {
        double boxWidth;
        LineBreakMode mode;
        int lines;
    };
    for (Case c : {Case{wordWidth + 4, kCCLineBreakModeWordWrap, 3}, Case{width, kCCLineBreakModeWordWrap, 1},
                   Case{wordWidth + 4, kCCLineBreakModeClip, 1}}) {
        CCLabelTTF* label = CCLabelTTF::labelWithString("Hi Hi Hi", kFont, 20, {c.boxWidth, double(height)},
                                                        kCCTextAlignmentLeft, c.mode);
        ASSERT_TRUE(label && label->texture());
        EXPECT_EQ(drawnInk(label, width, height).bands, c.lines) << "box " << c.boxWidth << ", mode " << c.mode;
    }
    // An explicit newline splits lines even without a box, and the texture is two single lines
    // high, within a pixel.
    CCLabelTTF* lines = CCLabelTTF::labelWithString("Hi\nHi", kFont, 20);
    EXPECT_EQ(drawnInk(lines, width, height).bands, 2);
    EXPECT_NEAR(pixelSize(lines).height, 2 * pixelSize(single).height, 1);
}

TEST_F(LabelTest, WithoutABoxLinesAreCentredWhateverTheLabelsAlignment) {
    const int width = 256, height = 128;
    // A width of 200 with a height of 0 is passed; the test expects centred lines despite the left
    // alignment, so this counts as having no box.
    CCLabelTTF* label = CCLabelTTF::labelWithString("Hi\nHi Hi Hi", kFont, 20, {200, 0}, kCCTextAlignmentLeft);
    ASSERT_TRUE(label && label->texture());
    const CGSize size = label->contentSize();
    std::vector<uint8_t> pixels = drawn(label, width, height);
    // The short first line lies in the upper half, centred over the long one.
    Ink firstLine = inkOf(pixels, width, height, 0, static_cast<int>(size.height / 2));
    EXPECT_EQ(firstLine.bands, 1);
    EXPECT_NEAR(firstLine.centreX(), size.width / 2, 3);
    // More than 10 pixels from the left edge rules out a left-aligned short line.
    EXPECT_GT(firstLine.left, 10);
}

TEST_F(LabelTest, BoxTexturesArePowersOfTwoInPixelsAndTheRectangleIsInPoints) {
    // At scale 2 the 100 × 30 point box is 200 × 60 pixels. The texture rounds each side up to a
    // power of two, 256 × 64, while the texture rect and content size stay in points. Plain text
    // without stroke or shadow is stored as AI88.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCLabelTTF* label = CCLabelTTF::labelWithString("Score", kFont, 12, {100, 30}, kCCTextAlignmentCenter);
    ASSERT_TRUE(label && label->texture());
    CCTexture2D* texture = label->texture();
    EXPECT_EQ(texture->pixelsWide(), 256u);
    EXPECT_EQ(texture->pixelsHigh(), 64u);
    EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_AI88);
    EXPECT_EQ(texture->contentSizeInPixels().width, 200);
    EXPECT_EQ(texture->contentSizeInPixels().height, 60);
    EXPECT_EQ(label->textureRect().size.width, 100);
    EXPECT_EQ(label->textureRect().size.height, 30);
    EXPECT_EQ(label->contentSize().width, 100);
}

TEST_F(LabelTest, TexturesReportTheResolutionOfTheDevice) {
    struct Case {
        DeviceProfile device;
        float scale;
        CCResolutionType expected;
    };
    const Case cases[] = {
        {DeviceProfile::phone(), 1, kCCResolutioniPhone},
        {DeviceProfile::phoneHD(), 2, kCCResolutioniPhoneRetinaDisplay},
        {DeviceProfile::tablet(), 1, kCCResolutioniPad},
        {DeviceProfile::tabletHD(), 2, kCCResolutioniPadRetinaDisplay},
    };
    // Each device profile is paired with the content scale it would use; the texture's resolution
    // type must follow from both.
    for (const Case& c : cases) {
        setDeviceProfile(c.device);
        CCDirector::sharedDirector()->setContentScaleFactor(c.scale);
        CCLabelTTF* label = CCLabelTTF::labelWithString("1", kFont, 12);
        ASSERT_TRUE(label && label->texture());
        EXPECT_EQ(label->texture()->resolutionType(), c.expected);
    }
}

TEST_F(LabelTest, RendersAgainOnlyWhenASettingReallyChanges) {
    CCLabelTTF* label = CCLabelTTF::labelWithString("Level 1", kFont, 16);
    ASSERT_TRUE(label && label->texture());
    // Holding a reference keeps the first texture alive, so a new texture cannot take its address
    // and make the pointer comparisons below pass by accident.
    Ref<CCTexture2D> first(label->texture());
    // Each setter below is given the value the label already holds, so none of them is expected to
    // render again.
    label->setString("Level 1");
    label->setFontSize(16);
    label->setFontName(kFont);
    label->setDimensions({0, 0});
    label->setHorizontalAlignment(kCCTextAlignmentLeft);
    label->setVerticalAlignment(kCCVerticalTextAlignmentTop);
    label->disableShadowAndUpdateImage(true);
    label->disableStrokeAndUpdateImage(true);
    label->setFontFillColor({0, 0, 0}, true);
    EXPECT_EQ(label->texture(), first.get());

    label->setString("Level 2");
    EXPECT_NE(label->texture(), first.get());
    Ref<CCTexture2D> second(label->texture());
    label->setFontSize(32);
    EXPECT_NE(label->texture(), second.get());
    // The content size must follow the larger texture, with a factor-of-two margin.
    EXPECT_GT(label->contentSize().width, pixelSize(label).width / 2 - 1);

    Ref<CCTexture2D> third(label->texture());
    // Passing false stores the shadow and stroke without redrawing the image.
    label->enableShadowWithOffset({2, -2}, 0.5f, 1, false);
    label->enableStrokeWithColor({0, 0, 255}, 1, false);
    EXPECT_EQ(label->texture(), third.get()) << "no image update asked for";
    // The same shadow settings again, now asking for an update: nothing differs, so no new texture
    // is made.
    label->enableShadowWithOffset({2, -2}, 0.5f, 1, true);
    EXPECT_EQ(label->texture(), third.get()) << "nothing changed";
    // White differs from the default black fill, so this call renders a new texture.
    label->setFontFillColor({255, 255, 255}, true);
    EXPECT_NE(label->texture(), third.get());
}

// New text that needs the texture's pixel size is drawn into the label's own
// texture, and shows as a fresh label of that text does; text of another size
// gets a new texture.
TEST_F(LabelTest, SameSizedTextIsDrawnIntoTheLabelsOwnTexture) {
    const int width = 256, height = 64;
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        std::function<CCLabelTTF*(const char*)> make;
    };
    // Each before/after pair below is expected to need the same pixel size. The box fixes it in
    // the second case; the others swap text of the same length.
    auto ownSize = [](const char* text) { return CCLabelTTF::labelWithString(text, kFont, 24); };
    auto boxed = [](const char* text) {
        return CCLabelTTF::labelWithString(text, kFont, 20, {200, 40}, kCCTextAlignmentRight);
    };
    auto outlined = [](const char* text) {
        CCLabelTTF* label = CCLabelTTF::labelWithString(text, kFont, 24);
        label->enableShadowWithOffset({2, -2}, 0.5f, 1, false);
        label->enableStrokeWithColor({0, 0, 255}, 2, false);
        label->setFontFillColor({255, 255, 255}, true);
        return label;
    };
    const Case cases[] = {
        {"own size", "1:05", "1:09", ownSize},
        {"box", "Coins 12", "Coins 1,213", boxed},
        {"shadow and stroke", "10", "01", outlined},
    };
    // For each case the texture object and its GL name must survive setString. The result must
    // also match a label made fresh with the new text in content size, blend function and drawn
    // pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelTTF* label = c.make(c.before);
        ASSERT_TRUE(label && label->texture());
        CCTexture2D* own = label->texture();
        const uint32_t name = own->name();
        // A non-default blend function set first must be replaced on redraw, just as a fresh
        // texture sets it.
        label->setBlendFunc({GL_ONE, GL_ONE});
        label->setString(c.after);
        ASSERT_EQ(label->texture(), own);
        EXPECT_EQ(own->name(), name);
        CCLabelTTF* fresh = c.make(c.after);
        ASSERT_TRUE(fresh && fresh->texture());
        EXPECT_EQ(label->contentSize(), fresh->contentSize());
        EXPECT_EQ(label->blendFunc().src, fresh->blendFunc().src) << "as a new texture sets it";
        EXPECT_EQ(drawn(label, width, height), drawn(fresh, width, height));
    }

    // Going from "1" to "1,000,000" changes the pixel size, so a new texture replaces the old one,
    // yet the drawing still matches a fresh label.
    CCLabelTTF* label = ownSize("1");
    CCTexture2D* small = label->texture();
    label->setString("1,000,000");
    EXPECT_NE(label->texture(), small);
    EXPECT_EQ(drawn(label, width, height), drawn(ownSize("1,000,000"), width, height));
}

TEST_F(LabelTest, ALabelWithoutTextStoresSettingsWithoutRendering) {
    // Empty text at creation gives no texture. The setters only store their values until text
    // arrives, and then the stored 64 × 64 box sets the width.
    CCLabelTTF* label = CCLabelTTF::labelWithString("", kFont, 16);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->texture(), nullptr);
    label->setString("");
    label->setFontSize(40);
    label->setDimensions({64, 64});
    label->setHorizontalAlignment(kCCTextAlignmentRight);
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(label->fontSize(), 40);
    label->setString("Go");
    ASSERT_TRUE(label->texture());
    EXPECT_EQ(pixelSize(label).width, 64);

    CCLabelTTF* cleared = CCLabelTTF::labelWithString("Go", kFont, 16);
    // Clearing the text of a label that already has a texture leaves a 1 × 1 texture rather than
    // none.
    cleared->setString("");
    ASSERT_TRUE(cleared->texture());
    EXPECT_EQ(cleared->texture()->pixelsWide(), 1u) << "empty text still makes a pixel";
    EXPECT_EQ(pixelSize(cleared).height, 1);

    // A default-constructed label reports the default font, size and empty string.
    CCLabelTTF* empty = createAutoreleased<CCLabelTTF>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->fontName(), "Helvetica");
    EXPECT_EQ(empty->fontSize(), 12);
    EXPECT_EQ(empty->string(), "");
}

TEST_F(LabelTest, AnUnknownFontLeavesNoTextureOrThePreviousOne) {
    // An unknown family still yields a label object, but it has no texture and updateTexture
    // reports failure.
    CCLabelTTF* unknown = CCLabelTTF::labelWithString("Hi", "No Such Family Kx7", 16);
    ASSERT_TRUE(unknown) << "the initialiser still succeeds";
    EXPECT_EQ(unknown->texture(), nullptr);
    EXPECT_FALSE(unknown->updateTexture());

    CCLabelTTF* label = CCLabelTTF::labelWithString("Hi", kFont, 16);
    ASSERT_TRUE(label && label->texture());
    Ref<CCTexture2D> shown(label->texture());
    const CGRect rect = label->textureRect();
    // Switching to an unknown family stores the name but leaves the previous texture and rect on
    // show.
    label->setFontName("No Such Family Kx7");
    EXPECT_EQ(label->fontName(), "No Such Family Kx7");
    EXPECT_EQ(label->texture(), shown.get());
    EXPECT_EQ(label->textureRect().size.width, rect.size.width);
}

// A font whose metrics are some 60 times its size measures a line past the
// pixels one image may hold: the label gets no texture and one log line, plain
// or stroked; within a box the program gives, it is drawn as before.
TEST_F(LabelTest, TextThatMeasuresPastTheImageBudgetGetsNoTexture) {
    // The altered font is written to the documents directory and registered, so labels can ask for
    // the family "Swollen Label".
    const std::string path = documentsDirectory() + "/Swollen Label.ttf";
    writeFontWithUnitsPerEm(bundleDirectory() + "/fonts/Moire.ttf", path, 16);
    ASSERT_TRUE(registerFontFile(path));
    const char* text = "Hello, world! Hello, world!";
    for (bool stroked : {false, true}) {
        // A fresh LogCapture per pass means the message must come from this label. The stroked
        // pass asks for an image update once the stroke is set.
        LogCapture log;
        CCLabelTTF* label = CCLabelTTF::labelWithString(text, "Swollen Label", 24);
        ASSERT_TRUE(label);
        if (stroked) label->enableStrokeWithColor({0, 0, 255}, 2, true);
        EXPECT_EQ(label->texture(), nullptr) << stroked;
        EXPECT_TRUE(log.contains("than the 4096 x 4096 one image may hold")) << stroked;
    }
    // A 256 × 64 box bounds the image, so the same text renders and the texture width equals the
    // box.
    CCLabelTTF* boxed = CCLabelTTF::labelWithString(text, "Swollen Label", 24, {256, 64}, kCCTextAlignmentLeft);
    ASSERT_TRUE(boxed && boxed->texture());
    EXPECT_EQ(pixelSize(boxed).width, 256);
}

TEST_F(LabelTest, ShadowAndStrokePadTheTextureOnTheShadowsSide) {
    // A 2.3-point stroke adds 3 pixels to width and height, rounded up. A shadow offset of ±4.7 by
    // 3 adds 4 in width and 3 in height. Once a stroke is drawn the format is RGBA8888 instead of
    // AI88.
    CCLabelTTF* plain = CCLabelTTF::labelWithString("Hi", kFont, 24);
    ASSERT_TRUE(plain && plain->texture());
    const CGSize base = pixelSize(plain);

    CCLabelTTF* stroked = CCLabelTTF::labelWithString("Hi", kFont, 24);
    stroked->enableStrokeWithColor({0, 0, 255}, 2.3f, true);
    EXPECT_EQ(pixelSize(stroked).width, base.width + 3);
    EXPECT_EQ(pixelSize(stroked).height, base.height + 3);
    EXPECT_EQ(stroked->texture()->pixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(stroked->textureRect().size.width, base.width + 3);

    auto shadowed = [&](CGSize offset) {
        CCLabelTTF* label = CCLabelTTF::labelWithString("Hi", kFont, 24);
        label->enableShadowWithOffset(offset, 0.5f, 0, true);
        return label;
    };
    CCLabelTTF* left = shadowed({-4.7, 3});
    CCLabelTTF* right = shadowed({4.7, 3});
    EXPECT_EQ(pixelSize(left).width, base.width + 4);
    EXPECT_EQ(pixelSize(left).height, base.height + 3);
    // The shadow (a third opaque) stays below the threshold; the text is found.
    auto textInk = [&](const CCTexture2D* texture) {
        // Channel 3 is alpha, so the search finds opaque text whatever its colour.
        return inkOf(readBack(texture), static_cast<int>(texture->pixelsWide()),
                     static_cast<int>(texture->pixelsHigh()), 3);
    };
    // A shadow to the left pads the left side, so the text starts 4 pixels further right than in
    // the texture whose shadow pads the right side.
    EXPECT_EQ(textInk(left->texture()).left - textInk(right->texture()).left, 4);
}

TEST_F(LabelTest, ShadowTextIsDrawnInTheFillColourWhichStartsBlack) {
    // With a shadow the text is drawn in the fill colour. The pixel at the centre of the ink box
    // of a 40-point "I" is read before and after the fill changes.
    CCLabelTTF* label = CCLabelTTF::labelWithString("I", kFont, 40);
    label->enableShadowWithOffset({2, -2}, 0.5f, 0, true);
    ASSERT_TRUE(label->texture());
    const auto width = static_cast<int>(label->texture()->pixelsWide());
    const auto height = static_cast<int>(label->texture()->pixelsHigh());
    auto inkColour = [&] {
        std::vector<uint8_t> pixels = readBack(label->texture());
        Ink ink = inkOf(pixels, width, height, 3);
        EXPECT_TRUE(ink.any());
        // Byte offset of the centre pixel: row centreY, column centreX, four bytes per pixel.
        size_t centre = (static_cast<size_t>(ink.centreY()) * width + static_cast<size_t>(ink.centreX())) * 4;
        return std::vector<int>{pixels[centre], pixels[centre + 1], pixels[centre + 2], pixels[centre + 3]};
    };
    EXPECT_EQ(inkColour(), (std::vector<int>{0, 0, 0, 255}));
    label->setFontFillColor({255, 128, 0}, true);
    EXPECT_EQ(inkColour(), (std::vector<int>{255, 128, 0, 255}));
}

TEST_F(LabelTest, FontDefinitionsCarryTheSettingsInPointsOrPixels) {
    // At scale 2, 15.5 points is reported as 15 in points but 31 in pixels (15.5 × 2). The stroke
    // of 1.5 becomes 3, the shadow offset (3, -1) becomes (6, -2), and the 80 × 40 box becomes 160
    // × 80; blur stays 2.5.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCLabelTTF* label = CCLabelTTF::labelWithString("Hi", kFont, 15.5, {80, 40}, kCCTextAlignmentRight,
                                                    kCCVerticalTextAlignmentBottom, kCCLineBreakModeClip);
    label->enableStrokeWithColor({1, 2, 3}, 1.5f, false);
    label->enableShadowWithOffset({3, -1}, 0.8f, 2.5f, false);
    label->setFontFillColor({9, 8, 7}, true);

    CCFontDefinition* points = label->getFontDefinition();
    EXPECT_EQ(points->fontSize(), 15);
    EXPECT_EQ(points->strokeSize(), 1.5);
    EXPECT_EQ(points->shadowOffset().width, 3);
    EXPECT_EQ(points->dimensions().width, 80);
    CCFontDefinition* pixels = label->prepareFontDefinitionAndAdjustForResolution(true);
    EXPECT_EQ(pixels->fontSize(), 31);
    EXPECT_EQ(pixels->strokeSize(), 3);
    EXPECT_EQ(pixels->shadowOffset().width, 6);
    EXPECT_EQ(pixels->shadowOffset().height, -2);
    EXPECT_EQ(pixels->shadowBlur(), 2.5) << "never scaled";
    EXPECT_EQ(pixels->dimensions().height, 80);
    EXPECT_EQ(pixels->alignment(), kCCTextAlignmentRight);
    EXPECT_EQ(pixels->vertAlignment(), kCCVerticalTextAlignmentBottom);
    EXPECT_EQ(pixels->lineBreakMode(), kCCLineBreakModeClip);
    EXPECT_EQ(pixels->fontFillColor(), (ccColor3B{9, 8, 7}));
    EXPECT_EQ(pixels->strokeColor(), (ccColor3B{1, 2, 3}));

    // A label built from the point definition takes its settings back unscaled.
    CCLabelTTF* copy = CCLabelTTF::labelWithString("Hi", points);
    ASSERT_TRUE(copy && copy->texture());
    EXPECT_EQ(copy->fontSize(), 15);
    EXPECT_EQ(copy->dimensions().width, 80);
    EXPECT_EQ(copy->horizontalAlignment(), kCCTextAlignmentRight);
    EXPECT_EQ(copy->getFontDefinition()->shadowOffset().height, -1);
    // Boxed shadow text keeps its box (160 pixels): a power of two plus the larger pad.
    EXPECT_EQ(copy->texture()->pixelsWide(), 256u + 6);
    // Height: the 40-point box is 80 pixels, rounded up to 128, plus 3 for the stroke, whose pad
    // is larger than the shadow's 2.
    EXPECT_EQ(copy->texture()->pixelsHigh(), 128u + 3);

    CCFontDefinition* plain = createAutoreleased<CCFontDefinition>();
    plain->setFontName(kFont);
    plain->setFontSize(20);
    Ref<CCTexture2D> shownBefore(copy->texture());
    // A definition without stroke or shadow replaces every setting, so the label renders again in
    // the plain AI88 format.
    copy->setFontDefinition(plain);
    EXPECT_NE(copy->texture(), shownBefore.get());
    EXPECT_EQ(copy->texture()->pixelFormat(), kCCTexture2DPixelFormat_AI88);
    EXPECT_EQ(copy->fontSize(), 20);
}

TEST_F(LabelTest, DescribesItsFontSize) {
    CCLabelTTF* label = CCLabelTTF::labelWithString("Hi", kFont, 12.25);
    EXPECT_NE(label->description().find("<CCLabelTTF = 0x"), std::string::npos);
    // The text "12.2" matches whether the size is printed with one decimal or two.
    EXPECT_NE(label->description().find("| FontSize = 12.2"), std::string::npos);
}

// Runs without the GL fixture. It points the bundle directory at a copy holding a font file with
// an upper-case extension, then restores it at the end.
TEST(LabelFontName, FontFilesOfTheBundleAreRegisteredAndNamedAfterTheFile) {
    const std::string savedBundle = bundleDirectory();
    const std::string bundle = documentsDirectory() + "/bundle";
    std::filesystem::create_directories(bundle + "/fonts");
    std::filesystem::copy_file(savedBundle + "/fonts/Moire.ttf", bundle + "/fonts/Slate Round.TTF");
    setBundleDirectory(bundle);

    // A bundle-relative font path is registered, and the family name is the file name without its
    // directory or extension.
    EXPECT_EQ(CCLabelTTF::getFontName("fonts/Slate Round.TTF"), "Slate Round");
    EXPECT_TRUE(fontFileForFamily("Slate Round"));
    EXPECT_EQ(CCLabelTTF::getFontName("fonts/Slate Round.TTF"), "Slate Round") << "registered twice: ignored";
    // Names that are not font files in the bundle come back unchanged: a family name, a missing
    // file, and a path climbing out with ".." even though it leads to the same file.
    EXPECT_EQ(CCLabelTTF::getFontName("Helvetica"), "Helvetica");
    EXPECT_EQ(CCLabelTTF::getFontName("fonts/Missing.ttf"), "fonts/Missing.ttf");
    EXPECT_EQ(CCLabelTTF::getFontName("../bundle/fonts/Slate Round.TTF"), "../bundle/fonts/Slate Round.TTF");
    setBundleDirectory(savedBundle);
}
