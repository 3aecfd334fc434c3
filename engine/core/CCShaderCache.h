#pragma once
// The shared table of GL programs by key. When it is made it builds the
// eight built-in programs; nodes fetch theirs with programForKey().

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCGLProgram;

// The keys of the built-in programs.
inline constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kCCShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kCCShader_PositionLengthTextureColor = "ShaderPositionLengthTextureColor";

class CCShaderCache : public Object {
public:
    // Made on first use (on the GL thread, with a current context).
    static CCShaderCache* sharedShaderCache();
    // Both release the shared cache; the next sharedShaderCache() builds a new
    // one. Programs that nodes still hold live on.
    static void purgeSharedShaderCache();
    static void purgeSharedTextureCache() { purgeSharedShaderCache(); }

    ~CCShaderCache() override;

    bool init() override;
    // Builds the built-in programs and stores them under their keys.
    void loadDefaultShaders();

    // The program stored under the key, or null. Looking up a key given as
    // text (the kCCShader_ names) makes no string of it.
    CCGLProgram* programForKey(std::string_view key) const;
    // Stores (retains) the program under the key, replacing an earlier one.
    void addProgram(CCGLProgram* program, const std::string& key);

    const char* className() const override { return "CCShaderCache"; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Ref<CCGLProgram>, KeyHash, std::equal_to<>> programs_;
};
