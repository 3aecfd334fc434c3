// How a sprite batch node draws: without the colour attribute while every
// quad is untinted (the same pixels as with it), one draw past 16,384 sprites
// with 32-bit indices, and quads rewritten whole after their place, texture
// rectangle or colour changed.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

using Rgb = std::array<int, 3>;

// Asks GL which program is in use now. After a visit, this shows which shader the batch drew with.
GLuint currentProgram() {
    GLint program = 0;
    gl().GetIntegerv(GL_CURRENT_PROGRAM, &program);
    return static_cast<GLuint>(program);
}

// The GL name of the cached program for the key, in the same form currentProgram answers, so the
// two can be compared.
GLuint programNamed(const char* key) { return CCShaderCache::sharedShaderCache()->programForKey(key)->program(); }

}  // namespace

class SpriteBatchDrawingTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // When the base fixture skipped for lack of a context, no GL object may be made.
        if (IsSkipped()) return;
        // 8 x 8 texels of every hue and of falling alpha, premultiplied.
        std::vector<uint8_t> texels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Alpha falls by 24 per row, from 255 at y = 0 to 87 at y = 7. Each colour channel
                // is scaled by alpha / 255. For example, x = 2 and y = 1 give alpha 231 and
                // channels 72, 195 and 48, stored as 65, 176 and 43.
                const int alpha = 255 - 24 * y;
                for (int channel : {x * 36, 255 - x * 30, (x + y) * 16}) texels.push_back(static_cast<uint8_t>(channel * alpha / 255));
                texels.push_back(static_cast<uint8_t>(alpha));
            }
        }
        // The 256 bytes become an 8 x 8 RGBA8888 texture whose content size is also 8 x 8.
        texture_ = newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(texels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CGSizeMake(8, 8));
        });
    }

    // Each sprite shows the whole 8 x 8 texture and is added to the batch at the default z.
    CCSprite* spriteOfBatch(CCSpriteBatchNode* batch, CGPoint position) {
        CCSprite* sprite = CCSprite::spriteWithTexture(texture_.get());
        sprite->setPosition(position);
        batch->addChild(sprite);
        return sprite;
    }

    Ref<CCTexture2D> texture_;
};

TEST_F(SpriteBatchDrawingTest, UntintedQuadsDrawTheSamePixelsWithoutTheColourAttribute) {
    GLPixelTarget target(48, 48, 1024);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    // Turned, scaled and overlapping sprites, so that filtering and blending
    // both show in the image.
    const float turns[] = {0, 17, 45, 100, 210};
    for (int i = 0; i < 5; ++i) {
        CCSprite* sprite = spriteOfBatch(batch, {8.0 + 7 * i, 10.0 + 6 * i});
        sprite->setRotation(turns[i]);
        sprite->setScale(1.5f + 0.5f * static_cast<float>(i));
    }
    // Off the target: its tint changes which program draws, not the pixels.
    CCSprite* offTarget = spriteOfBatch(batch, {-50, -50});

    batch->visit();
    EXPECT_EQ(currentProgram(), programNamed(kCCShader_PositionTexture));
    const FrameImage untinted = target.image();
    int lit = 0;
    // Counts the pixels whose red or green byte is nonzero. Pixels with only blue or alpha are not
    // counted.
    for (std::size_t i = 0; i < untinted.rgba.size(); i += 4) lit += untinted.rgba[i] + untinted.rgba[i + 1] > 0;
    EXPECT_GT(lit, 400) << "the sprites cover a good part of the target";

    // The sprite sits at (-50, -50), so its orange tint cannot reach any pixel of the 48 x 48
    // target.
    offTarget->setColor({255, 128, 0});
    target.clear();
    batch->visit();
    EXPECT_EQ(currentProgram(), programNamed(kCCShader_PositionTextureColor));
    const FrameImage coloured = target.image();
    const std::string golden = documentsDirectory() + "/coloured.png";
    // The tinted frame is written out as the golden file. The untinted frame is then compared with
    // it at tolerance 0, so a single differing byte fails the test.
    ASSERT_TRUE(writePNGFile(golden, coloured.width, coloured.height, coloured.rgba.data()));
    EXPECT_TRUE(matchesGoldenImage(untinted, golden, 0, documentsDirectory()));
}

TEST_F(SpriteBatchDrawingTest, AnyTintedQuadTakesTheProgramWithColoursUntilItIsWhiteOrGoneAgain) {
    SpriteDrawTarget target;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* first = spriteOfBatch(batch, {4, 4});
    spriteOfBatch(batch, {12, 12});
    const GLuint light = programNamed(kCCShader_PositionTexture);
    const GLuint full = programNamed(kCCShader_PositionTextureColor);

    struct Step {
        const char* what;
        void (*change)(CCSprite* sprite);
        GLuint expected;
    };
    // The steps run in order on the same sprite, so each one starts from the state the previous
    // one left. A colour one step away from white, or opacity 254, is already enough to need the
    // colour program. A sprite that is hidden but tinted still counts.
    const Step steps[] = {
        {"a colour", [](CCSprite* s) { s->setColor({255, 255, 254}); }, full},
        {"white again", [](CCSprite* s) { s->setColor({255, 255, 255}); }, light},
        {"an opacity", [](CCSprite* s) { s->setOpacity(254); }, full},
        {"opaque again", [](CCSprite* s) { s->setOpacity(255); }, light},
        {"hidden and tinted", [](CCSprite* s) { s->setVisible(false); s->setColor({0, 0, 0}); }, full},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(first);
        batch->visit();
        EXPECT_EQ(currentProgram(), step.expected);
    }

    // Only the untinted second sprite is left, so the lighter program returns.
    batch->removeChild(first, true);
    batch->visit();
    EXPECT_EQ(currentProgram(), light) << "the tinted sprite left";
    // The new sprite arrives last and is then moved to the front by z -1. The tint must still be
    // found after the sort.
    CCSprite* reordered = spriteOfBatch(batch, {8, 8});
    reordered->setOpacity(10);
    batch->reorderChild(reordered, -1);
    batch->visit();
    EXPECT_EQ(currentProgram(), full) << "a tinted sprite moved by the sort";

    // A program of the caller's own is used as it is.
    CCGLProgram* own = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
    // From here the batch keeps this program. Setting opacity back to 255, which would otherwise
    // choose the lighter program, does not replace it.
    batch->setShaderProgram(own);
    reordered->setOpacity(255);
    batch->visit();
    EXPECT_EQ(currentProgram(), own->program());
}

TEST_F(SpriteBatchDrawingTest, PastSixteenThousandSpritesTheBatchIsStillOneDraw) {
    if (!CCConfiguration::sharedConfiguration()->supportsElementIndexUint()) GTEST_SKIP() << "no 32-bit indices";
    Ref<CCTexture2D> plain = whiteTexture(4);
    // Quad i uses vertex indices 4i to 4i + 3. Once i reaches 16,384, those indices pass 65,535,
    // the largest a 16-bit index can hold. The last of these sprites is therefore out of reach of
    // 16-bit indices.
    constexpr uint64_t kSprites = kCCTextureAtlasMaxCapacity + 6;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(plain.get(), kSprites);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->textureAtlas()->hasWideIndices());
    // All off the target but the last, whose quad 16-bit indices cannot reach.
    for (uint64_t i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::spriteWithTexture(plain.get());
        // Only the final sprite lands on the target.
        sprite->setPosition(i + 1 == kSprites ? CGPoint{8, 8} : CGPoint{-20, -20});
        batch->addChild(sprite);
    }
    SpriteDrawTarget target;
    GLCallCounter<&GLFunctions::DrawElements> draws;
    batch->visit();
    // One indexed draw covers every quad, including the last one.
    EXPECT_EQ(draws.take(), 1);
    // The 4 x 4 white sprite centred on (8, 8) covers 6 to 10 on each axis. (2, 2) lies outside
    // it, and every other sprite is at (-20, -20).
    EXPECT_EQ(target.pixel(8, 8), (Rgb{255, 255, 255}));
    EXPECT_EQ(target.pixel(2, 2), (Rgb{0, 0, 0}));

    // Growing goes on past 16,384 too.
    batch->addChild(CCSprite::spriteWithTexture(plain.get()));
    // One more child than the batch was made for makes the atlas grow beyond kSprites.
    EXPECT_GT(batch->textureAtlas()->capacity(), kSprites);
}

TEST_F(SpriteBatchDrawingTest, AQuadRewrittenAfterItsPlaceOrTextureChangedCarriesTheSpritesCoordinatesAndColours) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture_.get());
    CCSprite* moving = spriteOfBatch(batch, {4, 4});
    CCSprite* other = spriteOfBatch(batch, {12, 12});
    // A blue tint lets the later overwrite show in the colours as well.
    other->setColor({0, 0, 255});
    batch->visit();

    // The texture rectangle changes while the sprite moves: the atlas gets
    // the new coordinates, not only the new corners.
    moving->setTextureRect(CGRectMake(2, 2, 4, 4));
    // The texture rectangle and the position both change before the same visit.
    moving->setPosition({5, 5});
    batch->visit();
    const ccV3F_C4B_T2F_Quad movedQuad = moving->quad();
    // A byte comparison, so every float of the atlas quad must match the sprite's own quad
    // exactly.
    EXPECT_EQ(std::memcmp(&batch->textureAtlas()->quadAt(moving->atlasIndex()), &movedQuad, sizeof movedQuad), 0);
    // The rectangle starts 2 texels into the 8-texel-wide texture, so u = 2 / 8 = 0.25.
    EXPECT_EQ(movedQuad.bl.texCoords.u, 0.25f);

    // Rewritten at another sprite's index, the quad there becomes wholly this one's.
    const uint64_t otherIndex = other->atlasIndex();
    // The moving sprite's quad is written into the other sprite's slot. The other sprite is left
    // as it was.
    batch->updateQuadFromSprite(moving, otherIndex);
    const ccV3F_C4B_T2F_Quad& placed = batch->textureAtlas()->quadAt(otherIndex);
    // White, not the other sprite's blue: the colours come from the moving sprite, which is
    // untinted.
    EXPECT_EQ(placed.tl.colors, (ccColor4B{255, 255, 255, 255}));
    EXPECT_EQ(placed.bl.texCoords.u, 0.25f);
    EXPECT_EQ(placed.bl.vertices.x, movedQuad.bl.vertices.x);
}
