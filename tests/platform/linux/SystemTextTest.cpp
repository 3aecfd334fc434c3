// Font lookup by family, font files registered at run time, and text drawn
// with a real font into coverage and colour bitmaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Folders.h"
#include "platform/linux/text/FontRegistry.h"
#include "platform/linux/text/SystemFont.h"
#include "platform/linux/text/TextDrawing.h"
#include "tests/support/SwollenFont.h"

namespace {

// The smallest rectangle around the pixels whose value passes a threshold.
struct Ink {
    // An Ink with no pixels has all bounds at -1, and any() checks only left.
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 for none
    bool any() const { return left >= 0; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
};

// Scans one channel of an interleaved bitmap with channels bytes per pixel, and counts values of
// 128 or more. The first such pixel seeds all four bounds, and later ones widen them.
Ink inkOf(const std::vector<uint8_t>& pixels, int width, int height, int channels, int channel) {
    Ink ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[(static_cast<size_t>(y) * width + x) * channels + channel] < 128) continue;
            if (!ink.any()) ink = {x, y, x, y};
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

std::string bundledMoire() { return bundleDirectory() + "/fonts/Moire.ttf"; }

}  // namespace

TEST(FontRegistry, MoireIsTheBundledFileWhateverFamilyItDeclares) {
    // Lookup ignores case and resolves to the bundled file. filesystem::equivalent compares the
    // files themselves, so different spellings of the same path still match.
    for (const char* name : {"Moire", "moire", "MOIRE"}) {
        auto file = fontFileForFamily(name);
        ASSERT_TRUE(file) << name;
        EXPECT_TRUE(std::filesystem::equivalent(file->path, bundledMoire())) << name;
    }
    EXPECT_TRUE(SystemFont::named("Moire", 24));
}

TEST(FontRegistry, AnUnknownFamilyIsNotFoundThoughFontconfigWouldSubstitute) {
    // An unknown family gives no file and no font, rather than whatever font the system would put
    // in its place.
    EXPECT_FALSE(fontFileForFamily("No Such Family Kx7"));
    EXPECT_FALSE(SystemFont::named("No Such Family Kx7", 24));
}

TEST(FontRegistry, TheSystemNamesTheCodeAsksForAreTheSystemSans) {
    // These family names must each resolve to some installed file.
    for (const char* name : {"Helvetica", "Marker Felt"}) EXPECT_TRUE(fontFileForFamily(name)) << name;
}

TEST(FontRegistry, ARegisteredFileIsFoundByItsNameOnceOnly) {
    std::string path = documentsDirectory() + "/Quill Hand.ttf";
    // A copy of Moire under a new file name is not found before registration. After registration
    // it is found by that name, and the path returned is exactly the registered one. copy_file
    // throws if the path already exists.
    std::filesystem::copy_file(bundledMoire(), path);
    ASSERT_FALSE(fontFileForFamily("Quill Hand"));
    EXPECT_TRUE(registerFontFile(path));
    auto file = fontFileForFamily("Quill Hand");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, path);
    // A second registration of the same path returns false. So do a file that is not a font and a
    // path that does not exist.
    EXPECT_FALSE(registerFontFile(path)) << "already registered";

    std::string notAFont = documentsDirectory() + "/notes.ttf";
    std::ofstream(notAFont) << "not a font";
    EXPECT_FALSE(registerFontFile(notAFont));
    EXPECT_FALSE(registerFontFile(documentsDirectory() + "/missing.ttf"));
}

TEST(SystemFont, RefusesSizesThatAreNoNumbers) {
    // NaN and infinity give no font, while a size of 0 still gives one.
    EXPECT_FALSE(SystemFont::named("Moire", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(SystemFont::named("Moire", std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(SystemFont::named("Moire", 0)) << "kept at the smallest size";
}

// A font kept open reads bytes of its own: its file replaced or cut short on
// disk changes nothing it draws (glyphs not drawn before included), and the
// next text of the family finds the file as it is now.
TEST(SystemFont, AKeptFontOutlivesItsFileChangingOnDisk) {
    // Renders text into a 160 × 40 one-byte coverage buffer and returns it, so two fonts can be
    // compared byte for byte.
    auto draw = [](const SystemFont& font, const std::string& text) {
        const int width = 160, height = 40;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
        drawTextCoverage(font, text, {{0, 0}, {double(width), double(height)}}, TextLineAlignment::Left,
                         TextLineBreak::WordWrap, {pixels.data(), width, height});
        return pixels;
    };
    auto moire = SystemFont::named("Moire", 24);
    std::optional<FontFile> sans = fontFileForFamily("Helvetica");
    ASSERT_TRUE(moire && sans);
    const std::string path = documentsDirectory() + "/Kept Hand.ttf";
    const std::string replacement = documentsDirectory() + "/replacement.ttf";
    std::filesystem::copy_file(bundledMoire(), path);
    ASSERT_TRUE(registerFontFile(path));

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"cut to nothing", [&] { std::filesystem::resize_file(path, 0); }},
        {"cut in half", [&] { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); }},
        {"overwritten", [&] { std::filesystem::copy_file(sans->path, path, std::filesystem::copy_options::overwrite_existing); }},
        {"renamed over", [&] {
             std::filesystem::copy_file(sans->path, replacement, std::filesystem::copy_options::overwrite_existing);
             std::filesystem::rename(replacement, path);
         }},
    };
    for (const Change& change : changes) {
        // Each change starts from a fresh copy of Moire. shared returns the same object for the
        // family in any letter case while the file is unchanged.
        std::filesystem::copy_file(bundledMoire(), path, std::filesystem::copy_options::overwrite_existing);
        std::shared_ptr<const SystemFont> kept = SystemFont::shared("Kept Hand", 24);
        ASSERT_TRUE(kept) << change.name;
        EXPECT_EQ(SystemFont::shared("kept hand", 24), kept) << change.name << ": kept while the file stays";
        EXPECT_EQ(draw(*kept, "1:05"), draw(*moire, "1:05")) << change.name;

        change.apply();
        // "Coins 2,468" uses glyphs not drawn before the change, so a match with Moire means the
        // kept font reads only the bytes it already holds.
        EXPECT_EQ(draw(*kept, "Coins 2,468"), draw(*moire, "Coins 2,468")) << change.name;
        std::shared_ptr<const SystemFont> now = SystemFont::shared("Kept Hand", 24);
        std::unique_ptr<SystemFont> fresh = SystemFont::named("Kept Hand", 24);
        // After the change, shared and named agree on whether the family still loads; a file cut
        // to nothing may give neither. When it loads, shared gives a new object that draws like a
        // freshly named font.
        ASSERT_EQ(bool(now), bool(fresh)) << change.name;
        if (!now) continue;
        EXPECT_NE(now, kept) << change.name;
        EXPECT_EQ(draw(*now, "Coins 2,468"), draw(*fresh, "Coins 2,468")) << change.name;
    }
}

// Glyphs tens of ems across (Moire with an em of 16 units) are left out
// rather than rendered at hundreds of times the size asked for, stroked or not.
TEST(SystemFont, GlyphsFarLargerThanTheirSizeAreLeftOut) {
    const std::string path = documentsDirectory() + "/Swollen.ttf";
    writeFontWithUnitsPerEm(bundledMoire(), path, 16);
    ASSERT_TRUE(registerFontFile(path));

    auto ordinary = SystemFont::named("Moire", 24);
    auto swollen = SystemFont::named("Swollen", 24);
    ASSERT_TRUE(ordinary && swollen);
    for (double stroke : {0.0, 3.0}) {
        // The ordinary W must be wider than 10 pixels and at most four times the 24 size plus the
        // stroke and 2.
        const GlyphImage drawn = ordinary->render(U'W', 0, 30, stroke);
        EXPECT_GT(drawn.width, 10) << stroke;
        EXPECT_LE(drawn.width, 4 * 24 + stroke + 2) << stroke;
        const GlyphImage leftOut = swollen->render(U'W', 0, 30, stroke);
        // The swollen glyph comes back with zero area and no coverage bytes, with or without a
        // stroke.
        EXPECT_EQ(leftOut.width * leftOut.height, 0) << stroke;
        EXPECT_TRUE(leftOut.coverage.empty()) << stroke;
    }
}

TEST(TextDrawing, MeasuresLinesAndGrowsWithTheSize) {
    auto font = SystemFont::named("Moire", 20);
    ASSERT_TRUE(font);
    // 1e9 acts as no limit. Two lines are as wide as one and twice as tall, within 1.
    const CGSize unlimited{1e9, 1e9};
    CGSize one = measureText(*font, "Hello", unlimited, TextLineBreak::WordWrap);
    CGSize two = measureText(*font, "Hello\nHello", unlimited, TextLineBreak::WordWrap);
    EXPECT_GT(one.width, 20);
    EXPECT_EQ(two.width, one.width);
    EXPECT_NEAR(two.height, 2 * one.height, 1);
    // A width of one line plus 2 forces "Hello Hello" to break at the space, so its height matches
    // the two-line text.
    CGSize wrapped = measureText(*font, "Hello Hello", {one.width + 2, 1e9}, TextLineBreak::WordWrap);
    EXPECT_NEAR(wrapped.height, two.height, 1);
    auto larger = SystemFont::named("Moire", 40);
    EXPECT_GT(measureText(*larger, "Hello", unlimited, TextLineBreak::WordWrap).width, one.width * 1.8);
}

TEST(TextDrawing, CoverageSitsWhereTheAlignmentPutsIt) {
    auto font = SystemFont::named("Moire", 24);
    ASSERT_TRUE(font);
    const int width = 128, height = 40;
    struct Case {
        TextLineAlignment alignment;
        double expectedCentre;
    };
    // Expected centres of the ink: textWidth / 2 for left alignment, 64 for centre, and 128 −
    // textWidth / 2 for right. The tolerance of 3 allows for ink bounds that differ from the
    // advance width. ink.top below 20 shows the text is placed from the top of the rectangle.
    double textWidth = measureText(*font, "Hi", {1e9, 1e9}, TextLineBreak::WordWrap).width;
    for (Case c : {Case{TextLineAlignment::Left, textWidth / 2}, Case{TextLineAlignment::Center, width / 2.0},
                   Case{TextLineAlignment::Right, width - textWidth / 2}}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
        drawTextCoverage(*font, "Hi", {{0, 0}, {double(width), double(height)}}, c.alignment,
                         TextLineBreak::WordWrap, {pixels.data(), width, height});
        Ink ink = inkOf(pixels, width, height, 1, 0);
        ASSERT_TRUE(ink.any());
        EXPECT_NEAR(ink.centreX(), c.expectedCentre, 3) << static_cast<int>(c.alignment);
        EXPECT_LT(ink.top, height / 2);
    }
}

TEST(TextDrawing, PaintsFillStrokeAndShadowInStraightColour) {
    auto font = SystemFont::named("Moire", 32);
    ASSERT_TRUE(font);
    const int width = 96, height = 64;
    const CGRect rect{{16, 12}, {64, 40}};
    auto paint = [&](const TextPaint& settings) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
        paintText(*font, "I", rect, TextLineAlignment::Center, TextLineBreak::WordWrap, settings,
                  {pixels.data(), width, height});
        return pixels;
    };
    TextPaint red;
    red.fill = {1, 0, 0};
    std::vector<uint8_t> plain = paint(red);
    Ink fill = inkOf(plain, width, height, 4, 3);
    ASSERT_TRUE(fill.any());
    // Byte offset of the ink's centre pixel in RGBA. Red fill gives 255 red and 255 alpha there,
    // and no pixel reaches 128 in the green channel.
    size_t centre = (static_cast<size_t>(fill.centreY()) * width + static_cast<size_t>(fill.centreX())) * 4;
    EXPECT_EQ(plain[centre], 255);
    EXPECT_EQ(plain[centre + 1], 0);
    EXPECT_EQ(plain[centre + 3], 255);
    EXPECT_EQ(inkOf(plain, width, height, 4, 1).any(), false);

    TextPaint stroked = red;
    stroked.stroke = true;
    stroked.strokeColor = {0, 1, 0};
    stroked.strokeWidth = 4;
    std::vector<uint8_t> outlined = paint(stroked);
    // A 4-wide stroke pushes the alpha bounds at least one pixel past the fill on each side, and
    // the leftmost alpha pixel is also green.
    Ink outline = inkOf(outlined, width, height, 4, 3);
    EXPECT_LE(outline.left, fill.left - 1);
    EXPECT_GE(outline.right, fill.right + 1);
    Ink green = inkOf(outlined, width, height, 4, 1);
    EXPECT_EQ(green.left, outline.left) << "the stroke's colour shows at the edge";

    TextPaint shadowed = red;
    shadowed.shadow = true;
    // The sample 5 pixels below the fill and 6 to the right must hold black at alpha near 85, a
    // third of 255. The sample 3 above and 6 to the left must have no alpha, so positive y in the
    // offset moves the shadow up.
    shadowed.shadowOffset = {6, -6};  // right and down
    std::vector<uint8_t> withShadow = paint(shadowed);
    size_t belowRight = (static_cast<size_t>(fill.bottom + 5) * width + static_cast<size_t>(fill.centreX() + 6)) * 4;
    EXPECT_NEAR(withShadow[belowRight + 3], 85, 2) << "black at a third";
    EXPECT_EQ(withShadow[belowRight], 0);
    size_t aboveLeft = (static_cast<size_t>(fill.top - 3) * width + static_cast<size_t>(fill.centreX() - 6)) * 4;
    EXPECT_EQ(withShadow[aboveLeft + 3], 0);
}
