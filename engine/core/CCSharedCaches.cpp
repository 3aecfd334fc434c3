#include "engine/core/CCSharedCaches.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr std::size_t cacheCount = static_cast<std::size_t>(CCSharedCache::unusedTextures) + 1;

std::function<void()>& purgeFor(CCSharedCache cache) {
    static std::array<std::function<void()>, cacheCount> purges;
    return purges[static_cast<std::size_t>(cache)];
}

}  // namespace

void registerSharedCachePurge(CCSharedCache cache, std::function<void()> purge) {
    purgeFor(cache) = std::move(purge);
}

void purgeSharedCache(CCSharedCache cache) {
    // A copy: the purge may register the cache again when it is remade.
    std::function<void()> purge = purgeFor(cache);
    if (purge) purge();
}
