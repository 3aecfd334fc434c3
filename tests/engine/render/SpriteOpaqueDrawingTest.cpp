// Sprites whose every fragment is opaque are drawn without blending, and
// sprites of textures with fully transparent margins only over the texels
// that can show: the same pixels as the whole blended quad. Any sprite that
// may let the background through keeps blending.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccShaders.h"
#include "engine/core/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "platform/linux/image/PlatformImage.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

constexpr int kSide = 8;

// kSide x kSide texels of every hue, alpha 255 (or `skip` where the image's
// fourth byte is not alpha).
std::vector<uint8_t> hues(uint8_t fourth) {
    std::vector<uint8_t> texels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            texels.insert(texels.end(), {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(255 - y * 30),
                                         static_cast<uint8_t>((x + y) * 16), fourth});
        }
    }
    return texels;
}

bool blending() { return gl().IsEnabled(GL_BLEND) == GL_TRUE; }

void tint(CCSprite* sprite) { sprite->setColor({250, 200, 255}); }

GLuint currentProgram() {
    GLint program = 0;
    gl().GetIntegerv(GL_CURRENT_PROGRAM, &program);
    return static_cast<GLuint>(program);
}

}  // namespace

class SpriteOpaqueDrawingTest : public HeadlessGLTest {
protected:
    // The same texels twice: from an image without alpha (known opaque) and
    // as raw RGBA data (not known to be opaque, so drawn blended).
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        PlatformImage image;
        image.width = image.height = kSide;
        image.alphaInfo = kCGImageAlphaNoneSkipLast;
        image.pixels = hues(7);
        opaque_ = newObject<CCTexture2D>([&](CCTexture2D* t) { return t->initWithCGImage(&image, kCCResolutioniPhone); });
        const std::vector<uint8_t> raw = hues(255);
        blended_ = newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(raw.data(), kCCTexture2DPixelFormat_RGBA8888, kSide, kSide, CGSizeMake(kSide, kSide));
        });
    }

    // A striped background, then a turned, scaled and tinted (or otherwise
    // dressed) sprite of the texture over it; the pixels and whether the
    // sprite blended.
    std::vector<uint8_t> drawOver(GLPixelTarget& target, CCTexture2D* texture, bool& blended,
                                  const std::function<void(CCSprite*)>& dress = tint) {
        target.clear();
        gl().Enable(GL_SCISSOR_TEST);
        for (int stripe = 0; stripe < 6; ++stripe) {
            gl().Scissor(stripe * 8, 0, 8, 48);
            gl().ClearColor(stripe * 0.15f, 0.5f, 1 - stripe * 0.15f, 1);
            gl().Clear(GL_COLOR_BUFFER_BIT);
        }
        gl().Disable(GL_SCISSOR_TEST);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        sprite->setPosition({24, 24});
        sprite->setRotation(23);
        sprite->setScale(3.7f);
        dress(sprite);
        sprite->visit();
        blended = blending();
        return target.pixels();
    }

    Ref<CCTexture2D> opaque_;
    Ref<CCTexture2D> blended_;
};

TEST_F(SpriteOpaqueDrawingTest, AnOpaqueSpriteDrawsTheBlendedPixelsWithoutBlending) {
    ASSERT_TRUE(opaque_->isOpaque());
    ASSERT_FALSE(blended_->isOpaque());
    GLPixelTarget target(48, 48, 1024);
    bool blendedBlends = false, opaqueBlends = true;
    const std::vector<uint8_t> reference = drawOver(target, blended_.get(), blendedBlends);
    const std::vector<uint8_t> drawn = drawOver(target, opaque_.get(), opaqueBlends);
    EXPECT_TRUE(blendedBlends);
    EXPECT_FALSE(opaqueBlends);
    EXPECT_EQ(drawn, reference);
}

TEST_F(SpriteOpaqueDrawingTest, SpritesThatMayShowTheBackgroundStillBlend) {
    GLPixelTarget target(16, 16, 1024);
    struct Case {
        const char* name;
        std::function<void(CCSprite*)> change;
        bool blends;
    };
    const Case cases[] = {
        {"opaque", [](CCSprite*) {}, false},
        {"faded", [](CCSprite* s) { s->setOpacity(254); }, true},
        {"added", [](CCSprite* s) { s->setBlendFunc({GL_ONE, GL_ONE}); }, true},
        {"another program",
         [](CCSprite* s) {
             s->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest));
         },
         true},
        {"a texture with alpha", [this](CCSprite* s) { s->setTexture(blended_.get()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCSprite* sprite = CCSprite::spriteWithTexture(opaque_.get());
        sprite->setPosition({8, 8});
        c.change(sprite);
        sprite->visit();
        EXPECT_EQ(blending(), c.blends);
    }
}

// Multiplying by opaque white changes no texel: an untinted sprite draws the
// same pixels with the program without colours; a tint or a fade keeps the
// sprite's own program, as does a program the caller gave it.
TEST_F(SpriteOpaqueDrawingTest, AnUntintedSpriteDrawsWithoutColoursWithTheSamePixels) {
    Ref<CCGLProgram> linkedApart = newObject<CCGLProgram>([](CCGLProgram* p) {
        return p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, ccPositionTextureColor_frag);
    });
    linkedApart->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    linkedApart->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    linkedApart->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    ASSERT_TRUE(linkedApart->link());
    linkedApart->updateUniforms();
    const GLuint light = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture)->program();
    const GLuint full = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor)->program();

    GLPixelTarget target(48, 48, 1024);
    bool blends = false;
    const std::vector<uint8_t> reference =
        drawOver(target, blended_.get(), blends, [&](CCSprite* s) { s->setShaderProgram(linkedApart.get()); });
    EXPECT_EQ(currentProgram(), linkedApart->program());
    const std::vector<uint8_t> drawn = drawOver(target, blended_.get(), blends, [](CCSprite*) {});
    EXPECT_EQ(currentProgram(), light);
    EXPECT_TRUE(blends);
    EXPECT_EQ(drawn, reference);

    struct Case {
        const char* name;
        std::function<void(CCSprite*)> dress;
        GLuint program;
    };
    const Case cases[] = {
        {"tinted", tint, full},
        {"faded", [](CCSprite* s) { s->setOpacity(254); }, full},
        {"opaque and untinted", [](CCSprite*) {}, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawOver(target, opaque_.get(), blends, c.dress);
        EXPECT_EQ(currentProgram(), c.program);
    }
}

// Only a texture known to have no transparent texel counts as opaque.
TEST_F(SpriteOpaqueDrawingTest, TexturesKnownOpaque) {
    struct Case {
        const char* name;
        TexturePixelFormat format;
        bool opaque;
    };
    const std::vector<uint8_t> texels(kSide * kSide * 4, 255);
    for (const Case& c : {Case{"RGB565", kCCTexture2DPixelFormat_RGB565, true},
                          Case{"RGB888", kCCTexture2DPixelFormat_RGB888, true},
                          Case{"RGBA8888", kCCTexture2DPixelFormat_RGBA8888, false},
                          Case{"A8", kCCTexture2DPixelFormat_A8, false}}) {
        SCOPED_TRACE(c.name);
        Ref<CCTexture2D> texture = newObject<CCTexture2D>(
            [&](CCTexture2D* t) { return t->initWithData(texels.data(), c.format, kSide, kSide, CGSizeMake(kSide, kSide)); });
        EXPECT_EQ(texture->isOpaque(), c.opaque);
    }
    PlatformImage withAlpha;
    withAlpha.width = withAlpha.height = 2;
    withAlpha.alphaInfo = kCGImageAlphaPremultipliedLast;
    withAlpha.pixels.assign(16, 255);
    Ref<CCTexture2D> texture =
        newObject<CCTexture2D>([&](CCTexture2D* t) { return t->initWithCGImage(&withAlpha, kCCResolutioniPhone); });
    EXPECT_FALSE(texture->isOpaque()) << "an image with alpha, opaque or not";
}

namespace {

// kSide x kSide premultiplied texels: a blob of every hue and alpha with a
// fully transparent margin of 2 texels at the left, 1 at the right, 3 at
// the top and 2 at the bottom.
std::vector<uint8_t> blob() {
    std::vector<uint8_t> texels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool shown = x >= 2 && x < kSide - 1 && y >= 3 && y < kSide - 2;
            const int alpha = shown ? 255 - 40 * (x - 2) : 0;
            for (int channel : {x * 36, 255 - y * 30, (x + y) * 16}) texels.push_back(static_cast<uint8_t>(channel * alpha / 255));
            texels.push_back(static_cast<uint8_t>(alpha));
        }
    }
    return texels;
}

// The texels of a kSide x kSide RGBA texture, read through a framebuffer.
std::vector<uint8_t> texelsOf(CCTexture2D* texture) {
    GLint previous = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    std::vector<uint8_t> texels(kSide * kSide * 4);
    gl().ReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl().DeleteFramebuffers(1, &framebuffer);
    return texels;
}

}  // namespace

// A sprite of a texture sampled nearest with a transparent margin is drawn
// over the texels that can show only, with the pixels of the whole quad.
TEST_F(SpriteOpaqueDrawingTest, TransparentMarginsAreTrimmedWithTheSamePixels) {
    const std::vector<uint8_t> texels = blob();
    PlatformImage image;
    image.width = image.height = kSide;
    image.alphaInfo = kCGImageAlphaPremultipliedLast;
    image.pixels = texels;
    Ref<CCTexture2D> trimmed =
        newObject<CCTexture2D>([&](CCTexture2D* t) { return t->initWithCGImage(&image, kCCResolutioniPhone); });
    // The same texels as uploaded, in a texture that does not know its margins.
    const std::vector<uint8_t> uploaded = texelsOf(trimmed.get());
    Ref<CCTexture2D> whole = newObject<CCTexture2D>([&](CCTexture2D* t) {
        return t->initWithData(uploaded.data(), kCCTexture2DPixelFormat_RGBA8888, kSide, kSide, CGSizeMake(kSide, kSide));
    });
    const TexelBounds visible = trimmed->visibleTexels();
    EXPECT_EQ((std::vector<uint32_t>{visible.left, visible.top, visible.right, visible.bottom}),
              (std::vector<uint32_t>{2, 3, kSide - 1, kSide - 2}));
    // Sampled nearest, the quad keeps one texel around them (none at the
    // right: it has one texel only).
    trimmed->setAliasTexParameters();
    whole->setAliasTexParameters();
    ccV3F_C4B_T2F_Quad quad = CCSprite::spriteWithTexture(trimmed.get())->quad();
    ASSERT_TRUE(trimQuadToTexels(quad, trimmed->texelMargins()));
    EXPECT_EQ((std::vector<float>{quad.bl.texCoords.u, quad.br.texCoords.u, quad.bl.texCoords.v, quad.tl.texCoords.v}),
              (std::vector<float>{1.0f / kSide, 1, 7.0f / kSide, 2.0f / kSide}));

    struct Case {
        const char* name;
        std::function<void(CCSprite*)> change;
    };
    const Case cases[] = {
        {"turned and scaled", [](CCSprite*) {}},
        {"flipped", [](CCSprite* s) { s->setFlipX(true), s->setFlipY(true); }},
        {"part of the texture", [](CCSprite* s) { s->setTextureRect({{1, 2}, {6, 5}}); }},
        {"faded and tinted", [](CCSprite* s) { s->setOpacity(180), s->setColor({200, 255, 90}); }},
        {"repeating", [](CCSprite* s) {
             const ccTexParams repeat{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
             s->texture()->setTexParameters(&repeat);
         }},
        {"filtered, so left whole", [](CCSprite* s) { s->texture()->setAntiAliasTexParameters(); }},
    };
    GLPixelTarget target(48, 48, 1024);
    auto draw = [&](CCTexture2D* texture, const Case& c) {
        bool blended = false;
        drawOver(target, opaque_.get(), blended);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        // Drawn premultiplied, as the image's texture is.
        sprite->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        sprite->setOpacityModifyRGB(true);
        sprite->setPosition({23, 25});
        sprite->setRotation(31);
        sprite->setScale(4.3f);
        c.change(sprite);
        sprite->visit();
        return target.pixels();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> reference = draw(whole.get(), c);
        EXPECT_EQ(draw(trimmed.get(), c), reference);
    }
}

// A texture visible down to its bottom edge: its top margin is cut while the
// texture is clamped, and kept when it repeats (the bottom rows wrap round to
// the top). A quad reaching out of the texture is left whole along that axis.
TEST(TransparentMargin, RepeatingTexturesKeepTheMarginsTheirEdgesWrapInto) {
    struct Case {
        const char* name;
        bool repeatsV;
        float topV;  // of the quad, before trimming
        float expectedTopV;
    };
    for (const Case& c : {Case{"clamped", false, 0, 3.0f / 16}, Case{"repeating", true, 0, 0},
                          Case{"out of the texture", false, -1, -1}}) {
        SCOPED_TRACE(c.name);
        ccV3F_C4B_T2F_Quad quad;
        quad.bl.texCoords = {0, 1}, quad.br.texCoords = {1, 1};
        quad.tl.texCoords = {0, c.topV}, quad.tr.texCoords = {1, c.topV};
        quad.tl.vertices.y = quad.tr.vertices.y = 16;
        const TexelMargins texture{16, 16, {0, 4, 16, 16}, false, c.repeatsV, true};
        ASSERT_TRUE(trimQuadToTexels(quad, texture));
        EXPECT_EQ(quad.tl.texCoords.v, c.expectedTopV);
        EXPECT_EQ(quad.bl.texCoords.v, 1);
    }
}
