/*
 * Tests the headless EGL context: drawing into a framebuffer object of its own, sharing objects
 * with a second context, and the driver's threads ending with the last context. Each test creates
 * contexts through EGLHeadlessContext::create, optionally passing a context to share with, and
 * calls GL through the gl() table. The tests make GL calls right after create without making a
 * context current first, so they rely on create leaving the new context current.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/gl/EGLContext.h"
#include "platform/linux/gl/GLFunctions.h"

// Clears a framebuffer object of our own and reads the colour back.
TEST(EGLHeadlessContext, DrawsIntoAFramebufferObject) {
    auto context = EGLHeadlessContext::create();
    ASSERT_NE(context, nullptr);
    GLuint renderbuffer = 0, framebuffer = 0;
    gl().GenRenderbuffers(1, &renderbuffer);
    gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // The renderbuffer is 4 by 4 in RGBA4. Full red and full alpha still read back as 255 and zero
    // as 0, because the 4-bit channels are scaled to bytes.
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 4, 4);
    gl().GenFramebuffers(1, &framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(gl().CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    gl().ClearColor(1, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    gl().ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[3], 255);
    gl().DeleteFramebuffers(1, &framebuffer);
    gl().DeleteRenderbuffers(1, &renderbuffer);
}

TEST(EGLHeadlessContext, SharedContextSeesTheFirstContextsTextures) {
    auto first = EGLHeadlessContext::create();
    ASSERT_NE(first, nullptr);
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    auto second = EGLHeadlessContext::create(first.get());
    ASSERT_NE(second, nullptr);
    // The texture was made in first but is queried while second is current, so this passes only if
    // the two contexts share objects.
    EXPECT_TRUE(gl().IsTexture(texture));
    // The texture is deleted with the context that made it current again.
    first->makeCurrent();
    gl().DeleteTextures(1, &texture);
}

namespace {

int threadsOfThisProcess() {
    int count = 0;
    // Each entry under /proc/self/task is one thread of this process.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

}  // namespace

// The driver's worker threads end with the last context, and a later context
// brings the display back: nothing of the driver runs on to the process's exit.
TEST(EGLHeadlessContext, TheDriversThreadsEndWithTheLastContextAndANewContextWorksAgain) {
    // The baseline is taken before this test makes any context.
    const int before = threadsOfThisProcess();
    // A second round shows that a new context works after the driver was let go.
    for (int round = 0; round < 2; ++round) {
        auto first = EGLHeadlessContext::create();
        ASSERT_NE(first, nullptr);
        auto second = EGLHeadlessContext::create(first.get());
        ASSERT_NE(second, nullptr);
        // Finish makes the driver complete the queued work before the contexts go.
        gl().Finish();
        // The sharing context is released first, then the one it shares with.
        second.reset();
        first.reset();
        EXPECT_EQ(threadsOfThisProcess(), before) << "round " << round;
    }
}
