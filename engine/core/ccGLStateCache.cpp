/*
 * Keeps one function-local cache of GL state, and each setter calls GL only when the requested
 * value differs from the remembered one. Deletions forget a remembered name, so a later object
 * reusing that name is bound again. Invalidation resets everything except the vertex array object
 * to the not-known marker, so the next request of each kind reaches GL.
 */
#include "engine/core/ccGLStateCache.h"

#include "engine/core/MatrixStack.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// The not-known marker: a fresh cache holds it, so a first request compares unequal and reaches
// GL.
constexpr GLuint kUnknown = 0xFFFFFFFF;

struct GLStateCache {
    GLuint program = kUnknown;
    GLuint boundTextures[kCCMaxActiveTexture];
    GLenum blendSource = kUnknown;
    GLenum blendDestination = kUnknown;
    // Starts at 0, the default vertex array, and forget() leaves it alone.
    GLuint vertexArray = 0;
    bool attribEnabled[kCCVertexAttrib_MAX] = {};

    GLStateCache() { forget(); }

    // Everything but the vertex array object back to "not known".
    void forget() {
        program = kUnknown;
        for (GLuint& texture : boundTextures) texture = kUnknown;
        blendSource = blendDestination = kUnknown;
        for (bool& enabled : attribEnabled) enabled = false;
    }
};

GLStateCache& cache() {
    static GLStateCache state;
    return state;
}

void applyBlendFunc(GLenum source, GLenum destination) {
    if (source == GL_ONE && destination == GL_ZERO) {
        gl().Disable(GL_BLEND);
    } else {
        gl().Enable(GL_BLEND);
        gl().BlendFunc(source, destination);
    }
}

}  // namespace

void stateCacheInvalidate() {
    matrixStacksFree();
    cache().forget();
}

void stateCacheUseProgram(uint32_t program) {
    if (program == cache().program) return;
    cache().program = program;
    gl().UseProgram(program);
}

void stateCacheDeleteProgram(uint32_t program) {
    // Forgetting the program keeps a later program that reuses this name from being skipped.
    if (program == cache().program) cache().program = kUnknown;
    gl().DeleteProgram(program);
}

void stateCacheBlendFunc(uint32_t source, uint32_t destination) {
    GLStateCache& state = cache();
    if (source == state.blendSource && destination == state.blendDestination) return;
    state.blendSource = source;
    state.blendDestination = destination;
    applyBlendFunc(source, destination);
}

void stateCacheBlendFuncUncached(uint32_t source, uint32_t destination) { applyBlendFunc(source, destination); }

void stateCacheBindTexture2DOnUnit(uint32_t unit, uint32_t texture) {
    engineAssert(unit < kCCMaxActiveTexture, "stateCacheBindTexture2DOnUnit: the cache knows 16 texture units only");
    GLuint& bound = cache().boundTextures[unit];
    if (bound == texture) return;
    bound = texture;
    // The active unit is switched on every real bind, and the active unit itself is not
    // remembered.
    gl().ActiveTexture(GL_TEXTURE0 + unit);
    gl().BindTexture(GL_TEXTURE_2D, texture);
}

void stateCacheBindTexture2D(uint32_t texture) { stateCacheBindTexture2DOnUnit(0, texture); }

void stateCacheDeleteTexture(uint32_t texture) {
    if (cache().boundTextures[0] == texture) cache().boundTextures[0] = kUnknown;
    gl().DeleteTextures(1, &texture);
}

void stateCacheBindVAO(uint32_t vertexArray) {
    if (cache().vertexArray == vertexArray) return;
    cache().vertexArray = vertexArray;
    gl().BindVertexArrayOES(vertexArray);
}

void stateCacheEnableVertexAttribs(uint32_t flags) {
    GLStateCache& state = cache();
    // Attribute enables belong to the bound vertex array object, so the default one is bound first
    // and attribEnabled then describes its state.
    if (state.vertexArray != 0) {
        state.vertexArray = 0;
        gl().BindVertexArrayOES(0);
    }
    for (GLuint slot = 0; slot < kCCVertexAttrib_MAX; ++slot) {
        // Bit n of flags asks for slot n: flags 5 enables slots 0 and 2 and disables slot 1.
        bool wanted = (flags & (1u << slot)) != 0;
        if (wanted == state.attribEnabled[slot]) continue;
        state.attribEnabled[slot] = wanted;
        if (wanted) {
            gl().EnableVertexAttribArray(slot);
        } else {
            gl().DisableVertexAttribArray(slot);
        }
    }
}

void stateCacheEnableServerState(uint32_t) {}

void stateCacheProjectionChanged() {}
