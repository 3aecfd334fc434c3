/*
 * Implements the GL fixture around one function-local SuiteGL shared by every test of a suite.
 * SetUpTestSuite makes a shared-group context and a 64 x 64 colour and depth-stencil framebuffer;
 * SetUp makes that context current, binds the framebuffer and resets the state cache, or skips
 * when there is no context. TearDown empties the texture cache after each test, and
 * TearDownTestSuite purges the caches, deletes the GL objects and drops the context, in that
 * order. The helpers write test files into the documents folder and read textures back through a
 * framebuffer of their own.
 */
#include "tests/support/HeadlessGL.h"

#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/PNGWriter.h"

namespace {

// Both renderbuffers are this size; tests drawing into the suite framebuffer stay within it.
constexpr int kFramebufferSide = 64;

// The suite's context (in a share group of its own) and its framebuffer.
struct SuiteGL {
    Ref<GLContext> context;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

// Built on first use; reset to empty at the end of each suite so the next suite starts from
// nothing.
SuiteGL& suite() {
    static SuiteGL gl;
    return gl;
}

// Leaves the new framebuffer bound and no renderbuffer bound.
void makeFramebuffer(SuiteGL& s) {
    gl().GenFramebuffers(1, &s.framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    gl().GenRenderbuffers(2, s.renderbuffers);
    gl().BindRenderbuffer(GL_RENDERBUFFER, s.renderbuffers[0]);
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kFramebufferSide, kFramebufferSide);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.renderbuffers[0]);
    gl().BindRenderbuffer(GL_RENDERBUFFER, s.renderbuffers[1]);
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kFramebufferSide, kFramebufferSide);
    // One combined depth-stencil renderbuffer is attached at both the depth and the stencil point.
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.renderbuffers[1]);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.renderbuffers[1]);
    gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
}

}  // namespace

void HeadlessGLTest::SetUpTestSuite() {
    SuiteGL& s = suite();
    // A null context leaves the framebuffer unmade; SetUp then skips every test of the suite.
    s.context = GLContext::contextWithSharegroup();
    if (s.context) makeFramebuffer(s);
}

void HeadlessGLTest::TearDownTestSuite() {
    SuiteGL& s = suite();
    if (!s.context) return;
    // The context must be current for its textures, programs and buffers to be deleted in it.
    GLContext::setCurrentContext(s.context);
    // Textures and programs belong to this context: nothing may outlive it in the caches.
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    // With the cache reset and VAO 0 bound, no binding from this context is left recorded as
    // current.
    stateCacheInvalidate();
    stateCacheBindVAO(0);
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().DeleteFramebuffers(1, &s.framebuffer);
    gl().DeleteRenderbuffers(2, s.renderbuffers);
    GLContext::setCurrentContext(nullptr);
    // Releases the context reference and zeroes the names.
    s = SuiteGL{};
}

void HeadlessGLTest::SetUp() {
    SuiteGL& s = suite();
    // GTEST_SKIP returns from SetUp; the test body does not run, but TearDown still does.
    if (!s.context) GTEST_SKIP() << "no headless GL context on this machine";
    GLContext::setCurrentContext(s.context);
    gl().BindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    // Earlier tests may have left GL state the cache does not know of; invalidating it makes the
    // cache assume nothing.
    stateCacheInvalidate();
}

void HeadlessGLTest::TearDown() {
    // Without a context the test was skipped and there is no texture to remove.
    if (suite().context) CCTextureCache::sharedTextureCache()->removeAllTextures();
}

std::string HeadlessGLTest::pathFor(const std::string& name) { return documentsDirectory() + "/" + name; }

std::string HeadlessGLTest::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = pathFor(name);
    // A failed write is recorded but the path is still answered, so the test goes on and fails
    // where it uses the file.
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
}

std::string HeadlessGLTest::writePNG(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string path = pathFor(name);
    EXPECT_TRUE(writePNGFile(path, width, height, rgba.data()));
    return path;
}

Ref<CCTexture2D> HeadlessGLTest::whiteTexture(int side) {
    // The byte count is computed in size_t so a large side cannot overflow int.
    const std::vector<uint8_t> white(static_cast<std::size_t>(side) * side * 4, 255);
    return newObject<CCTexture2D>([&](CCTexture2D* t) {
        return t->initWithData(white.data(), kCCTexture2DPixelFormat_RGBA8888, side, side, CGSizeMake(side, side));
    });
}

std::vector<uint8_t> HeadlessGLTest::readBack(const CCTexture2D* texture) {
    GLint previous = 0;
    // The caller's framebuffer is bound again once the read is done.
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    // An incomplete framebuffer is reported here; ReadPixels would otherwise give nothing useful.
    EXPECT_EQ(gl().CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    auto width = static_cast<GLsizei>(texture->pixelsWide());
    auto height = static_cast<GLsizei>(texture->pixelsHigh());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Rows are read without padding, matching the width * height * 4 buffer.
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl().DeleteFramebuffers(1, &framebuffer);
    return pixels;
}
