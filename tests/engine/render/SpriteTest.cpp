// Sprites: drawn from PNG files and sprite-sheet frames into a framebuffer at
// the right place, size, colour and opacity; flips, trimmed frames and
// texture coordinates.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGreen{0, 255, 0};

// Straight RGBA pixels, rows from the top, each pixel one colour.
std::vector<uint8_t> pixelsOf(const std::vector<Rgb>& colours) {
    // Every pixel gets alpha 255, so each image is fully opaque.
    std::vector<uint8_t> rgba;
    for (const Rgb& c : colours) rgba.insert(rgba.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255});
    return rgba;
}

// Allows a difference of one in each channel for the rounding of colour scaled by half opacity.
bool near(const Rgb& a, const Rgb& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 1) return false;
    }
    return true;
}

}  // namespace

class SpriteTest : public HeadlessGLTest {
protected:
    void TearDown() override {
        // Tests that change the content scale put it back here, even when they fail.
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        // Frames added from a sheet are dropped here, so a frame name does not carry over into the
        // next test.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        HeadlessGLTest::TearDown();
    }

    // A 4 x 2 image: the left two columns red, the right two white.
    std::string redWhiteImage() {
        // writePNG returns the path of the written file, which is used directly as the sprite's
        // file name.
        return writePNG("redwhite.png", 4, 2, pixelsOf({kRed, kRed, kWhite, kWhite, kRed, kRed, kWhite, kWhite}));
    }

    // The colours of row y from x = 5 to 10 after a visit of the sprite.
    static std::vector<Rgb> rowAfterDrawing(CCSprite* sprite, int y) {
        // Each call draws into a new target, so a row never holds pixels from an earlier visit.
        SpriteDrawTarget target;
        EXPECT_TRUE(target.complete());
        sprite->visit();
        std::vector<Rgb> row;
        // Six pixels from x = 5 to 10: one background pixel on each side of a sprite that is 4
        // wide.
        for (int x = 5; x <= 10; ++x) row.push_back(target.pixel(x, y));
        return row;
    }
};

TEST_F(SpriteTest, DrawsAnImageFileAtItsPositionAndSize) {
    CCSprite* sprite = CCSprite::spriteWithFile(redWhiteImage());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(4, 2));
    sprite->setPosition(CGPointMake(8, 8));  // covers x 6..10, y 7..9

    // A 4 x 2 sprite centred on (8, 8) covers pixels 6 to 9 across and rows 7 and 8, so x = 5 and
    // x = 10 stay black.
    const std::vector<Rgb> expected{kBlack, kRed, kRed, kWhite, kWhite, kBlack};
    EXPECT_EQ(rowAfterDrawing(sprite, 7), expected);
    EXPECT_EQ(rowAfterDrawing(sprite, 8), expected);
    EXPECT_EQ(rowAfterDrawing(sprite, 6), std::vector<Rgb>(6, kBlack));
    EXPECT_EQ(rowAfterDrawing(sprite, 9), std::vector<Rgb>(6, kBlack));

    // A file that does not exist gives a null sprite rather than an empty one.
    EXPECT_EQ(CCSprite::spriteWithFile(pathFor("missing.png")), nullptr);
}

TEST_F(SpriteTest, FlipsColourAndOpacityShowInThePixels) {
    CCSprite* sprite = CCSprite::spriteWithFile(redWhiteImage());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CGPointMake(8, 8));

    sprite->setFlipX(true);
    // The flip swaps the columns, so white comes first; the pixels the sprite covers stay the
    // same.
    EXPECT_EQ(rowAfterDrawing(sprite, 7), (std::vector<Rgb>{kBlack, kWhite, kWhite, kRed, kRed, kBlack}));
    sprite->setFlipX(false);

    // A green tint multiplies red (255, 0, 0) down to black and white down to green.
    sprite->setColor({0, 255, 0});
    EXPECT_EQ(rowAfterDrawing(sprite, 7), (std::vector<Rgb>{kBlack, kBlack, kBlack, kGreen, kGreen, kBlack}));
    sprite->setColor({255, 255, 255});

    sprite->setOpacity(128);
    const std::vector<Rgb> half = rowAfterDrawing(sprite, 7);
    // half[1] is x = 6, a red pixel, and half[3] is x = 8, a white one; at opacity 128 over black,
    // both come out about half as bright.
    EXPECT_TRUE(near(half[1], Rgb{128, 0, 0})) << half[1][0];
    EXPECT_TRUE(near(half[3], Rgb{128, 128, 128})) << half[3][0];
}

TEST_F(SpriteTest, DrawsAFrameOfASpriteSheet) {
    // A 4 x 4 sheet, red but for its top-right 2 x 2 quarter, which is green.
    std::vector<Rgb> colours(16, kRed);
    // Rows run from the top, so indices 2, 3, 6 and 7 are columns 2 and 3 of the top two rows.
    for (int i : {2, 3, 6, 7}) colours[i] = kGreen;
    writePNG("sheet.png", 4, 4, pixelsOf(colours));
    PlistDictionary frame;
    // The frame's rectangle starts at x = 2 on the top row and is 2 x 2, which is exactly the
    // green quarter.
    frame.set("frame", "{{2,0},{2,2}}");
    frame.set("offset", "{0,0}");
    frame.set("sourceSize", "{2,2}");
    PlistDictionary frames;
    frames.set("corner", frame);
    PlistDictionary metadata;
    metadata.set("format", 2);
    metadata.set("textureFileName", "sheet.png");
    PlistDictionary sheet;
    sheet.set("frames", frames);
    sheet.set("metadata", metadata);
    ASSERT_TRUE(writePropertyListFile(pathFor("sheet.plist"), sheet, PlistFormat::Xml));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(pathFor("sheet.plist"));

    CCSprite* sprite = CCSprite::spriteWithSpriteFrameName("corner");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("corner")));
    // A 2 x 2 frame centred on (8, 8) covers only pixels 7 and 8 in each direction.
    sprite->setPosition(CGPointMake(8, 8));  // covers x 7..9, y 7..9
    EXPECT_EQ(rowAfterDrawing(sprite, 7), (std::vector<Rgb>{kBlack, kBlack, kGreen, kGreen, kBlack, kBlack}));
    EXPECT_EQ(rowAfterDrawing(sprite, 8), (std::vector<Rgb>{kBlack, kBlack, kGreen, kGreen, kBlack, kBlack}));

    EXPECT_EQ(CCSprite::spriteWithSpriteFrameName("absent"), nullptr);
}

TEST_F(SpriteTest, TextureCoordinatesFollowTheContentScaleAndFlips) {
    const std::vector<uint8_t> pixels(128 * 64 * 4, 255);
    Ref<CCTexture2D> texture = newObject<CCTexture2D>([&](CCTexture2D* t) {
        return t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 128, 64, CGSizeMake(128, 64));
    });
    // TearDown sets the factor back to 1 even if this test fails.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    // At content scale 2, a rectangle of 64 x 32 points is 128 x 64 pixels, the whole texture, so
    // u runs from 0 to 1 and v from 1 at the bottom to 0 at the top.
    CCSprite* sprite = CCSprite::spriteWithTexture(texture.get(), CGRectMake(0, 0, 64, 32));
    ccV3F_C4B_T2F_Quad quad = sprite->quad();
    EXPECT_EQ(quad.bl.texCoords.u, 0);
    EXPECT_EQ(quad.bl.texCoords.v, 1);
    EXPECT_EQ(quad.tr.texCoords.u, 1);
    EXPECT_EQ(quad.tr.texCoords.v, 0);

    sprite->setFlipX(true);
    const ccV3F_C4B_T2F_Quad flipped = sprite->quad();
    EXPECT_EQ(flipped.bl.texCoords.u, 1);
    EXPECT_EQ(flipped.br.texCoords.u, 0);
    // The flip swaps only the texture coordinates; the vertex positions stay where they were.
    EXPECT_EQ(flipped.bl.vertices.x, quad.bl.vertices.x);
    EXPECT_EQ(flipped.tr.vertices.x, quad.tr.vertices.x);
}

TEST_F(SpriteTest, TrimmedFramesPlaceTheRectangleByTheirOffset) {
    CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 30, 30), false,
                                                           CGPointMake(4, -2), CGSizeMake(40, 40));
    CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(40, 40));
    // (40 - 30) / 2 = 5 on each axis, plus the offset (4, -2), gives (9, 3); the top-right y is 3
    // + 30 = 33.
    EXPECT_EQ(sprite->offsetPosition(), CGPointMake(9, 3));
    EXPECT_EQ(sprite->quad().bl.vertices.x, 9);
    EXPECT_EQ(sprite->quad().tr.vertices.y, 33);
    sprite->setFlipX(true);
    // Flipping negates the horizontal offset: 5 - 4 = 1, while y stays 3.
    EXPECT_EQ(sprite->offsetPosition(), CGPointMake(1, 3));
}

TEST_F(SpriteTest, OpacityModifiesTheVertexColourOfPremultipliedSprites) {
    CCSprite* sprite = CCSprite::node();
    EXPECT_TRUE(sprite->doesOpacityModifyRGB());
    sprite->setOpacity(128);
    const ccColor4B colour = sprite->quad().tl.colors;
    // With opacity modifying RGB, each white channel is scaled by the opacity: 255 * 128 / 255 =
    // 128.
    EXPECT_EQ(colour, (ccColor4B{128, 128, 128, 128}));
}
