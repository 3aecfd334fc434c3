#pragma once
// The process-wide GL state cache. It remembers the current program, the blend
// function, the 2D texture bound on each unit, the bound vertex array object
// and which of the three shared vertex attributes are enabled, and skips every
// GL call that would not change them. Drawing code sets these states only
// through the functions below. One GL thread, no lock.
//
// The cache starts with nothing known, so the first request of each kind
// always reaches GL.

#include <cstdint>

// The attribute slots every program binds its attributes to.
enum VertexAttribIndex : uint32_t {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
    kCCVertexAttrib_MAX = 3,
};

// Which attribute slots a draw wants enabled.
enum VertexAttribFlags : uint32_t {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

inline constexpr uint32_t kCCMaxActiveTexture = 16;

// Forgets everything but the bound vertex array object and frees the matrix
// stacks. The director calls it at its end.
void stateCacheInvalidate();

void stateCacheUseProgram(uint32_t program);
// Deletes the program, forgetting it when it is the current one.
void stateCacheDeleteProgram(uint32_t program);

// (GL_ONE, GL_ZERO) disables blending without a blend-function call; any other
// pair enables blending and sets the pair.
void stateCacheBlendFunc(uint32_t source, uint32_t destination);
// The same rule, without looking at or changing the cache.
void stateCacheBlendFuncUncached(uint32_t source, uint32_t destination);

void stateCacheBindTexture2DOnUnit(uint32_t unit, uint32_t texture);
void stateCacheBindTexture2D(uint32_t texture);
// Deletes the texture, forgetting it when it is the one bound on unit 0 (the
// other units keep what they remember).
void stateCacheDeleteTexture(uint32_t texture);

void stateCacheBindVAO(uint32_t vertexArray);
// Unbinds a bound vertex array object first, then enables or disables each of
// the three slots whose state differs from the wanted one.
void stateCacheEnableVertexAttribs(uint32_t flags);

// Kept for the drawing code that calls them; they have nothing to do.
void stateCacheEnableServerState(uint32_t flags);
void stateCacheProjectionChanged();
