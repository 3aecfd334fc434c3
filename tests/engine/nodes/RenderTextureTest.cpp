/*
 * Tests CCRenderTexture against a headless GL context. It covers sizes and the sprite, which sizes
 * and formats fail to build, depth and stencil attachments, redirecting drawing between begin and
 * end, clearing, automatic drawing of children, and saving or exporting the contents as images.
 * Each test gets a freshly purged director whose 32-point window has scale 1 and a 2D projection.
 * Each also gets its own framebuffer with a colour renderbuffer that plays the screen, so pixels
 * that reach the screen can be read back and told apart from those drawn into the texture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/MatrixStack.h"
#include "engine/nodes/CCRenderTexture.h"
#include "engine/nodes/UIImage.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/PlatformImage.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

using Pixel = std::array<int, 4>;

constexpr int kWindow = 32;
const Pixel kClear{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};

// A headless GL suite with a fresh director whose window is kWindow points
// square at scale 1, drawing into a "screen" framebuffer of that size.
class RenderTextureTest : public HeadlessGLTest {
protected:
    static void SetUpTestSuite() {
        // Engine GL objects are made on the main thread, so the test thread is marked as that
        // thread before any are created.
        markCurrentThreadAsMainThread();
        HeadlessGLTest::SetUpTestSuite();
    }

    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        matrixStacksLazyInit();
        // Purging first gives every test a new director, so a scale factor or projection set by an
        // earlier test does not carry over.
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->setContentScaleFactor(1);
        director->reshapeProjection({kWindow, kWindow});
        director->setProjection(kCCDirectorProjection2D);

        // This framebuffer stays bound as the "screen": boundFramebuffer() reports it, screenPixel
        // reads from it, and begin and end must return to it.
        gl().GenFramebuffers(1, &screen_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, screen_);
        gl().GenRenderbuffers(1, &screenColor_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, screenColor_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWindow, kWindow);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
        // Every pixel starts as transparent black, the kClear value that later checks compare
        // against.
        clearScreen();
    }

    void TearDown() override {
        // director stays null when SetUp returned early for a skipped test, and then there is
        // nothing to undo.
        if (!director) return;
        // The scale is set back to 1 before purging, since some tests set it to 2.
        director->setContentScaleFactor(1);
        CCDirector::purgeSharedDirector();
        // The framebuffer is unbound before its objects are deleted.
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &screen_);
        gl().DeleteRenderbuffers(1, &screenColor_);
    }

    void clearScreen() const {
        gl().Viewport(0, 0, kWindow, kWindow);
        gl().ClearColor(0, 0, 0, 0);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }
    // One frame on the screen: the window's viewport (the director has no view
    // to restore it), then the node's visit.
    static void frame(CCNode* node) {
        gl().Viewport(0, 0, kWindow, kWindow);
        node->visit();
    }
    static Pixel screenPixel(int x, int y) {
        std::array<uint8_t, 4> rgba{};
        // Reads from whatever framebuffer is bound, with GL's origin at the lower-left corner,
        // unlike imagePixel.
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // A pixel of an image, (0, 0) being its top-left corner.
    static Pixel imagePixel(const PlatformImage& image, uint32_t x, uint32_t y) {
        // Each row is width × 4 bytes, so pixel (3, 3) of an 8-wide image starts at byte (3 × 8 +
        // 3) × 4 = 108.
        const uint8_t* p = image.pixels.data() + (size_t{y} * image.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // A red layer over the top half of the window.
    static CCLayerColor* topHalfRed() {
        CCLayerColor* layer = CCLayerColor::layerWithColor({255, 0, 0, 255}, kWindow, kWindow / 2.0f);
        // Sized 32 × 16 and placed at y 16, the layer covers y 16..32 of the window.
        layer->setPosition({0, kWindow / 2.0});
        return layer;
    }
    static GLint attachment(GLenum point) {
        GLint name = 0;
        // Queries the bound framebuffer. The name is 0 when nothing is attached at that point.
        gl().GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }
    static GLint boundFramebuffer() {
        GLint bound = 0;
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    // Set only after SetUp passes the skip check.
    CCDirector* director = nullptr;

private:
    GLuint screen_ = 0;
    GLuint screenColor_ = 0;
};

TEST_F(RenderTextureTest, SizesFollowTheContentScaleAndTheNodeKeepsItsSize) {
    director->setContentScaleFactor(2);
    // At scale 2 the 100 × 50 points become 200 × 100 pixels. The node's content size stays in
    // points and ignores setContentSize.
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(100, 50);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texture()->pixelsWide(), 200u);
    EXPECT_EQ(texture->texture()->pixelsHigh(), 100u);
    EXPECT_EQ(texture->contentSize(), (CGSize{100, 50}));
    texture->setContentSize({7, 9});
    EXPECT_EQ(texture->contentSize(), (CGSize{100, 50}));
    EXPECT_EQ(texture->texture()->pixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
}

TEST_F(RenderTextureTest, TheSpriteShowsTheTextureFlippedAndPremultiplied) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(8, 4);
    ASSERT_NE(texture, nullptr);
    CCSprite* sprite = texture->sprite();
    EXPECT_EQ(sprite->texture(), texture->texture());
    EXPECT_EQ(sprite->parent(), texture);
    // A scaleY of −1 shows the texture flipped vertically, and the blend expects premultiplied
    // colours.
    EXPECT_EQ(sprite->scaleY(), -1);
    EXPECT_EQ(sprite->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(sprite->doesOpacityModifyRGB());
    // By default children are not drawn automatically and nothing is cleared.
    EXPECT_FALSE(texture->autoDraw());
    EXPECT_EQ(texture->clearFlags(), 0u);
}

TEST_F(RenderTextureTest, SizesAndFormatsWithoutAWorkingFramebufferGiveNoObject) {
    struct Case {
        int32_t width, height;
        TexturePixelFormat format;
    };
    const GLint screen = boundFramebuffer();
    // Zero width, negative height, a width of 1 << 20 and the A8 format each fail, and each
    // failure is logged under the class name.
    for (const Case& c : {Case{0, 10, kCCTexture2DPixelFormat_RGBA8888}, Case{10, -4, kCCTexture2DPixelFormat_RGBA8888},
                          Case{1 << 20, 4, kCCTexture2DPixelFormat_RGBA8888}, Case{4, 4, kCCTexture2DPixelFormat_A8}}) {
        LogCapture log;
        EXPECT_EQ(CCRenderTexture::renderTextureWithWidth(c.width, c.height, c.format), nullptr)
            << c.width << " x " << c.height << " format " << c.format;
        EXPECT_TRUE(log.contains("CCRenderTexture")) << c.width << " x " << c.height;
        EXPECT_EQ(boundFramebuffer(), screen) << "a failed construction leaves the binding as it was";
    }
}

TEST_F(RenderTextureTest, OnlyTheCombinedDepthStencilFormatGetsAStencilAttachment) {
    struct Case {
        uint32_t format;
        bool stencil;
    };
    // The first format is the combined depth-stencil one, whose renderbuffer is attached at both
    // points. GL_DEPTH_COMPONENT16 is attached for depth only.
    for (const Case& c : {Case{0x88F0, true}, Case{GL_DEPTH_COMPONENT16, false}}) {
        CCRenderTexture* texture =
            CCRenderTexture::renderTextureWithWidth(10, 6, kCCTexture2DPixelFormat_RGBA8888, c.format);
        ASSERT_NE(texture, nullptr) << c.format;
        texture->begin();
        const GLint depth = attachment(GL_DEPTH_ATTACHMENT);
        EXPECT_NE(depth, 0);
        // The stencil point holds the same renderbuffer as depth when the format is combined, and
        // nothing otherwise.
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT), c.stencil ? depth : 0) << c.format;
        GLint width = 0, height = 0;
        gl().BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(depth));
        gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
        // The depth renderbuffer matches the texture's size in pixels, not in points.
        EXPECT_EQ(width, static_cast<GLint>(texture->texture()->pixelsWide()));
        EXPECT_EQ(height, static_cast<GLint>(texture->texture()->pixelsHigh()));
        texture->end();
    }
    CCRenderTexture* plain = CCRenderTexture::renderTextureWithWidth(10, 6);
    plain->begin();
    // Without a depth format, no depth renderbuffer is attached.
    EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT), 0);
    plain->end();
}

TEST_F(RenderTextureTest, BeginRedirectsDrawingWithWindowCoordinatesIntoTheTexture) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(16, 8);
    ASSERT_NE(texture, nullptr);
    kmMat4 projectionBefore, modelViewBefore;
    matrixStackGet(KM_GL_PROJECTION, &projectionBefore);
    matrixStackGet(KM_GL_MODELVIEW, &modelViewBefore);
    // Recorded so the checks after end can show that begin and end restore the binding and both
    // matrices exactly.
    const GLint screen = boundFramebuffer();

    // The texture stands for the window's lower-left corner, point for point:
    // this layer covers its upper half and reaches past its right edge.
    texture->begin();
    EXPECT_NE(boundFramebuffer(), screen);
    // The layer spans y 4..8 of the 8-pixel-high texture and is 32 wide, so the part beyond x 16
    // is cut off.
    CCLayerColor* layer = CCLayerColor::layerWithColor({255, 0, 0, 255}, kWindow, 4);
    layer->setPosition({0, 4});
    layer->visit();
    texture->end();

    EXPECT_EQ(boundFramebuffer(), screen);
    kmMat4 projectionAfter, modelViewAfter;
    matrixStackGet(KM_GL_PROJECTION, &projectionAfter);
    matrixStackGet(KM_GL_MODELVIEW, &modelViewAfter);
    EXPECT_EQ(0, std::memcmp(&projectionBefore, &projectionAfter, sizeof(kmMat4)));
    EXPECT_EQ(0, std::memcmp(&modelViewBefore, &modelViewAfter, sizeof(kmMat4)));
    EXPECT_EQ(screenPixel(4, 6), kClear) << "nothing reached the screen";

    // The image runs top-down: its upper half holds the top of the window.
    std::unique_ptr<PlatformImage> image = texture->newCGImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16u);
    EXPECT_EQ(image->height, 8u);
    EXPECT_EQ(image->alphaInfo, kCGImageAlphaPremultipliedLast);
    // Both edge columns are checked. Rows 0..3 are red and rows 4..7 are clear, because image row
    // 0 is the texture's top.
    for (uint32_t x : {0u, 15u}) {
        EXPECT_EQ(imagePixel(*image, x, 0), kRed);
        EXPECT_EQ(imagePixel(*image, x, 3), kRed);
        EXPECT_EQ(imagePixel(*image, x, 4), kClear);
        EXPECT_EQ(imagePixel(*image, x, 7), kClear);
    }
}

TEST_F(RenderTextureTest, ClearingFillsTheTextureAndPutsGLClearValuesBack) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(4, 4, kCCTexture2DPixelFormat_RGBA8888, 0x88F0);
    ASSERT_NE(texture, nullptr);
    gl().ClearColor(0.25f, 0.5f, 0.75f, 1);
    gl().ClearStencil(3);
    // The texture is cleared to opaque blue, and GL's clear colour is put back to the 0.25, 0.5,
    // 0.75 set above.
    texture->clear(0, 0, 1, 1);
    EXPECT_EQ(imagePixel(*texture->newCGImage(), 2, 2), (Pixel{0, 0, 255, 255}));

    GLfloat colour[4];
    gl().GetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[2], 0.75f);
    EXPECT_EQ(screenPixel(1, 1), kClear) << "the screen was not cleared";

    // clearStencil clears whatever is bound, here the screen, and binds nothing.
    GLCallCounter<&GLFunctions::Clear> clears;
    GLCallCounter<&GLFunctions::BindFramebuffer> binds;
    texture->clearStencil(9);
    EXPECT_EQ(clears.calls(), 1);
    EXPECT_EQ(binds.calls(), 0);
    GLint stencil = 0;
    gl().GetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
    // The stencil clear value is restored to 3 after clearing with 9.
    EXPECT_EQ(stencil, 3);
}

TEST_F(RenderTextureTest, ChildrenAreDrawnOnlyIntoTheTextureAndOnlyWithAutoDraw) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(kWindow, kWindow);
    ASSERT_NE(texture, nullptr);
    // At the window's centre, the sprite of this 32-point texture covers the whole window, so
    // screen pixels show the texture.
    texture->setPosition({kWindow / 2.0, kWindow / 2.0});
    CCLayerColor* child = topHalfRed();
    texture->addChild(child);

    frame(texture);
    // Two frames without autoDraw still leave the texture empty.
    frame(texture);
    EXPECT_EQ(imagePixel(*texture->newCGImage(), 4, 4), kClear) << "without autoDraw the child is never drawn";

    texture->setAutoDraw(true);
    frame(texture);
    EXPECT_EQ(screenPixel(4, 28), kClear) << "the sprite shows the previous frame's contents";
    frame(texture);
    EXPECT_EQ(screenPixel(4, 28), kRed) << "the sprite shows the texture upright";
    // (4, 4) is in the window's bottom half, where the child never drew.
    EXPECT_EQ(screenPixel(4, 4), kClear);

    // Without clear flags the drawings accumulate; with them, only the last stays.
    child->setPosition({0, 0});
    // The child now draws the bottom half while the top half from earlier frames stays, so both
    // halves are red. Image rows run top-down, so image row 4 is window y 27 and row 28 is window
    // y 3.
    frame(texture);
    std::unique_ptr<PlatformImage> both = texture->newCGImage();
    EXPECT_EQ(imagePixel(*both, 4, 4), kRed);
    EXPECT_EQ(imagePixel(*both, 4, 28), kRed);

    texture->setClearFlags(kCCRenderTextureClearColor);
    texture->setClearColor({0, 0, 1, 1});
    // With colour clearing each frame starts from blue. The top half, which the child no longer
    // covers, turns blue, and only the bottom half stays red.
    frame(texture);
    std::unique_ptr<PlatformImage> last = texture->newCGImage();
    EXPECT_EQ(imagePixel(*last, 4, 4), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(imagePixel(*last, 4, 28), kRed);
}

TEST_F(RenderTextureTest, TheTextureOutlivesAReplacedSprite) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(4, 4);
    ASSERT_NE(texture, nullptr);
    // The sprite is detached and replaced, yet clearing and reading still work, so the texture
    // does not depend on the sprite that showed it.
    texture->removeChild(texture->sprite());
    texture->setSprite(CCSprite::node());
    texture->clear(1, 0, 0, 1);
    EXPECT_EQ(imagePixel(*texture->newCGImage(), 0, 0), kRed);
}

TEST_F(RenderTextureTest, SnapshotsAreSavedInTheDocumentsFolderUnderTheGivenName) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(8, 8);
    ASSERT_NE(texture, nullptr);
    // Half-transparent red, premultiplied.
    texture->clear(0.5f, 0, 0, 0.5f);
    const std::string documents = documentsDirectory();

    ASSERT_TRUE(texture->saveToFile("shot.png", CCRenderTextureFilePNG));
    std::optional<PlatformImage> png = decodeImageFile(documents + "/shot.png", 64);
    ASSERT_TRUE(png);
    Pixel p = imagePixel(*png, 3, 3);
    EXPECT_NEAR(p[0], 128, 1) << "PNG stores straight alpha, read back premultiplied again";
    EXPECT_EQ(p[3], 128);

    ASSERT_TRUE(texture->saveToFile("shot"));
    std::optional<std::vector<uint8_t>> bytes = readFileContents(documents + "/shot");
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 2u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ((*bytes)[0], 0xFF) << "JPEG is the default, and no extension is added";
    EXPECT_EQ((*bytes)[1], 0xD8);
    std::optional<PlatformImage> jpeg = decodeImage(bytes->data(), bytes->size(), 64);
    ASSERT_TRUE(jpeg);
    p = imagePixel(*jpeg, 3, 3);
    EXPECT_NEAR(p[0], 128, 4) << "JPEG keeps the premultiplied colour";
    // JPEG has no alpha, so the decoded pixel is opaque.
    EXPECT_EQ(p[3], 255);

    // Format 2 is refused and no file is written.
    EXPECT_FALSE(texture->saveToFile("other.bin", static_cast<CCRenderTextureFileFormat>(2)));
    EXPECT_FALSE(std::filesystem::exists(documents + "/other.bin"));
}

TEST_F(RenderTextureTest, NamesThatLeaveTheDocumentsFolderAreRefused) {
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(4, 4);
    ASSERT_NE(texture, nullptr);
    const std::filesystem::path documents = documentsDirectory();
    // sub exists, so "sub/inner.png" is refused because of its name and not because of a missing
    // folder.
    std::filesystem::create_directory(documents / "sub");
    const std::string outside = (documents.parent_path() / "escaped.png").string();
    // Parent steps, an absolute path beside the documents folder, a subfolder, and the empty, "."
    // and ".." names are all refused, and each refusal is logged.
    for (const std::string& name : {std::string("../escaped.png"), outside, std::string("sub/inner.png"),
                                    std::string(""), std::string("."), std::string("..")}) {
        LogCapture log;
        EXPECT_FALSE(texture->saveToFile(name, CCRenderTextureFilePNG)) << name;
        EXPECT_TRUE(log.contains("not a plain file name")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(documents / "sub" / "inner.png"));
}

TEST_F(RenderTextureTest, ThePlatformImageCarriesTheScaleAndIsUpright) {
    director->setContentScaleFactor(2);
    // At scale 2 the window is reshaped to 16 points so it stays 32 pixels.
    director->reshapeProjection({kWindow / 2.0, kWindow / 2.0});
    // 8 × 4 points become 16 × 8 pixels.
    CCRenderTexture* texture = CCRenderTexture::renderTextureWithWidth(8, 4);
    ASSERT_NE(texture, nullptr);
    texture->begin();
    CCLayerColor* layer = CCLayerColor::layerWithColor({255, 0, 0, 255}, 8, 2);
    // The layer fills the texture's upper half, y 2..4 in points.
    layer->setPosition({0, 2});
    layer->visit();
    texture->end();

    UIImage* image = texture->getUIImage();
    ASSERT_NE(image, nullptr);
    // The image carries scale 2 and an upright orientation, so its 16 × 8 pixels stand for the 8 ×
    // 4 points.
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);
    EXPECT_EQ(image->CGImage().width, 16u);
    EXPECT_EQ(image->CGImage().height, 8u);
    // Row 0, the top, is red and row 7, the bottom, is clear, so the pixels are stored upright.
    EXPECT_EQ(imagePixel(image->CGImage(), 0, 0), kRed);
    EXPECT_EQ(imagePixel(image->CGImage(), 0, 7), kClear);
}

}  // namespace
