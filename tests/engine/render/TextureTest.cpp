// Textures: raw uploads, images converted to each pixel format, the filters
// and the drawing helpers, on headless GL.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextureImageConversion.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/ImageWriter.h"
#include "platform/linux/image/PlatformImage.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

// These are passed as the `os` argument of planTextureForImage. The case names call them version 9
// and version 4.
constexpr uint32_t kOS9 = 0x09000000;
constexpr uint32_t kOS4 = 0x04000000;

PlatformImage imageOf(uint32_t width, uint32_t height, CGImageAlphaInfo alpha, std::vector<uint8_t> pixels = {}) {
    PlatformImage image;
    image.width = width;
    image.height = height;
    image.alphaInfo = alpha;
    // Empty pixels default to opaque white. size_t{width} makes the multiplication by height
    // happen in size_t.
    image.pixels = pixels.empty() ? std::vector<uint8_t>(size_t{width} * height * 4, 255) : std::move(pixels);
    return image;
}

Ref<CCTexture2D> textureOf(const PlatformImage& image) {
    return newObject<CCTexture2D>(
        [&](CCTexture2D* texture) { return texture->initWithCGImage(&image, kCCResolutioniPhone); });
}

// Sets the global default alpha format for one scope and restores the previous one on destruction,
// so a failing test does not leave it changed.
class DefaultAlphaFormat {
public:
    explicit DefaultAlphaFormat(TexturePixelFormat format) : saved_(CCTexture2D::defaultAlphaPixelFormat()) {
        CCTexture2D::setDefaultAlphaPixelFormat(format);
    }
    ~DefaultAlphaFormat() { CCTexture2D::setDefaultAlphaPixelFormat(saved_); }

private:
    TexturePixelFormat saved_;
};

uint16_t pixel16(const std::vector<uint8_t>& bytes, size_t index) {
    uint16_t value;
    // memcpy reads the 16-bit value without assuming the byte buffer is aligned, in host byte
    // order.
    std::memcpy(&value, bytes.data() + index * 2, 2);
    return value;
}

}  // namespace

using TextureTest = HeadlessGLTest;

TEST(TextureImagePlan, FormatAndSizeFollowTheImage) {
    PlatformImage translucent = imageOf(3, 5, kCGImageAlphaPremultipliedLast);
    PlatformImage opaque = imageOf(3, 5, kCGImageAlphaNoneSkipLast);
    PlatformImage mask = imageOf(5, 2, kCGImageAlphaOnly, std::vector<uint8_t>(10, 7));
    mask.hasColorSpace = false;
    struct Case {
        const char* name;
        const PlatformImage& image;
        TexturePixelFormat defaultFormat;
        uint32_t os;
        bool npot;
        TexturePixelFormat format;
        bool premultiplied;
        uint64_t width, height;
    };
    // Traces of the rows: without NPOT support, 3 × 5 rounds up to 4 × 8. With RGB565, a 3-pixel
    // row is 6 bytes, so it is widened to 4 pixels (8 bytes). An A8 row of 5 bytes becomes 8.
    // Under kOS4 no widening happens, and an opaque image whose alpha is only skipped is planned
    // as translucent and premultiplied.
    const Case cases[] = {
        {"raised to powers of two", translucent, kCCTexture2DPixelFormat_RGBA8888, kOS9, false,
         kCCTexture2DPixelFormat_RGBA8888, true, 4, 8},
        {"opaque, default RGBA8888", opaque, kCCTexture2DPixelFormat_RGBA8888, kOS9, true,
         kCCTexture2DPixelFormat_RGBA8888, false, 3, 5},
        {"opaque, other default: RGB565 padded to 4-byte rows", opaque, kCCTexture2DPixelFormat_RGBA4444, kOS9, true,
         kCCTexture2DPixelFormat_RGB565, false, 4, 5},
        {"alpha takes the default", translucent, kCCTexture2DPixelFormat_RGBA4444, kOS9, true,
         kCCTexture2DPixelFormat_RGBA4444, true, 4, 5},
        {"no padding before version 5", translucent, kCCTexture2DPixelFormat_RGBA4444, kOS4, true,
         kCCTexture2DPixelFormat_RGBA4444, true, 3, 5},
        {"a mask is A8, 5 wide becomes 8", mask, kCCTexture2DPixelFormat_RGBA8888, kOS9, true,
         kCCTexture2DPixelFormat_A8, false, 8, 2},
        {"version 4 counts skipped alpha as alpha", opaque, kCCTexture2DPixelFormat_RGBA4444, kOS4, true,
         kCCTexture2DPixelFormat_RGBA4444, true, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureImagePlan plan = planTextureForImage(c.image, c.defaultFormat, c.os, c.npot);
        EXPECT_EQ(plan.format, c.format);
        EXPECT_EQ(plan.premultiplied, c.premultiplied);
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
    }
}

TEST(TextureImagePlan, ConversionsPackPremultipliedPixels) {
    // Straight (200, 100, 50, 128) and a nearly clear pixel; padding follows.
    PlatformImage image = imageOf(2, 1, kCGImageAlphaLast, {200, 100, 50, 128, 255, 255, 255, 100});
    const uint8_t r = premultiplyComponent(200, 128), g = premultiplyComponent(100, 128), b = premultiplyComponent(50, 128);
    auto draw = [&](TexturePixelFormat format) { return drawImageForTexture(image, {format, true, 3, 2}); };

    std::vector<uint8_t> rgba = draw(kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_EQ(rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{r, g, b, 128}));
    // Of the six RGBA8888 slots, only the first two hold pixels; the last four are zero.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 8, rgba.end()), std::vector<uint8_t>(16, 0)) << "zero padding";

    std::vector<uint8_t> rgb = draw(kCCTexture2DPixelFormat_RGB888);
    ASSERT_EQ(rgb.size(), 3u * 2 * 3);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{r, g, b}));

    std::vector<uint8_t> rgb565 = draw(kCCTexture2DPixelFormat_RGB565);
    ASSERT_EQ(rgb565.size(), 3u * 2 * 2);
    // The premultiplied components are cut to their top 5, 6 and 5 bits and packed with red
    // highest.
    EXPECT_EQ(pixel16(rgb565, 0), (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));

    std::vector<uint8_t> rgba4444 = draw(kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(pixel16(rgba4444, 0), (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (128 >> 4));

    std::vector<uint8_t> rgb5a1 = draw(kCCTexture2DPixelFormat_RGB5A1);
    // Alpha gets a single bit, set here because 128 reaches the threshold.
    EXPECT_EQ(pixel16(rgb5a1, 0), (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | 1);
    // The second pixel's alpha of 100 is below 128, so all 16 bits are zero, colour included.
    EXPECT_EQ(pixel16(rgb5a1, 1), 0) << "alpha below 128 clears the whole pixel";

    std::vector<uint8_t> alpha = drawImageForTexture(image, {kCCTexture2DPixelFormat_A8, true, 3, 2});
    // A8 keeps only each pixel's alpha (128 and 100), followed by four padding bytes.
    EXPECT_EQ(alpha, (std::vector<uint8_t>{128, 100, 0, 0, 0, 0}));

    for (TexturePixelFormat format : {kCCTexture2DPixelFormat_AI88, kCCTexture2DPixelFormat_I8,
                                      kCCTexture2DPixelFormat_PVRTC4, TexturePixelFormat(42)}) {
        try {
            draw(format);
            ADD_FAILURE() << "format " << format << " was drawn";
        } catch (const EngineException& e) {
            EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
            EXPECT_EQ(e.reason(), "Invalid pixel format");
        }
    }
}

TEST(TexturePixelFormat, NamesAndBitsPerPixel) {
    EXPECT_EQ(CCTexture2D::bitsPerPixelForFormat(kCCTexture2DPixelFormat_RGB888), 32u);
    EXPECT_EQ(CCTexture2D::bitsPerPixelForFormat(kCCTexture2DPixelFormat_PVRTC2), 2u);
    // An unknown format reports the largest uint64_t rather than a bit count.
    EXPECT_EQ(CCTexture2D::bitsPerPixelForFormat(TexturePixelFormat(10)), std::numeric_limits<uint64_t>::max());
    Ref<CCTexture2D> texture = newObject<CCTexture2D>();
    // A texture that has not been initialised reports RGBA8888.
    EXPECT_STREQ(texture->stringForFormat(), "RGBA8888");
}

TEST_F(TextureTest, PNGLoadsPremultiplied) {
    std::string path = writePNG("a.png", 2, 2, {200, 100, 50, 128, 0, 0, 255, 255, 0, 255, 0, 255, 10, 20, 30, 0});
    auto image = decodeImageFile(path, 4096);
    ASSERT_TRUE(image);
    Ref<CCTexture2D> texture = textureOf(*image);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->name(), 0u);
    EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(texture->pixelsWide(), 2u);
    EXPECT_EQ(texture->pixelsHigh(), 2u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->resolutionType(), kCCResolutioniPhone);
    EXPECT_NE(texture->shaderProgram(), nullptr);
    // The last pixel has alpha 0, so premultiplying clears its colour too.
    const std::vector<uint8_t> expected = {premultiplyComponent(200, 128), premultiplyComponent(100, 128),
                                           premultiplyComponent(50, 128), 128, 0, 0, 255, 255, 0, 255, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(readBack(texture), expected);
}

TEST_F(TextureTest, JPEGLoadsOpaqueAndFollowsTheDefaultFormat) {
    std::vector<uint8_t> rgba(8 * 4 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 240, rgba[i + 3] = 255;
    std::string png = writePNG("red.png", 8, 4, rgba);
    auto decoded = decodeImageFile(png, 4096);
    ASSERT_TRUE(decoded);
    std::string jpegPath = pathFor("red.jpg");
    // The decoded red PNG is re-encoded as a JPEG at quality 1.0 and decoded again. JPEG is lossy,
    // so later checks on the red channel allow a tolerance.
    ASSERT_TRUE(writeImageFile(jpegPath, *decoded, ImageFileFormat::JPEG, 1.0f));
    auto jpeg = decodeImageFile(jpegPath, 4096);
    ASSERT_TRUE(jpeg);

    Ref<CCTexture2D> texture = textureOf(*jpeg);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    // The image is opaque, so it is uploaded without premultiplying.
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    std::vector<uint8_t> pixels = readBack(texture);
    EXPECT_NEAR(pixels[0], 240, 4);
    EXPECT_EQ(pixels[3], 255);

    DefaultAlphaFormat rgba4444(kCCTexture2DPixelFormat_RGBA4444);
    Ref<CCTexture2D> packed = textureOf(*jpeg);
    ASSERT_TRUE(packed);
    // An opaque image under a 16-bit default alpha format goes to RGB565. Red keeps only 5 bits
    // there, so the tolerance widens to 10.
    EXPECT_EQ(packed->pixelFormat(), kCCTexture2DPixelFormat_RGB565);
    EXPECT_NEAR(readBack(packed)[0], 240, 10);
}

TEST_F(TextureTest, RawUploadsKeepOddRowsIntact) {
    // 2 × 2 RGB888 rows are 6 bytes: with 4-byte alignment GL would read the
    // second row 2 bytes late, past the end of the buffer.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    auto texture = newObject<CCTexture2D>([&](CCTexture2D* made) {
        return made->initWithData(rgb, kCCTexture2DPixelFormat_RGB888, 2, 2, CGSize{1, 2});
    });
    ASSERT_TRUE(texture);
    std::vector<uint8_t> pixels = readBack(texture);
    // Bytes 8 onward are the second row, blue then white. Read back as RGBA, each pixel gains an
    // alpha of 255.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 8, pixels.end()), (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 255}));
    // The content is 1 of the 2 pixels wide but all 2 pixels high, so maxS is 0.5 and maxT is 1.
    EXPECT_FLOAT_EQ(texture->maxS(), 0.5f);
    EXPECT_FLOAT_EQ(texture->maxT(), 1.0f);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    char expected[128];
    std::snprintf(expected, sizeof expected, "| Name = %u | Dimensions = 2x2 | Pixel format = RGB888 | Coordinates = (0.50, 1.00)>",
                  texture->name());
    EXPECT_NE(texture->description().find(expected), std::string::npos) << texture->description();
    EXPECT_EQ(texture->description().rfind("<CCTexture2D = 0x", 0), 0u);

    for (TexturePixelFormat format : {kCCTexture2DPixelFormat_I8, kCCTexture2DPixelFormat_PVRTC4,
                                      kCCTexture2DPixelFormat_PVRTC2, TexturePixelFormat(10)}) {
        auto refused = Ref<CCTexture2D>::adopt(new CCTexture2D);
        try {
            refused->initWithData(rgb, format, 2, 2, CGSize{2, 2});
            ADD_FAILURE() << "format " << format << " was uploaded";
        } catch (const EngineException& e) {
            EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
            // These formats are refused with an empty reason, unlike the image-conversion path,
            // which gives a reason.
            EXPECT_EQ(e.reason(), "");
        }
    }
}

TEST_F(TextureTest, ImagesBeyondTheGLMaximumAreRefused) {
    auto maxSize = static_cast<uint32_t>(CCConfiguration::sharedConfiguration()->maxTextureSize());
    ASSERT_GT(maxSize, 0u);
    LogCapture log;
    // One pixel over the GL maximum is refused and logged.
    EXPECT_FALSE(textureOf(imageOf(maxSize + 1, 1, kCGImageAlphaNoneSkipLast)));
    EXPECT_FALSE(log.lines().empty());
    PlatformImage* none = nullptr;
    // A null image fails init rather than throwing.
    EXPECT_FALSE(
        newObject<CCTexture2D>([&](CCTexture2D* t) { return t->initWithCGImage(none, kCCResolutionUnknown); }));
}

TEST_F(TextureTest, FiltersFollowTheMipmaps) {
    Ref<CCTexture2D> texture = textureOf(imageOf(4, 4, kCGImageAlphaNoneSkipLast));
    ASSERT_TRUE(texture);
    auto minFilter = [&] {
        GLint value = 0;
        gl().BindTexture(GL_TEXTURE_2D, texture->name());
        gl().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        return value;
    };
    texture->setAliasTexParameters();
    // Without mipmaps, alias parameters use plain nearest filtering.
    EXPECT_EQ(minFilter(), GL_NEAREST);
    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    texture->setAliasTexParameters();
    // Once mipmaps exist, the same calls pick the mipmap variants of their filters.
    EXPECT_EQ(minFilter(), GL_NEAREST_MIPMAP_NEAREST);
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_NEAREST);
    // The fields are minification, magnification, S wrap and T wrap, in that order, as the two
    // readbacks show.
    const ccTexParams repeat = {GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT};
    texture->setTexParameters(&repeat);
    EXPECT_EQ(minFilter(), GL_LINEAR);
    GLint wrapT = 0;
    // The texture is still bound from the minFilter lambda, so this reads that texture's T wrap.
    gl().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapT, GL_MIRRORED_REPEAT);
}

TEST_F(TextureTest, DrawInRectShowsTheContent) {
    // A 1 × 1 blue image in a texture drawn over the whole of a 4 × 4 target
    // (identity matrices: the rectangle spans clip space).
    Ref<CCTexture2D> texture = textureOf(imageOf(1, 1, kCGImageAlphaNoneSkipLast, {0, 0, 255, 255}));
    ASSERT_TRUE(texture);
    auto target = newObject<CCTexture2D>([](CCTexture2D* made) {
        return made->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CGSize{4, 4});
    });
    GLuint framebuffer = 0;
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The target texture becomes the colour attachment, and the red clear marks any pixel the draw
    // misses.
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->name(), 0);
    gl().Viewport(0, 0, 4, 4);
    gl().ClearColor(1, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    uint64_t drawCalls = drawCallCounter;
    texture->drawInRect(CGRect{{-1, -1}, {2, 2}});
    // A single drawInRect adds exactly one to the draw-call counter.
    EXPECT_EQ(drawCallCounter, drawCalls + 1);
    uint8_t pixel[4] = {};
    // (2, 2) is inside the 4 × 4 target, so blue here shows the rectangle covered it.
    gl().ReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    // The default framebuffer is bound again before the temporary one is deleted.
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().DeleteFramebuffers(1, &framebuffer);
}
