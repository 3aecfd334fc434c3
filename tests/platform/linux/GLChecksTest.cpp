// The checked GL build: an error after any entry of the table ends the
// process naming the entry, except where the caller expects errors.

#include <gtest/gtest.h>

#include "platform/linux/gl/EGLContext.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr GLenum kNoSuchTarget = 0x1234;

}  // namespace

TEST(GLChecksDeathTest, AnErrorEndsTheProcessNamingTheEntry) {
    if (!glCallsChecked()) GTEST_SKIP() << "GL calls are checked only with KESTROVA_GL_CHECKS";
    // The context's driver threads make a forked child unsafe: run the test again instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto context = EGLHeadlessContext::create();
            if (context) gl().BindTexture(kNoSuchTarget, 0);
        },
        "OpenGL error 0x0500 \\(GL_INVALID_ENUM\\) after glBindTexture");
}

TEST(GLChecks, ExpectedErrorsAreLeftForTheCaller) {
    auto context = EGLHeadlessContext::create();
    ASSERT_NE(context, nullptr);
    {
        GLErrorsExpected expected;
        gl().BindTexture(kNoSuchTarget, 0);
        EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    }
    // Good calls pass through the checked entries as they are.
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(gl().IsTexture(texture), GL_TRUE);
    gl().DeleteTextures(1, &texture);
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}
