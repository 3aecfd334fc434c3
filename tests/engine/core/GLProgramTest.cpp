/*
 * Tests the engine's shader program wrapper against a headless GL context. They cover the built-in
 * programs from the shared shader cache, compilation and the derivatives-directive rule tied to
 * the device's system version, linking and its failure logs, and the per-location cache that
 * decides whether a uniform setter reaches GL. Helpers build a linked program with the position
 * attribute bound, read uniform values back from GL, write shader text into the documents folder
 * and draw into a small offscreen framebuffer. Tests that change the matrix stacks, the device
 * profile or the random source put them back before returning, since later tests share them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCGLProgram.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccRandom.h"
#include "engine/core/ccShaders.h"
#include "engine/core/kmMat4.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

using GLProgramTest = HeadlessGLTest;

// Needs nothing from the vertex stage, so it pairs with any vertex text in these tests.
constexpr const char* kPlainFragment = "void main() { gl_FragColor = vec4(1.0); }";

// A linked program with the position attribute in its slot and the built-in
// uniforms looked up, as the engine builds its own.
CCGLProgram* linkedProgram(const char* vertexText, const char* fragmentText = kPlainFragment) {
    CCGLProgram* program = CCGLProgram::programWithVertexShaderByteArray(vertexText, fragmentText);
    // The binding must come before link(), because GL applies attribute bindings only at link
    // time; without it the linker would pick the position slot itself.
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    EXPECT_TRUE(program->link());
    // Must follow link(), since uniform locations exist only once the program is linked; the
    // setters and setUniformsForBuiltins rely on what this looks up.
    program->updateUniforms();
    return program;
}

// Reads the current value of a float uniform or array back from GL; count must match the uniform's
// size (1 for a float, 4 for a vec4, 16 for a mat4), since GetUniformfv writes that many floats
// into the buffer.
std::vector<float> uniformValues(const CCGLProgram* program, const char* name, size_t count) {
    std::vector<float> values(count);
    gl().GetUniformfv(program->program(), program->uniformLocationForName(name), values.data());
    return values;
}

// Puts the text in the documents directory so the file-based constructors can load it by path; a
// failed write is reported by the expectation, but the path is returned either way.
std::string writeDocument(const std::string& name, const std::string& text) {
    std::string path = documentsDirectory() + "/" + name;
    EXPECT_TRUE(writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())));
    return path;
}

// A 4 x 4 RGBA framebuffer object, current while it lives.
class SmallFramebuffer {
public:
    // Leaves the new framebuffer bound so the test's draws land in it; the viewport matches the 4
    // x 4 storage, and the clear makes every pixel a draw does not touch opaque black.
    SmallFramebuffer() {
        gl().GenRenderbuffers(1, &renderbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 4, 4);
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        gl().Viewport(0, 0, 4, 4);
        gl().ClearColor(0, 0, 0, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }
    // Binding 0 before deleting returns drawing to the default framebuffer for whatever runs next.
    ~SmallFramebuffer() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteRenderbuffers(1, &renderbuffer_);
    }
    // Reads a single pixel; y counts up from the bottom row, as GL window coordinates do.
    std::array<uint8_t, 4> pixel(int x, int y) const {
        std::array<uint8_t, 4> rgba{};
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    GLuint renderbuffer_ = 0, framebuffer_ = 0;
};

// One built-in program from the shared cache: its key, each attribute name with the slot it must
// sit in, and whether it has a sampler uniform to check.
struct BuiltinCase {
    const char* key;
    std::vector<std::pair<const char*, GLint>> attributes;
    bool samplesTexture;
};

TEST_F(GLProgramTest, EveryBuiltinProgramLinksWithItsAttributesInTheSharedSlots) {
    // Slots 0, 1 and 2 hold position, colour and texture coordinates in every program; the
    // line-length program spells its texture attribute in lower case and is not checked for a
    // sampler.
    const BuiltinCase cases[] = {
        {kCCShader_PositionTextureColor, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTextureColorAlphaTest, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionColor, {{"a_position", 0}, {"a_color", 1}}, false},
        {kCCShader_PositionTexture, {{"a_position", 0}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTexture_uColor, {{"a_position", 0}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTextureA8Color, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_Position_uColor, {{"a_position", 0}}, false},
        {kCCShader_PositionLengthTextureColor, {{"a_position", 0}, {"a_texcoord", 2}, {"a_color", 1}}, false},
    };
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const BuiltinCase& builtin : cases) {
        SCOPED_TRACE(builtin.key);
        CCGLProgram* program = cache->programForKey(builtin.key);
        ASSERT_NE(program, nullptr);
        GLint linked = GL_FALSE;
        // Link status is read from GL itself, so the check does not depend on what the cache did
        // while building the program.
        gl().GetProgramiv(program->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        for (const auto& [name, slot] : builtin.attributes) {
            EXPECT_EQ(gl().GetAttribLocation(program->program(), name), slot) << name;
        }
        if (builtin.samplesTexture) {
            GLint unit = -1;
            // The sampler uniform must hold texture unit 0.
            gl().GetUniformiv(program->program(), program->uniformLocationForName(kCCUniformSampler_s), &unit);
            EXPECT_EQ(unit, 0);
        }
        EXPECT_NE(program->description().find("VertexShader = 0, FragmentShader = 0"), std::string::npos)
            << "the shader objects are gone after linking";
    }
    // An unknown key gives null rather than a newly built program.
    EXPECT_EQ(cache->programForKey("NoSuchProgram"), nullptr);
}

TEST_F(GLProgramTest, UniformColourProgramDrawsThroughTheModelViewProjectionMatrix) {
    SmallFramebuffer target;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    // The quad spans clip space from -1 to 1 on both axes; with an identity projection,
    // translating by 1 on x moves it to cover 0 to 2.
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackLoadIdentity();
    matrixStackTranslate(1, 0, 0);  // the full-view quad moves right by half the view
    program->use();
    // use() must come first so the uniforms go to this program, and the translate must precede
    // this call because it sends the stack matrices as they are now.
    program->setUniformsForBuiltins();
    program->setUniformLocationWithF1F2F3F4(program->uniformLocationForName("u_color"), 1, 0, 0, 1);
    // Enabling through the state cache keeps its record of enabled slots in step with GL; this
    // program needs only the position slot.
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, quad);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Returns the model-view stack to identity so later tests start from there.
    matrixStackLoadIdentity();

    // Column 0 has its centre at clip x -0.75, left of the shifted quad, so it stays black; column
    // 3 at 0.75 is covered and turns red. Row 1 is arbitrary, since the quad covers every row.
    EXPECT_EQ(target.pixel(0, 1), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(target.pixel(3, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(GLProgramTest, DerivativesDirectiveIsMovedFirstFromSystemVersionNine) {
    struct VersionCase {
        const char* version;
        bool hoists;
    };
    // The hoist applies when the major version is 9 or more, with a minor part; a bare "9" counts
    // as below nine here.
    const VersionCase cases[] = {{"9.0", true}, {"10.3", true}, {"9.0.1", true}, {"8.4", false}, {"9", false}};
    // The device profile is shared, so it is saved here and restored after the loop.
    const DeviceProfile saved = deviceProfile();
    // Only compileShader is used from this program, so it is given no shader texts.
    CCGLProgram* program = CCGLProgram::programWithVertexShaderByteArray(nullptr, nullptr);
    for (const VersionCase& entry : cases) {
        SCOPED_TRACE(entry.version);
        DeviceProfile profile = saved;
        profile.systemVersion = entry.version;
        setDeviceProfile(profile);
        EXPECT_EQ(CCGLProgram::isIOS9(), entry.hoists);
        // Below nine the source is left as written, so there is nothing to inspect.
        if (!entry.hoists) continue;
        GLuint shader = 0;
        EXPECT_TRUE(program->compileShader(&shader, GL_FRAGMENT_SHADER, ccPositionColorLengthTexture_frag));
        // rfind with position 0 can match only at the start, so this checks that the extension
        // directive comes first, ahead of the precision line and the header uniform; 160 bytes
        // hold that much of the source.
        char source[160] = {};
        gl().GetShaderSource(shader, sizeof source, nullptr, source);
        EXPECT_EQ(std::string(source).rfind("#extension GL_OES_standard_derivatives : enable\n"
                                            "precision mediump float;\nuniform mat4 CC_PMatrix;\n",
                                            0),
                  0u)
            << source;
        gl().DeleteShader(shader);
    }
    setDeviceProfile(saved);
}

TEST_F(GLProgramTest, DerivativesDirectiveLeftInPlaceBeforeVersionNineDoesNotCompile) {
    const DeviceProfile saved = deviceProfile();
    DeviceProfile profile = saved;
    profile.systemVersion = "8.4";
    // On a system below nine the directive stays where the shader text puts it, and the compiler
    // rejects the shader.
    setDeviceProfile(profile);
    CCGLProgram* program = CCGLProgram::programWithVertexShaderByteArray(nullptr, nullptr);
    GLuint shader = 0;
    LogCapture log;
    EXPECT_FALSE(program->compileShader(&shader, GL_FRAGMENT_SHADER, ccPositionColorLengthTexture_frag));
    // The failure goes to the log with the stage named.
    EXPECT_TRUE(log.contains("zandrel: the fragment shader does not compile: "));
    EXPECT_FALSE(program->compileShader(&shader, GL_FRAGMENT_SHADER, nullptr)) << "no text, nothing compiled";
    gl().DeleteShader(shader);
    setDeviceProfile(saved);
}

TEST_F(GLProgramTest, UniformSettersSendOnlyChangedValues) {
    CCGLProgram* program = linkedProgram(
        "attribute vec4 a_position; uniform vec2 u_pair[2];"
        "void main() { gl_Position = a_position + vec4(u_pair[0], u_pair[1]); }",
        "uniform float u_level; void main() { gl_FragColor = vec4(u_level); }");
    // use() comes first because the setters send to the current program.
    program->use();
    const GLint level = program->uniformLocationForName("u_level");
    const GLint pair = program->uniformLocationForName("u_pair");
    ASSERT_GE(level, 0);
    ASSERT_GE(pair, 0);

    // The counter counts calls to one GL entry; take() returns the count and resets it, while
    // calls() only reads it.
    GLCallCounter<&GLFunctions::Uniform1f> uniform1f;
    program->setUniformLocationWithF1(level, 0.5f);
    // The repeat finds the same bytes cached for this location and is not sent, so two calls reach
    // GL once.
    program->setUniformLocationWithF1(level, 0.5f);
    EXPECT_EQ(uniform1f.take(), 1);
    program->setUniformLocationWithF1(level, 0.25f);
    EXPECT_EQ(uniform1f.take(), 1);
    EXPECT_EQ(uniformValues(program, "u_level", 1), std::vector<float>{0.25f});

    GLCallCounter<&GLFunctions::Uniform1i> uniform1i;
    program->setUniformLocationWithI1(-1, 3);
    EXPECT_EQ(uniform1i.calls(), 0) << "a location the program does not use is never sent";

    // A longer array than the first one sent counts as a change and is kept whole.
    GLCallCounter<&GLFunctions::Uniform2fv> uniform2fv;
    const float first[] = {1, 2};
    const float both[] = {1, 2, 3, 4};
    // The cache first holds one vec2 (8 bytes); two vec2s (16 bytes) differ in size, so they are
    // sent and all 16 bytes kept. The repeat then matches, giving 2 calls in all.
    program->setUniformLocationWith2fv(pair, first, 1);
    program->setUniformLocationWith2fv(pair, both, 2);
    program->setUniformLocationWith2fv(pair, both, 2);
    EXPECT_EQ(uniform2fv.take(), 2);
    program->setUniformLocationWith2fv(pair, first, 1);
    EXPECT_EQ(uniform2fv.take(), 1) << "a shorter value is a change too";
}

TEST_F(GLProgramTest, UpdateUniformLocationAnswersWhetherTheBytesMustBeSent) {
    // No shaders are needed: the cache works on plain locations and bytes, even ones no linked
    // program has.
    CCGLProgram* program = CCGLProgram::programWithVertexShaderByteArray(nullptr, nullptr);
    const int32_t one = 1, two = 2;
    const int64_t wide = 1;
    // Location -1 is never stored or sent; otherwise true means the bytes differed from the stored
    // ones and now replace them.
    EXPECT_FALSE(program->updateUniformLocation(-1, &one, sizeof one));
    EXPECT_TRUE(program->updateUniformLocation(5, &one, sizeof one));
    EXPECT_FALSE(program->updateUniformLocation(5, &one, sizeof one));
    EXPECT_TRUE(program->updateUniformLocation(5, &two, sizeof two));
    // Same value 1, but 8 bytes instead of 4: a different size counts as a change.
    EXPECT_TRUE(program->updateUniformLocation(5, &wide, sizeof wide));
    EXPECT_FALSE(program->updateUniformLocation(5, &wide, sizeof wide));
    EXPECT_TRUE(program->updateUniformLocation(6, &two, sizeof two)) << "each location keeps its own value";
}

TEST_F(GLProgramTest, BuiltinMatricesAreSentWhenTheStacksChange) {
    CCGLProgram* mvp =
        linkedProgram("attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }");
    GLCallCounter<&GLFunctions::UniformMatrix4fv> uniformMatrix;
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackLoadIdentity();
    mvp->use();
    mvp->setUniformsForBuiltins();
    // The second call finds the matrix unchanged and sends nothing.
    mvp->setUniformsForBuiltins();
    EXPECT_EQ(uniformMatrix.take(), 1);

    // Both stacks change: the model-view is translated by (2, 3) and the projection scaled by 0.5
    // on x, mat[0] being the x scale entry.
    matrixStackTranslate(2, 3, 0);
    matrixStackSelectMode(KM_GL_PROJECTION);
    kmMat4 halfWidth;
    mat4Identity(&halfWidth);
    halfWidth.mat[0] = 0.5f;
    matrixStackMultiply(&halfWidth);
    // Sends only the combined matrix, so exactly one matrix call is made.
    mvp->setUniformForModelViewProjectionMatrix();
    EXPECT_EQ(uniformMatrix.take(), 1);
    kmMat4 projection, modelView, expected;
    matrixStackGet(KM_GL_PROJECTION, &projection);
    matrixStackGet(KM_GL_MODELVIEW, &modelView);
    // The expected matrix is projection times model-view, and the uniform must equal it float for
    // float.
    mat4Multiply(&expected, &projection, &modelView);
    EXPECT_EQ(uniformValues(mvp, kCCUniformMVPMatrix_s, 16), std::vector<float>(expected.mat, expected.mat + 16));
    // Both stacks go back to identity for the programs below and for later tests.
    matrixStackLoadIdentity();
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackLoadIdentity();

    CCGLProgram* modelViewOnly =
        linkedProgram("attribute vec4 a_position; void main() { gl_Position = CC_MVMatrix * a_position; }");
    modelViewOnly->use();
    modelViewOnly->setUniformsForBuiltins();
    EXPECT_EQ(uniformMatrix.take(), 0) << "the model-view matrix is sent only with the projection";
    CCGLProgram* separate = linkedProgram(
        "attribute vec4 a_position; void main() { gl_Position = CC_PMatrix * CC_MVMatrix * a_position; }");
    separate->use();
    separate->setUniformsForBuiltins();
    // Both CC_PMatrix and CC_MVMatrix are used here, giving one call for each.
    EXPECT_EQ(uniformMatrix.take(), 2);
}

TEST_F(GLProgramTest, TimeUniformsAreSentAsAGroupAndSkippedWhereUnused) {
    CCGLProgram* program =
        linkedProgram("attribute vec4 a_position; void main() { gl_Position = a_position + CC_SinTime; }");
    GLCallCounter<&GLFunctions::Uniform4f> uniform4f;
    program->use();
    // Only CC_SinTime is read by this shader, so a single Uniform4f call is expected.
    program->setUniformsForBuiltins();
    EXPECT_EQ(uniform4f.take(), 1) << "\"CC_Time\" and \"CC_CosTime\" have no location here";
}

TEST_F(GLProgramTest, RandomUniformTakesFourDrawsOfTheEngineStream) {
    CCGLProgram* program =
        linkedProgram("attribute vec4 a_position; void main() { gl_Position = a_position + CC_Random01; }");
    // The engine's random stream gets a counting source; four draws fill the four components of
    // CC_Random01.
    int draws = 0;
    engineRandomStream().setSource([&draws] {
        ++draws;
        return 0x40000000u;  // 2^30: 0.5 after scaling by 2^-31
    });
    program->use();
    program->setUniformsForBuiltins();
    // The source is cleared right after the draws so the lambda, which captures a local, does not
    // outlive the test.
    engineRandomStream().setSource({});
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(uniformValues(program, kCCUniformRandom01_s, 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(GLProgramTest, ProgramsFromFilesReportShadersThatDoNotCompile) {
    std::string vertex = writeDocument(
        "plain.vsh", "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }");
    std::string fragment = writeDocument("plain.fsh", kPlainFragment);
    std::string broken = writeDocument("broken.fsh", "void main() { gl_FragColor = undeclaredColour; }");

    // Both files are read from the documents directory by the paths written above.
    CCGLProgram* good = CCGLProgram::programWithVertexShaderFilename(vertex, fragment);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->link());

    LogCapture log;
    // A fragment shader that fails to compile makes the constructor return null, with the reason
    // logged.
    EXPECT_EQ(CCGLProgram::programWithVertexShaderFilename(vertex, broken), nullptr);
    EXPECT_TRUE(log.contains("zandrel: the fragment shader does not compile: "));
    EXPECT_TRUE(log.contains("undeclaredColour")) << "the compiler's own log is reported";

    // With neither file found there is no program.
    EXPECT_EQ(CCGLProgram::programWithVertexShaderFilename("missing.vsh", "missing.fsh"), nullptr);
    EXPECT_NE(CCGLProgram::programWithVertexShaderFilename("missing.vsh", fragment), nullptr)
        << "one file found is enough; the other stage is left out";
}

TEST_F(GLProgramTest, LinkFailureIsReportedWithTheProgramLog) {
    struct LinkCase {
        const char* what;
        const char* vertexText;
        const char* fragmentText;
    };
    // Each shader in a pair compiles on its own; they fail only when linked together.
    const LinkCase cases[] = {
        {"varying types differ",
         "attribute vec4 a_position; varying vec4 v_value;"
         "void main() { v_value = a_position; gl_Position = a_position; }",
         "varying vec3 v_value; void main() { gl_FragColor = vec4(v_value, 1.0); }"},
        {"a header uniform in both stages, whose default precisions differ",
         "attribute vec4 a_position; void main() { gl_Position = a_position + CC_Time; }",
         "void main() { gl_FragColor = CC_Time; }"},
    };
    for (const LinkCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Building from text compiles but does not link, so the failure shows up in link().
        CCGLProgram* program = CCGLProgram::programWithVertexShaderByteArray(entry.vertexText, entry.fragmentText);
        LogCapture log;
        EXPECT_FALSE(program->link());
        EXPECT_TRUE(log.contains("does not link: "));
        // programLog keeps the linker's message after the failure.
        EXPECT_FALSE(program->programLog().empty());
    }
}

TEST_F(GLProgramTest, ReleasingAProgramDeletesItAndTheStateCacheForgetsIt) {
    // Built directly rather than fetched from the shared cache, so dropping this Ref releases it.
    Ref<CCGLProgram> program = newObject<CCGLProgram>(
        [](CCGLProgram* p) { return p->initWithVertexShaderByteArray(ccPositionColor_vert, ccPositionColor_frag); });
    ASSERT_TRUE(program->link());
    program->use();
    const GLuint name = program->program();
    // Releases the program while it is still the current one.
    program = nullptr;
    GLint deleted = GL_FALSE;  // GL keeps the current program until another is used
    gl().GetProgramiv(name, GL_DELETE_STATUS, &deleted);
    EXPECT_EQ(deleted, GL_TRUE);
    GLCallCounter<&GLFunctions::UseProgram> useProgram;
    // The state cache dropped its record of the current program when it was deleted, so using the
    // same name again reaches GL.
    stateCacheUseProgram(name);
    EXPECT_EQ(useProgram.calls(), 1);
}

TEST_F(GLProgramTest, PurgedCacheBuildsNewProgramsWhileNodesKeepTheirs) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* before = cache->programForKey(kCCShader_PositionColor);
    CCNode* node = CCNode::node();
    // The node takes its own reference, which keeps the program alive across the purge below.
    node->setShaderProgram(before);
    const GLuint name = before->program();

    CCShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(gl().IsProgram(name), GL_TRUE) << "the node still holds its program";
    CCShaderCache* rebuilt = CCShaderCache::sharedShaderCache();
    // The rebuilt cache makes fresh programs, so the same key now gives a different object.
    EXPECT_NE(rebuilt->programForKey(kCCShader_PositionColor), before);

    // addProgram puts an existing program under a key, in place of the one the rebuilt cache made.
    rebuilt->addProgram(before, kCCShader_PositionColor);
    EXPECT_EQ(rebuilt->programForKey(kCCShader_PositionColor), before);
    node->setShaderProgram(nullptr);
    // Once the node lets go, the cache's reference alone keeps the GL program alive.
    EXPECT_EQ(gl().IsProgram(name), GL_TRUE) << "the cache holds it now";
}

}  // namespace
