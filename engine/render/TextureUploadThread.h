#pragma once
// Textures are made on the main thread, whose GL context the state cache
// shadows, or on the texture cache's loader thread with a context of its own.
// There they must not touch the state cache (it would record bindings the main
// context does not have) nor the shader cache (main thread only): they bind
// with plain GL and take the program the loader fetched on the main thread.

#include <cstdint>

class CCGLProgram;

// Marks the calling thread as a background loader while it lives.
class BackgroundTextureUploads {
public:
    explicit BackgroundTextureUploads(CCGLProgram* program);
    ~BackgroundTextureUploads();
    BackgroundTextureUploads(const BackgroundTextureUploads&) = delete;
    BackgroundTextureUploads& operator=(const BackgroundTextureUploads&) = delete;
};

// Whether the calling thread is a background loader.
bool isBackgroundTextureThread();
// Binds the 2D texture for uploading and setting parameters.
void bindTextureForUpload(uint32_t name);
// Deletes a texture name (a loader thread's failed upload is deleted there).
void deleteTextureName(uint32_t name);
// The program new textures draw with: "ShaderPositionTexture".
CCGLProgram* programForNewTextures();
