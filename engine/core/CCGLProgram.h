#pragma once
// A GL program built from a vertex and a fragment shader text. Every text gets
// a precision line and the declarations of the built-in uniforms put in front
// of it; attributes are bound to the shared slots (ccGLStateCache.h) before
// linking. The program remembers the last value it sent to each uniform
// location and does not send an unchanged value again.
//
// Nodes draw with: use(), setUniformsForBuiltins(), then their own uniforms.
// Everything runs on the thread that owns the GL context.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

// The built-in uniforms, by their index in the program's table.
enum CCBuiltinUniform : uint32_t {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

inline constexpr const char* kCCUniformPMatrix_s = "CC_PMatrix";
inline constexpr const char* kCCUniformMVMatrix_s = "CC_MVMatrix";
inline constexpr const char* kCCUniformMVPMatrix_s = "CC_MVPMatrix";
inline constexpr const char* kCCUniformTime_s = "CC_Time";
inline constexpr const char* kCCUniformSinTime_s = "CC_SinTime";
inline constexpr const char* kCCUniformCosTime_s = "CC_CosTime";
inline constexpr const char* kCCUniformRandom01_s = "CC_Random01";
inline constexpr const char* kCCUniformSampler_s = "CC_Texture0";
// Set by the user of the alpha-test program.
inline constexpr const char* kCCUniformAlphaTestValue = "CC_AlphaValue";

// The attribute names of the built-in vertex texts.
inline constexpr const char* kCCAttributeNameColor = "a_color";
inline constexpr const char* kCCAttributeNamePosition = "a_position";
inline constexpr const char* kCCAttributeNameTexCoord = "a_texCoord";

class CCGLProgram : public Object {
public:
    // Autoreleased programs from the initialisers below.
    static CCGLProgram* programWithVertexShaderByteArray(const char* vertexText, const char* fragmentText);
    static CCGLProgram* programWithVertexShaderFilename(const std::string& vertexFile,
                                                        const std::string& fragmentFile);

    ~CCGLProgram() override;

    // Creates the program and compiles and attaches each stage whose text is
    // given (null: that stage is left out). The engine's own texts always
    // compile, so a text that does not ends the process.
    bool initWithVertexShaderByteArray(const char* vertexText, const char* fragmentText);
    // The files are looked up in the bundle without resolution variants and
    // read as UTF-8; a missing file leaves its stage out. Fails when neither
    // file exists or a stage does not compile (its log is logged).
    bool initWithVertexShaderFilename(const std::string& vertexFile, const std::string& fragmentFile);

    // Compiles one stage into *shader. False when there is no text or it does
    // not compile (the compile log is logged).
    bool compileShader(uint32_t* shader, uint32_t type, const char* text);
    // Whether the system version is 9.0 or later: then a derivatives
    // "#extension" directive is moved in front of everything else, where
    // current compilers want it.
    static bool isIOS9();

    // Binds an attribute name to a slot; before link().
    void addAttribute(const char* name, uint32_t index);
    // Links, then deletes the shader objects. A failed link is logged with the
    // program's log and answers false.
    bool link();
    // Looks up the built-in uniforms, decides which groups of them
    // setUniformsForBuiltins uploads, makes the program current and sets
    // "CC_Texture0" to texture unit 0.
    void updateUniforms();
    void use();
    // Uploads the matrices (from the projection and model-view stacks), the
    // time and the random values that the program uses.
    void setUniformsForBuiltins();
    void setUniformForModelViewProjectionMatrix() { setUniformsForBuiltins(); }

    int32_t uniformLocationForName(const char* name) const;
    // Whether the value must be sent to the location: false for a negative
    // location and for bytes equal to the last value sent there; otherwise the
    // bytes are remembered and the answer is true. A value of another size
    // than the last counts as changed.
    bool updateUniformLocation(int32_t location, const void* data, std::size_t size);

    // Each sends its value only when updateUniformLocation answers true.
    void setUniformLocationWithI1(int32_t location, int32_t i1);
    void setUniformLocationWithF1(int32_t location, float f1);
    void setUniformLocationWithF1F2(int32_t location, float f1, float f2);
    void setUniformLocationWithF1F2F3(int32_t location, float f1, float f2, float f3);
    void setUniformLocationWithF1F2F3F4(int32_t location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith2fv(int32_t location, const float* floats, uint32_t count);
    void setUniformLocationWith3fv(int32_t location, const float* floats, uint32_t count);
    void setUniformLocationWith4fv(int32_t location, const float* floats, uint32_t count);
    void setUniformLocationWithMatrix4fv(int32_t location, const float* matrices, uint32_t count);

    // The info logs; empty when GL has none (the shaders' are gone after link()).
    std::string vertexShaderLog() const;
    std::string fragmentShaderLog() const;
    std::string programLog() const;

    uint32_t program() const { return program_; }

    const char* className() const override { return "CCGLProgram"; }
    // "<CCGLProgram = 0x.. | Program = 3, VertexShader = 0, FragmentShader = 0>"
    std::string description() const override;

private:
    // Creates the program and compiles the given stages; false when one does not compile.
    bool buildFromTexts(const char* vertexText, const char* fragmentText);
    void deleteShaders();

    uint32_t program_ = 0;
    uint32_t fragShader_ = 0;
    uint32_t vertShader_ = 0;
    // Last bytes sent, by uniform location.
    std::unordered_map<int32_t, std::vector<unsigned char>> uniformValues_;
    int32_t uniforms_[kCCUniform_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    struct {
        bool usesTime = false;
        bool usesMVP = false;
        bool usesMV = false;
        bool usesRandom = false;
    } flags_;
};
