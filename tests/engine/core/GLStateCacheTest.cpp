/*
 * Tests the GL state cache, which remembers the current program, blend pair, texture on each unit,
 * vertex array object and enabled attribute slots, and calls GL only when a request differs from
 * what it remembers. Each test counts real GL calls with GLCallCounter and, where it matters,
 * reads the state back from the headless context, so both the skipping and the resulting GL state
 * are checked. The helpers make raw GL objects outside the engine: a texture name and a program
 * that links.
 */
#include <gtest/gtest.h>

#include "engine/core/ccGLStateCache.h"
#include "platform/foundation/EngineException.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"

namespace {

using GLStateCacheTest = HeadlessGLTest;

// Generates a name only; the texture takes its target when it is first bound.
GLuint makeTexture() {
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    return texture;
}

// A linked program that draws nothing; GL refuses to use one that is not linked.
GLuint makeLinkedProgram() {
    auto shader = [](GLenum type, const char* source) {
        GLuint made = gl().CreateShader(type);
        gl().ShaderSource(made, 1, &source, nullptr);
        gl().CompileShader(made);
        return made;
    };
    GLuint vertex = shader(GL_VERTEX_SHADER, "void main() { gl_Position = vec4(0.0); }");
    GLuint fragment = shader(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(1.0); }");
    GLuint program = gl().CreateProgram();
    gl().AttachShader(program, vertex);
    gl().AttachShader(program, fragment);
    gl().LinkProgram(program);
    // The shaders stay attached until the program is deleted, so deleting them after linking
    // leaves the program usable.
    gl().DeleteShader(vertex);
    gl().DeleteShader(fragment);
    return program;
}

// Leaves the given unit active as a side effect; the value read is the 2D texture bound on that
// unit.
GLint boundTextureOnUnit(GLenum unit) {
    GLint bound = 0;
    gl().ActiveTexture(GL_TEXTURE0 + unit);
    gl().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

TEST_F(GLStateCacheTest, UseProgramReachesGLOnlyOnChangeAndAfterInvalidate) {
    GLuint first = makeLinkedProgram();
    GLuint second = makeLinkedProgram();
    GLuint vertexArray = 0;
    gl().GenVertexArraysOES(1, &vertexArray);
    // A vertex array object is bound first so the test can check below that invalidating leaves
    // its record in place.
    stateCacheBindVAO(vertexArray);

    GLCallCounter<&GLFunctions::UseProgram> useProgram;
    GLCallCounter<&GLFunctions::BindVertexArrayOES> bindVAO;
    stateCacheUseProgram(first);
    stateCacheUseProgram(first);
    EXPECT_EQ(useProgram.take(), 1);
    stateCacheUseProgram(second);
    EXPECT_EQ(useProgram.take(), 1);

    stateCacheInvalidate();
    stateCacheUseProgram(second);
    EXPECT_EQ(useProgram.take(), 1) << "nothing is known after invalidating";
    stateCacheBindVAO(vertexArray);
    EXPECT_EQ(bindVAO.calls(), 0) << "the bound vertex array object survives invalidating";

    stateCacheDeleteProgram(second);
    stateCacheUseProgram(second);
    EXPECT_EQ(useProgram.take(), 1) << "a deleted current program is forgotten";
    // Program 0 is made current before the last delete and the vertex array is unbound, leaving
    // the context clean for later tests.
    stateCacheUseProgram(0);
    stateCacheDeleteProgram(first);
    stateCacheBindVAO(0);
    gl().DeleteVertexArraysOES(1, &vertexArray);
}

TEST_F(GLStateCacheTest, BlendFuncSkipsTheCachedPairAndDisablesBlendingForOneZero) {
    GLCallCounter<&GLFunctions::Enable> enable;
    GLCallCounter<&GLFunctions::Disable> disable;
    GLCallCounter<&GLFunctions::BlendFunc> blendFunc;

    // GL_ONE, GL_ZERO writes the source colour unchanged, so the cache turns blending off instead
    // of setting the function.
    stateCacheBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(disable.take(), 1);
    EXPECT_EQ(blendFunc.take(), 0);
    EXPECT_EQ(gl().IsEnabled(GL_BLEND), GL_FALSE);

    stateCacheBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(enable.calls() + disable.calls() + blendFunc.calls(), 0);

    stateCacheBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(enable.take(), 1);
    EXPECT_EQ(blendFunc.take(), 1);
    EXPECT_EQ(gl().IsEnabled(GL_BLEND), GL_TRUE);
    GLint source = 0, destination = 0;
    gl().GetIntegerv(GL_BLEND_SRC_RGB, &source);
    gl().GetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);

    // The uncached form neither reads nor changes what the cache remembers.
    stateCacheBlendFuncUncached(GL_ONE, GL_ZERO);
    // The uncached call disables blending in GL, but the cache still holds the alpha pair, so
    // asking for that pair again is skipped.
    EXPECT_EQ(disable.take(), 1);
    stateCacheBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(enable.calls() + blendFunc.calls(), 0);
}

TEST_F(GLStateCacheTest, TextureBindingsAreCachedPerUnitAndDeletionForgetsUnitZeroOnly) {
    GLuint onUnit0 = makeTexture();
    GLuint onUnit1 = makeTexture();
    GLCallCounter<&GLFunctions::BindTexture> bindTexture;

    stateCacheBindTexture2D(onUnit0);
    stateCacheBindTexture2D(onUnit0);
    // One binding is kept per unit, so these four requests on two units make two calls.
    stateCacheBindTexture2DOnUnit(1, onUnit1);
    stateCacheBindTexture2DOnUnit(1, onUnit1);
    EXPECT_EQ(bindTexture.take(), 2);
    EXPECT_EQ(boundTextureOnUnit(0), static_cast<GLint>(onUnit0));
    EXPECT_EQ(boundTextureOnUnit(1), static_cast<GLint>(onUnit1));

    stateCacheDeleteTexture(onUnit1);
    stateCacheBindTexture2DOnUnit(1, onUnit1);
    EXPECT_EQ(bindTexture.take(), 0) << "unit 1 still remembers the deleted texture";

    stateCacheDeleteTexture(onUnit0);
    stateCacheBindTexture2D(onUnit0);
    EXPECT_EQ(bindTexture.take(), 1) << "unit 0 forgot the deleted texture";
    // The second delete frees the texture in GL; unit 0 has nothing left to forget.
    stateCacheDeleteTexture(onUnit0);
}

TEST_F(GLStateCacheTest, BindingTexturesBeyondTheSixteenUnitsRaises) {
    // kCCMaxActiveTexture is one past the last unit, so the request raises EngineException instead
    // of reaching GL.
    EXPECT_THROW(stateCacheBindTexture2DOnUnit(kCCMaxActiveTexture, 1), EngineException);
}

TEST_F(GLStateCacheTest, EnableVertexAttribsUnbindsTheVAOFirstAndChangesOnlyDifferingSlots) {
    GLuint vertexArray = 0;
    gl().GenVertexArraysOES(1, &vertexArray);
    stateCacheBindVAO(vertexArray);
    GLCallCounter<&GLFunctions::BindVertexArrayOES> bindVAO;
    GLCallCounter<&GLFunctions::EnableVertexAttribArray> enableAttrib;
    GLCallCounter<&GLFunctions::DisableVertexAttribArray> disableAttrib;

    // Attribute enables belong to the bound vertex array, so unbinding the object first makes the
    // changes apply to the default vertex array.
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    EXPECT_EQ(bindVAO.take(), 1);
    // PosColorTex sets three flags, one per slot, so three slots are enabled.
    EXPECT_EQ(enableAttrib.take(), 3);
    GLint binding = -1;
    gl().GetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &binding);
    EXPECT_EQ(binding, 0);

    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    EXPECT_EQ(bindVAO.calls() + enableAttrib.calls() + disableAttrib.calls(), 0);

    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // Going to position only disables the colour and texture slots, two calls; position is already
    // on and needs none.
    EXPECT_EQ(disableAttrib.take(), 2);
    GLint enabled[3] = {};
    for (GLuint slot = 0; slot < 3; ++slot) {
        gl().GetVertexAttribiv(slot, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[slot]);
    }
    EXPECT_EQ(enabled[kCCVertexAttrib_Position], GL_TRUE);
    EXPECT_EQ(enabled[kCCVertexAttrib_Color], GL_FALSE);
    EXPECT_EQ(enabled[kCCVertexAttrib_TexCoords], GL_FALSE);

    // Clearing every flag leaves the slots off for later tests.
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_None);
    gl().DeleteVertexArraysOES(1, &vertexArray);
}

}  // namespace
