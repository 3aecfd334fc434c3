#pragma once
// The shared caches of the libraries above the core (textures, sprite frames,
// animations, bitmap-font configurations) that the director empties on a
// memory warning and at its end. Each cache registers how to purge itself when
// it is first made, so the director purges exactly the caches that exist
// without depending on the libraries that hold them.

#include <functional>

enum class CCSharedCache {
    bitmapFontConfigurations,  // dropped whole
    animations,                // the shared cache purged
    spriteFrames,              // the shared cache purged
    textures,                  // the shared cache purged
    unusedTextures,            // only the textures nothing else holds
};

// Replaces the purge registered for the cache; an empty function removes it.
void registerSharedCachePurge(CCSharedCache cache, std::function<void()> purge);
// Runs the purge registered for the cache, if any.
void purgeSharedCache(CCSharedCache cache);
