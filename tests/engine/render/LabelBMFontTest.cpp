// Bitmap-font labels: glyph placement with kerning and line feeds, word
// wrapping, line alignment, colour passed to the glyphs, and the glyphs'
// pixels drawn in one batch.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCLabelBMFont.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "tests/engine/render/BMFontFixture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

// Sets the content scale for the life of the object.
class ContentScale {
public:
    explicit ContentScale(double scale) { CCDirector::sharedDirector()->setContentScaleFactor(scale); }
    ~ContentScale() { CCDirector::sharedDirector()->setContentScaleFactor(1); }
    ContentScale(const ContentScale&) = delete;
    ContentScale& operator=(const ContentScale&) = delete;
};

CCSprite* glyph(const CCLabelBMFont* label, int64_t tag) { return static_cast<CCSprite*>(label->getChildByTag(tag)); }

// The positions of the glyphs with the tags, in order.
std::vector<CGPoint> positions(const CCLabelBMFont* label, const std::vector<int64_t>& tags) {
    std::vector<CGPoint> out;
    for (int64_t tag : tags) {
        const CCSprite* sprite = glyph(label, tag);
        out.push_back(sprite && sprite->visible() ? sprite->position() : CGPointMake(-1000, -1000));
    }
    return out;
}

uint64_t visibleGlyphCount(const CCLabelBMFont* label) {
    uint64_t count = 0;
    if (label->children())
        for (CCSprite* sprite : label->children()->objectsAs<CCSprite>()) count += sprite->visible() ? 1 : 0;
    return count;
}

double rightEdge(const CCSprite* sprite) { return sprite->position().x + sprite->contentSize().width / 2; }
double centre(const CCSprite* sprite) { return sprite->position().x; }

}  // namespace

class LabelBMFontTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        std::vector<uint8_t> atlas;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool red = x < 4;
                atlas.insert(atlas.end(), {uint8_t(red ? 255 : 0), uint8_t(red ? 0 : 255), 0, 255});
            }
        }
        writePNG("pair.png", 8, 4, atlas);
        font_ = writeDocumentsFile("pair.fnt", kPairFontDescription);
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        HeadlessGLTest::TearDown();
    }

    CCLabelBMFont* label(const std::string& text, float width = -1, TextAlignment alignment = kCCTextAlignmentLeft) {
        CCLabelBMFont* made = CCLabelBMFont::labelWithString(text, font_, width, alignment);
        EXPECT_NE(made, nullptr);
        return made;
    }

    std::string font_;
};

TEST_F(LabelBMFontTest, KerningMovesTheGlyphAndEveryLaterOneByItsAmountInPoints) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ContentScale contentScale(scale);
        // Centres: A at 0 + 2, then each advance 5; the pair A V pulls V and all after it 3 pixels left.
        CCLabelBMFont* plain = label("AAA");
        CCLabelBMFont* kerned = label("AVA");
        ASSERT_TRUE(plain && kerned);
        const double s = scale;
        EXPECT_EQ(positions(plain, {0, 1, 2}), (std::vector<CGPoint>{{2 / s, 3 / s}, {7 / s, 3 / s}, {12 / s, 3 / s}}));
        EXPECT_EQ(positions(kerned, {0, 1, 2}), (std::vector<CGPoint>{{2 / s, 3 / s}, {4 / s, 3 / s}, {9 / s, 3 / s}}));
        EXPECT_EQ(plain->contentSize(), CGSizeMake(15 / s, 6 / s));
        EXPECT_EQ(kerned->contentSize(), CGSizeMake(12 / s, 6 / s));
        EXPECT_EQ(glyph(kerned, 1)->textureRect(), CGRectMake(4 / s, 0, 4 / s, 4 / s));
    }
}

TEST_F(LabelBMFontTest, LineFeedsStartLinesAndAFinalOneAddsNone) {
    const struct {
        const char* text;
        double height;
        std::vector<int64_t> tags;
        std::vector<CGPoint> at;
    } cases[] = {
        {"A\nA", 12, {0, 2}, {{2, 9}, {2, 3}}},
        {"A\n", 6, {0}, {{2, 3}}},
        {"A\nA\n", 12, {0, 2}, {{2, 9}, {2, 3}}},
        {"\nA", 12, {1}, {{2, 3}}},
        // Characters the font lacks take no room and have no sprite.
        {"AxA", 6, {0, 2}, {{2, 3}, {7, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CCLabelBMFont* made = label(c.text);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->contentSize().height, c.height);
        EXPECT_EQ(positions(made, c.tags), c.at);
        EXPECT_EQ(visibleGlyphCount(made), c.tags.size());
    }
}

TEST_F(LabelBMFontTest, WrapsWordsAtTheWidth) {
    const struct {
        const char* text;
        float width;
        const char* displayed;
    } cases[] = {
        // The second word would end 14 points from the line's start.
        {"AA AA", 10, "AA\nAA"},
        // Wide enough: the text stays whole, also where the font has no space glyph.
        {"AA AA", 100, "AA AA"},
        {"AA AA\nA", 100, "AA AA\nA"},
        // A word wider than the width gets a break for each glyph that still overflows.
        {"AAA", 6, "\n\nAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CCLabelBMFont* made = label(c.text, c.width);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->string(), c.displayed);
    }
    CCLabelBMFont* wrapped = label("AA AA", 10);
    EXPECT_EQ(positions(wrapped, {0, 1, 3, 4}), (std::vector<CGPoint>{{2, 9}, {7, 9}, {2, 3}, {7, 3}}));
    EXPECT_EQ(wrapped->contentSize(), CGSizeMake(10, 12));

    // Widening the label undoes the break.
    wrapped->setWidth(100);
    EXPECT_EQ(wrapped->string(), "AA AA");
    EXPECT_EQ(wrapped->contentSize().height, 6);
}

TEST_F(LabelBMFontTest, AlignsEveryLineInTheContentWidth) {
    // Lines that end in characters without a glyph align by their last glyph.
    for (const char* text : {"AAA\nA", "AAA \nA", "AAAx\nAx"}) {
        SCOPED_TRACE(text);
        const std::string s = text;
        const int64_t firstLineLast = 2;
        const int64_t secondLine = static_cast<int64_t>(s.find('\n')) + 1;

        CCLabelBMFont* right = label(text, -1, kCCTextAlignmentRight);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->contentSize().width, 15);
        EXPECT_EQ(rightEdge(glyph(right, firstLineLast)), 15);
        EXPECT_EQ(rightEdge(glyph(right, secondLine)), 15);

        CCLabelBMFont* centred = label(text, -1, kCCTextAlignmentCenter);
        ASSERT_NE(centred, nullptr);
        EXPECT_EQ(centre(glyph(centred, 1)), 7.5);
        EXPECT_EQ(centre(glyph(centred, secondLine)), 7.5);

        // Moving the anchor places the glyphs again without alignment.
        centred->setAnchorPoint(CGPointMake(0, 0));
        EXPECT_EQ(centre(glyph(centred, secondLine)), 2);
        EXPECT_EQ(centre(glyph(centred, 1)), 7);

        CCLabelBMFont* left = label(text);
        left->setAlignment(kCCTextAlignmentRight);
        EXPECT_EQ(rightEdge(glyph(left, secondLine)), 15);
    }
}

TEST_F(LabelBMFontTest, EmptyTextHidesTheGlyphsAndKeepsTheSize) {
    CCLabelBMFont* made = label("AV\nA");
    ASSERT_NE(made, nullptr);
    const CGSize size = made->contentSize();
    made->setString("");
    EXPECT_EQ(visibleGlyphCount(made), 0u);
    EXPECT_EQ(made->contentSize(), size);
    EXPECT_EQ(made->string(), "");

    // Sprites are reused by index: a shorter text shows only its own.
    made->setString("A");
    EXPECT_EQ(made->children()->count(), 3u);
    EXPECT_EQ(visibleGlyphCount(made), 1u);
    EXPECT_EQ(made->contentSize(), CGSizeMake(5, 6));
}

TEST_F(LabelBMFontTest, WithoutReadableFontTheLabelIsEmptyOrRefused) {
    CCLabelBMFont* bare = createAutoreleased<CCLabelBMFont>();
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(bare->texture(), nullptr);
    EXPECT_EQ(bare->texture()->pixelsWide(), 0u);
    bare->setString("AV");
    EXPECT_EQ(visibleGlyphCount(bare), 0u);
    EXPECT_EQ(bare->contentSize(), CGSizeZero);

    LogCapture log;
    writeDocumentsFile("broken.fnt", "common lineHeight=6\n");
    EXPECT_EQ(CCLabelBMFont::labelWithString("AV", documentsDirectory() + "/broken.fnt"), nullptr);
    EXPECT_TRUE(log.contains("Error parsing FNTfile"));

    // A font that cannot be read leaves the label's font in place.
    CCLabelBMFont* made = label("AV");
    made->setFntFile(documentsDirectory() + "/broken.fnt");
    EXPECT_EQ(made->fntFile(), font_);
    EXPECT_EQ(made->contentSize(), CGSizeMake(7, 6));
}

TEST_F(LabelBMFontTest, SwitchesFontsAndPlacesTheGlyphsAgain) {
    CCLabelBMFont* made = label("AV");
    ASSERT_NE(made, nullptr);
    std::string wide = kPairFontDescription;
    wide.replace(wide.find("lineHeight=6"), 12, "lineHeight=8");
    const std::string wideFont = writeDocumentsFile("wide.fnt", wide);
    made->setFntFile(wideFont);
    EXPECT_EQ(made->fntFile(), wideFont);
    EXPECT_EQ(made->contentSize(), CGSizeMake(7, 8));
    EXPECT_EQ(positions(made, {0}), (std::vector<CGPoint>{{2, 5}}));
}

TEST_F(LabelBMFontTest, PassesColourAndOpacityToItsGlyphs) {
    CCLabelBMFont* made = label("A");
    ASSERT_NE(made, nullptr);
    made->setColor({255, 128, 0});
    made->setOpacity(128);
    EXPECT_EQ(glyph(made, 0)->displayedColor(), (ccColor3B{255, 128, 0}));
    EXPECT_EQ(glyph(made, 0)->displayedOpacity(), 128);
    // Glyphs made later start with the label's displayed values.
    made->setString("AV");
    EXPECT_EQ(glyph(made, 1)->displayedColor(), (ccColor3B{255, 128, 0}));
    EXPECT_EQ(glyph(made, 1)->displayedOpacity(), 128);
    EXPECT_EQ(glyph(made, 1)->doesOpacityModifyRGB(), made->doesOpacityModifyRGB());
    EXPECT_TRUE(made->doesOpacityModifyRGB());
}

TEST_F(LabelBMFontTest, DrawsTheGlyphPixelsWhereTheLayoutPutsThem) {
    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    CCLabelBMFont* made = label("AV\nA");
    ASSERT_NE(made, nullptr);
    made->setAnchorPoint(CGPointMake(0, 0));
    made->setPosition(CGPointMake(0, 0));
    made->visit();

    // Line 1 (y 7 to 11): A over x 0 to 4, V kerned over x 2 to 6 and drawn after it.
    // Line 2 (y 1 to 5): A over x 0 to 4.
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
    EXPECT_EQ(target.pixel(1, 8), red);
    EXPECT_EQ(target.pixel(3, 8), green);
    EXPECT_EQ(target.pixel(5, 10), green);
    EXPECT_EQ(target.pixel(6, 8), black);
    EXPECT_EQ(target.pixel(1, 11), black);
    EXPECT_EQ(target.pixel(1, 6), black);
    EXPECT_EQ(target.pixel(3, 2), red);
    EXPECT_EQ(target.pixel(3, 5), black);
    EXPECT_EQ(target.pixel(5, 2), black);
}
