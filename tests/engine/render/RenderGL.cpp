/*
 * Keeps one headless GL context for the whole test program, made lazily on first use and made
 * current at the start of each test; when no context can be made, every test skips in SetUp. After
 * each test, the textures it loaded are removed from the shared texture cache. At the end of a
 * suite, with that context current, the texture and shader caches are purged and the GL state
 * cache is invalidated. The file helpers place files in the documents folder. readBack attaches a
 * texture to a scratch framebuffer, reads its pixels and then puts the earlier framebuffer binding
 * back.
 */
#include "tests/engine/render/RenderGL.h"

#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/PNGWriter.h"

namespace {

// The function-local static is initialised only on the first call, so the lambda runs once. A
// failed creation is not tried again: every later call answers the same Ref.
Ref<GLContext>& sharedContext() {
    static Ref<GLContext> context = [] {
        // The calling thread is marked as the main thread before the context is made.
        markCurrentThreadAsMainThread();
        return Ref<GLContext>(GLContext::contextWithSharegroup());
    }();
    return context;
}

}  // namespace

void RenderGLTest::TearDownTestSuite() {
    // With no context there is nothing to purge.
    if (!sharedContext()) return;
    GLContext::setCurrentContext(sharedContext());
    // Textures and programs belong to this context: drop them with each suite.
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    // This keeps the next suite from relying on GL state remembered during this one.
    stateCacheInvalidate();
}

void RenderGLTest::SetUp() {
    // A skip in SetUp also skips the test body. The context is then never made current.
    if (!sharedContext()) GTEST_SKIP() << "no headless GL context on this machine";
    GLContext::setCurrentContext(sharedContext());
    // The remembered state is dropped for each test, because the previous test may have left
    // different bindings.
    stateCacheInvalidate();
}

void RenderGLTest::TearDown() {
    // Only textures go after each test. Shader programs stay until the suite ends.
    if (sharedContext()) CCTextureCache::sharedTextureCache()->removeAllTextures();
}

std::string RenderGLTest::pathFor(const std::string& name) { return documentsDirectory() + "/" + name; }

std::string RenderGLTest::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = pathFor(name);
    // A failed write fails the test through EXPECT but still returns the path, so the test goes
    // on.
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
}

std::string RenderGLTest::writePNG(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string path = pathFor(name);
    EXPECT_TRUE(writePNGFile(path, width, height, rgba.data()));
    return path;
}

// Reads the whole pixelsWide by pixelsHigh allocation, not only the content size. An 8 x 8 texture
// gives 8 * 8 * 4 = 256 bytes.
std::vector<uint8_t> RenderGLTest::readBack(const CCTexture2D* texture) {
    GLint previous = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    EXPECT_EQ(gl().CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    auto width = static_cast<GLsizei>(texture->pixelsWide());
    auto height = static_cast<GLsizei>(texture->pixelsHigh());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Rows are packed with no padding, which matches the width * 4 row length the buffer was sized
    // for.
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rebinding the framebuffer that was bound before keeps the caller's draw target in place.
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl().DeleteFramebuffers(1, &framebuffer);
    return pixels;
}
