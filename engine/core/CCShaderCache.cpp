/*
 * Builds the engine's GL programs and keeps them by string key in a shared cache. Each built-in is
 * described by a key, its vertex and fragment source, and the attribute names to bind to fixed
 * slots. init builds them all at once and stores each under its key. programForKey finds a program
 * without making a string of the key, and addProgram adds or replaces programs.
 */
#include "engine/core/CCShaderCache.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/CCGLProgram.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccShaders.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// Owns the cache behind sharedShaderCache() and purgeSharedShaderCache().
SharedInstance<CCShaderCache> sharedInstance;

struct AttributeBinding {
    const char* name;
    uint32_t slot;
};

struct BuiltinProgram {
    const char* key;
    const char* vertexText;
    const char* fragmentText;
    std::vector<AttributeBinding> attributes;
};

constexpr AttributeBinding kPosition = {kCCAttributeNamePosition, kCCVertexAttrib_Position};
constexpr AttributeBinding kColor = {kCCAttributeNameColor, kCCVertexAttrib_Color};
constexpr AttributeBinding kTexCoords = {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords};
// The length-texture vertex text spells its texture coordinates in lower case.
constexpr AttributeBinding kLowerCaseTexCoords = {"a_texcoord", kCCVertexAttrib_TexCoords};

// The engine's own programs must build; one that does not is a broken engine.
Ref<CCGLProgram> buildBuiltinProgram(const BuiltinProgram& builtin) {
    Ref<CCGLProgram> program = newObject<CCGLProgram>(
        [&](CCGLProgram* p) { return p->initWithVertexShaderByteArray(builtin.vertexText, builtin.fragmentText); });
    // Attribute slots are bound before linking, because GL applies attribute bindings at link
    // time.
    for (const AttributeBinding& attribute : builtin.attributes) program->addAttribute(attribute.name, attribute.slot);
    if (!program->link()) std::abort();
    // Uniform locations can only be queried once the program is linked.
    program->updateUniforms();
    return program;
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() { return sharedInstance.get(); }

void CCShaderCache::purgeSharedShaderCache() { sharedInstance.purge(); }

CCShaderCache::~CCShaderCache() = default;

bool CCShaderCache::init() {
    if (!Object::init()) return false;
    // Room for the eight built-ins and a few more.
    programs_.reserve(10);
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders() {
    const BuiltinProgram builtins[] = {
        {kCCShader_PositionTextureColor, ccPositionTextureColor_vert, ccPositionTextureColor_frag,
         {kPosition, kColor, kTexCoords}},
        {kCCShader_PositionTextureColorAlphaTest, ccPositionTextureColor_vert, ccPositionTextureColorAlphaTest_frag,
         {kPosition, kColor, kTexCoords}},
        {kCCShader_PositionColor, ccPositionColor_vert, ccPositionColor_frag, {kPosition, kColor}},
        {kCCShader_PositionTexture, ccPositionTexture_vert, ccPositionTexture_frag, {kPosition, kTexCoords}},
        {kCCShader_PositionTexture_uColor, ccPositionTexture_vert, ccPositionTexture_uColor_frag,
         {kPosition, kTexCoords}},
        {kCCShader_PositionTextureA8Color, ccPositionTextureColor_vert, ccPositionTextureA8Color_frag,
         {kPosition, kColor, kTexCoords}},
        {kCCShader_Position_uColor, ccPosition_uColor_vert, ccPositionColor_frag, {kPosition}},
        {kCCShader_PositionLengthTextureColor, ccPositionColorLengthTexture_vert, ccPositionColorLengthTexture_frag,
         {kPosition, kLowerCaseTexCoords, kColor}},
    };
    // Assignment rather than insert, so loading again replaces the programs under the same keys
    // and releases the old ones.
    for (const BuiltinProgram& builtin : builtins) programs_[builtin.key] = buildBuiltinProgram(builtin);
}

CCGLProgram* CCShaderCache::programForKey(std::string_view key) const {
    auto found = programs_.find(key);
    // A missing key answers null instead of inserting, so this const lookup never grows the table.
    return found == programs_.end() ? nullptr : found->second.get();
}

// operator[] makes an empty slot for a new key, and assigning into it retains the program and
// releases any earlier one under that key.
void CCShaderCache::addProgram(CCGLProgram* program, const std::string& key) { programs_[key] = program; }
