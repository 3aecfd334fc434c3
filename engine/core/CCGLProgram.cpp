/*
 * Builds a GL program from vertex and fragment shader texts, given in memory or read from files,
 * and uploads uniform values through a byte cache kept per location. Each text is compiled with a
 * precision line and the built-in uniform declarations put before it, and on newer systems a
 * derivatives extension directive is moved to the very front. After the caller binds attributes
 * and calls link(), updateUniforms() looks up the built-in locations and sets flags that
 * setUniformsForBuiltins() reads on each draw to choose which matrices, time values and random
 * values to upload. Every setter goes through updateUniformLocation, which skips the GL call when
 * the bytes equal the last ones sent to that location.
 */
#include "engine/core/CCGLProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccRandom.h"
#include "engine/core/kmMat4.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Ordered to match CCBuiltinUniform, so uniforms_[i] in updateUniforms gets the location of the
// name at the same index; reordering the enum means reordering this table too.
constexpr const char* kBuiltinUniformNames[kCCUniform_MAX] = {
    kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
    kCCUniformSinTime_s, kCCUniformCosTime_s,  kCCUniformRandom01_s,  kCCUniformSampler_s,
};

// Matched verbatim and without a line end by compileShader and withoutDerivativesDirective; a
// directive spelled with other spacing is not found and stays where it is.
constexpr const char* kDerivativesDirective = "#extension GL_OES_standard_derivatives : enable";

// The declarations compileShader puts before every text, so shader texts use the CC_ names without
// declaring them; CC_Texture0 is not among them, so a text that samples it declares it itself.
constexpr const char* kShaderHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Whether the version is "9.0" or later, compared part by part by number; an
// equal shorter version comes first, so "9" is earlier than "9.0".
bool versionIsAtLeast9(const std::string& version) {
    char* end = nullptr;
    // strtoul reads the leading digits and leaves end on the first other character: "10.3" gives
    // 10 and answers true at once, "8.4" answers false, and "9.1" gives 9 with end on the dot.
    unsigned long major = std::strtoul(version.c_str(), &end, 10);
    if (major != 9) return major > 9;
    return *end == '.';
}

// Every occurrence of the directive replaced by a line end.
std::string withoutDerivativesDirective(const std::string& text) {
    const std::string_view directive = kDerivativesDirective;
    std::string result;
    size_t from = 0;
    // Each pass copies the text between the previous match and this one and then a line end in
    // place of the directive; from moves past the match so it is not found again.
    for (size_t at; (at = text.find(directive, from)) != std::string::npos; from = at + directive.size()) {
        result.append(text, from, at - from);
        result += '\n';
    }
    // Copies whatever follows the last match; with no match at all this is the whole text.
    result.append(text, from);
    return result;
}

using InfoQuery = void(GL_APIENTRY*)(GLuint object, GLenum name, GLint* value);
using InfoLog = void(GL_APIENTRY*)(GLuint object, GLsizei size, GLsizei* length, GLchar* log);

// The object's info log; empty when GL reports none.
std::string logForOpenGLObject(GLuint object, InfoQuery query, InfoLog readLog) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating NUL, so a length below 1 means there is no log.
    if (length < 1) return {};
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    readLog(object, length, &written, log.data());
    // Trims to the characters GL says it wrote, which leave out the NUL; the clamp keeps a bad
    // count from growing the string or going negative.
    log.resize(static_cast<size_t>(std::clamp<GLsizei>(written, 0, length)));
    return log;
}

// No text for an empty path or an unreadable file, so that stage is left out.
std::optional<std::string> readText(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto bytes = readFileContents(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Turns an absent text into the null that buildFromTexts reads as a left-out stage; the pointer is
// valid only while the optional lives.
const char* textOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

CCGLProgram* CCGLProgram::programWithVertexShaderByteArray(const char* vertexText, const char* fragmentText) {
    return createAutoreleased<CCGLProgram>(
        [&](CCGLProgram* p) { return p->initWithVertexShaderByteArray(vertexText, fragmentText); });
}

CCGLProgram* CCGLProgram::programWithVertexShaderFilename(const std::string& vertexFile,
                                                          const std::string& fragmentFile) {
    return createAutoreleased<CCGLProgram>(
        [&](CCGLProgram* p) { return p->initWithVertexShaderFilename(vertexFile, fragmentFile); });
}

// Deletes any shader objects link() has not already deleted, including one left by a failed
// compile, before the program itself goes through the state cache.
CCGLProgram::~CCGLProgram() {
    deleteShaders();
    if (program_ != 0) stateCacheDeleteProgram(program_);
}

bool CCGLProgram::initWithVertexShaderByteArray(const char* vertexText, const char* fragmentText) {
    // Texts in memory are the engine's own: one that does not compile is a
    // broken build, not bad input (its log was logged).
    if (!buildFromTexts(vertexText, fragmentText)) std::abort();
    return true;
}

bool CCGLProgram::initWithVertexShaderFilename(const std::string& vertexFile, const std::string& fragmentFile) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string vertexPath = files->fullPathForFilenameIgnoringResolutions(vertexFile);
    std::string fragmentPath = files->fullPathForFilenameIgnoringResolutions(fragmentFile);
    // Fails only when both lookups come back empty; a single empty path leaves that stage out, as
    // a null text does.
    if (vertexPath.empty() && fragmentPath.empty()) return false;
    std::optional<std::string> vertexText = readText(vertexPath);
    std::optional<std::string> fragmentText = readText(fragmentPath);
    return buildFromTexts(textOrNull(vertexText), textOrNull(fragmentText));
}

bool CCGLProgram::buildFromTexts(const char* vertexText, const char* fragmentText) {
    // Runs first, so a failure here leaves no GL object created.
    if (!Object::init()) return false;
    program_ = gl().CreateProgram();
    // Zeroed before compiling so a left-out stage keeps 0, which the attach steps and
    // deleteShaders skip.
    vertShader_ = fragShader_ = 0;
    // On a failed compile the shader object stays in its member and the program stays created; the
    // destructor deletes both.
    if (vertexText && !compileShader(&vertShader_, GL_VERTEX_SHADER, vertexText)) return false;
    if (fragmentText && !compileShader(&fragShader_, GL_FRAGMENT_SHADER, fragmentText)) return false;
    if (vertShader_) gl().AttachShader(program_, vertShader_);
    if (fragShader_) gl().AttachShader(program_, fragShader_);
    // A new program starts with an empty uniform cache, so the first value sent to each location
    // always reaches GL.
    uniformValues_.clear();
    return true;
}

bool CCGLProgram::compileShader(uint32_t* shader, uint32_t type, const char* text) {
    if (!text) return false;
    // Fragment stages in GLSL ES have no default float precision, so each stage gets one declared
    // before anything else of the header.
    const char* precision = type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n";
    // Newer systems take a derivatives directive out of the text and put it
    // first: GLSL wants extension directives before any declaration.
    const bool hoisting = isIOS9();
    std::string body = text;
    const char* first = "";
    // Only when the text holds the directive: it is replaced by a line end in the body and the
    // same directive, with its own line end, becomes the first source string.
    if (hoisting && body.find(kDerivativesDirective) != std::string::npos) {
        body = withoutDerivativesDirective(body);
        first = "#extension GL_OES_standard_derivatives : enable\n";
    }
    // GL joins the strings in this order: directive or empty string, precision, built-in
    // declarations, body.
    const GLchar* sources[] = {first, precision, kShaderHeader, body.c_str()};
    *shader = gl().CreateShader(type);
    // Without hoisting, sources + 1 with a count of 3 drops the empty first entry; the null length
    // array makes GL read each string up to its NUL.
    gl().ShaderSource(*shader, hoisting ? 4 : 3, hoisting ? sources : sources + 1, nullptr);
    gl().CompileShader(*shader);
    GLint status = 0;
    gl().GetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return true;
    // Logs the stage kind and the compiler's info log; each caller decides what a failure means,
    // an abort or a false answer.
    systemLog("zandrel: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              logForOpenGLObject(*shader, gl().GetShaderiv, gl().GetShaderInfoLog).c_str());
    return false;
}

// Reads the device profile's version string on every call; nothing is cached.
bool CCGLProgram::isIOS9() { return versionIsAtLeast9(deviceProfile().systemVersion); }

// As with glBindAttribLocation, the binding takes effect only at the next link().
void CCGLProgram::addAttribute(const char* name, uint32_t index) { gl().BindAttribLocation(program_, index, name); }

bool CCGLProgram::link() {
    gl().LinkProgram(program_);
    // Runs before the status check, so the shaders are deleted even after a failed link.
    deleteShaders();
    GLint status = 0;
    gl().GetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return true;
    systemLog("zandrel: program %u does not link: %s", program_, programLog().c_str());
    return false;
}

void CCGLProgram::deleteShaders() {
    if (vertShader_) gl().DeleteShader(vertShader_);
    if (fragShader_) gl().DeleteShader(fragShader_);
    vertShader_ = fragShader_ = 0;
}

void CCGLProgram::updateUniforms() {
    // Needs a linked program: GL answers -1 for a name that is absent or was optimised out, and -1
    // is what found() tests.
    for (uint32_t i = 0; i < kCCUniform_MAX; ++i) uniforms_[i] = uniformLocationForName(kBuiltinUniformNames[i]);
    auto found = [this](CCBuiltinUniform uniform) { return uniforms_[uniform] != -1; };
    flags_.usesMVP = found(kCCUniformMVPMatrix);
    // The separate matrices are uploaded only when both CC_MVMatrix and CC_PMatrix are present,
    // since setUniformsForBuiltins sends them as a pair.
    flags_.usesMV = found(kCCUniformMVMatrix) && found(kCCUniformPMatrix);
    flags_.usesTime = found(kCCUniformTime) || found(kCCUniformSinTime) || found(kCCUniformCosTime);
    flags_.usesRandom = found(kCCUniformRandom01);
    // glUniform writes to the current program, so use() comes before setting the sampler; a text
    // without CC_Texture0 has location -1, which the setter skips.
    use();
    setUniformLocationWithI1(uniforms_[kCCUniformSampler], 0);
}

void CCGLProgram::use() { stateCacheUseProgram(program_); }

void CCGLProgram::setUniformsForBuiltins() {
    kmMat4 projection, modelView;
    // Both stacks are read on every call, even when no matrix flag is set.
    matrixStackGet(KM_GL_PROJECTION, &projection);
    matrixStackGet(KM_GL_MODELVIEW, &modelView);
    if (flags_.usesMVP) {
        kmMat4 modelViewProjection;
        mat4Multiply(&modelViewProjection, &projection, &modelView);
        setUniformLocationWithMatrix4fv(uniforms_[kCCUniformMVPMatrix], modelViewProjection.mat, 1);
    }
    if (flags_.usesMV) {
        setUniformLocationWithMatrix4fv(uniforms_[kCCUniformPMatrix], projection.mat, 1);
        setUniformLocationWithMatrix4fv(uniforms_[kCCUniformMVMatrix], modelView.mat, 1);
    }
    if (flags_.usesTime) {
        CCDirector* director = CCDirector::sharedDirector();
        // Elapsed time is frames times the frame interval, not clock time: 600 frames at 1/60 s
        // give t = 10, so CC_Time becomes (1, 10, 20, 40) and CC_SinTime (sin 1.25, sin 2.5, sin
        // 5, sin 10).
        double t = static_cast<double>(director->totalFrames()) * director->animationInterval();
        setUniformLocationWithF1F2F3F4(uniforms_[kCCUniformTime], static_cast<float>(t / 10.0), static_cast<float>(t),
                                       static_cast<float>(t * 2), static_cast<float>(t * 4));
        // The divisions are done in double before the cast, and each sine and cosine is then taken
        // in float.
        setUniformLocationWithF1F2F3F4(uniforms_[kCCUniformSinTime], std::sin(static_cast<float>(t / 8.0)),
                                       std::sin(static_cast<float>(t / 4.0)), std::sin(static_cast<float>(t / 2.0)),
                                       std::sin(static_cast<float>(t)));
        setUniformLocationWithF1F2F3F4(uniforms_[kCCUniformCosTime], std::cos(static_cast<float>(t / 8.0)),
                                       std::cos(static_cast<float>(t / 4.0)), std::cos(static_cast<float>(t / 2.0)),
                                       std::cos(static_cast<float>(t)));
    }
    if (flags_.usesRandom) {
        // Four new values per call, so the cache nearly always sees a change and the upload is
        // rarely skipped.
        float r0 = CCRANDOM_0_1();
        float r1 = CCRANDOM_0_1();
        float r2 = CCRANDOM_0_1();
        float r3 = CCRANDOM_0_1();
        setUniformLocationWithF1F2F3F4(uniforms_[kCCUniformRandom01], r0, r1, r2, r3);
    }
}

int32_t CCGLProgram::uniformLocationForName(const char* name) const {
    return gl().GetUniformLocation(program_, name);
}

bool CCGLProgram::updateUniformLocation(int32_t location, const void* data, std::size_t size) {
    // A negative location, such as the -1 of an absent uniform, is never cached or sent.
    if (location < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // try_emplace inserts an empty vector only for a new location, and a new location always
    // counts as changed.
    auto [entry, added] = uniformValues_.try_emplace(location);
    std::vector<unsigned char>& stored = entry->second;
    // The four-iterator std::equal also compares lengths, so 8 bytes after 16 count as changed.
    if (!added && std::equal(stored.begin(), stored.end(), bytes, bytes + size)) return false;
    stored.assign(bytes, bytes + size);
    return true;
}

void CCGLProgram::setUniformLocationWithI1(int32_t location, int32_t i1) {
    // The cache holds only bytes, so an int and a float with the same bit pattern sent to one
    // location count as equal.
    if (updateUniformLocation(location, &i1, sizeof i1)) gl().Uniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWithF1(int32_t location, float f1) {
    if (updateUniformLocation(location, &f1, sizeof f1)) gl().Uniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWithF1F2(int32_t location, float f1, float f2) {
    const float floats[] = {f1, f2};
    if (updateUniformLocation(location, floats, sizeof floats)) gl().Uniform2f(location, f1, f2);
}

void CCGLProgram::setUniformLocationWithF1F2F3(int32_t location, float f1, float f2, float f3) {
    const float floats[] = {f1, f2, f3};
    if (updateUniformLocation(location, floats, sizeof floats)) gl().Uniform3f(location, f1, f2, f3);
}

void CCGLProgram::setUniformLocationWithF1F2F3F4(int32_t location, float f1, float f2, float f3, float f4) {
    const float floats[] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof floats)) gl().Uniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith2fv(int32_t location, const float* floats, uint32_t count) {
    // count is a number of vec2 entries, so the cache compares 2 × count floats: a count of 3
    // covers 24 bytes.
    if (updateUniformLocation(location, floats, sizeof(float) * 2 * count)) {
        gl().Uniform2fv(location, static_cast<GLsizei>(count), floats);
    }
}

void CCGLProgram::setUniformLocationWith3fv(int32_t location, const float* floats, uint32_t count) {
    if (updateUniformLocation(location, floats, sizeof(float) * 3 * count)) {
        gl().Uniform3fv(location, static_cast<GLsizei>(count), floats);
    }
}

void CCGLProgram::setUniformLocationWith4fv(int32_t location, const float* floats, uint32_t count) {
    if (updateUniformLocation(location, floats, sizeof(float) * 4 * count)) {
        gl().Uniform4fv(location, static_cast<GLsizei>(count), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(int32_t location, const float* matrices, uint32_t count) {
    // Each matrix is 16 floats and GL_FALSE means no transpose; a count of 1 covers 64 bytes.
    if (updateUniformLocation(location, matrices, sizeof(float) * 16 * count)) {
        gl().UniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

std::string CCGLProgram::vertexShaderLog() const {
    return logForOpenGLObject(vertShader_, gl().GetShaderiv, gl().GetShaderInfoLog);
}

std::string CCGLProgram::fragmentShaderLog() const {
    return logForOpenGLObject(fragShader_, gl().GetShaderiv, gl().GetShaderInfoLog);
}

std::string CCGLProgram::programLog() const {
    return logForOpenGLObject(program_, gl().GetProgramiv, gl().GetProgramInfoLog);
}

std::string CCGLProgram::description() const {
    char fields[96];
    // snprintf cuts the fields to the 95 characters that fit before its NUL.
    std::snprintf(fields, sizeof fields, "Program = %i, VertexShader = %i, FragmentShader = %i",
                  static_cast<int>(program_), static_cast<int>(vertShader_), static_cast<int>(fragShader_));
    return describeObject(this, fields);
}
