/*
 * Keeps one texture per standardised file path or caller key in a map guarded by texturesMutex_,
 * and loads missing images either on the calling thread or on a serial background queue.
 * Synchronous loads run addImage → loadImage (or loadPVRImage for PVR files) → store. Asynchronous
 * loads check the map, run loadImage on the queue with the auxiliary GL context current, and post
 * the result to the main thread. The removal methods take entries out under the lock, so the
 * textures themselves are released after it is dropped. init must run with the view's context
 * current, because background loads deliver nothing without the auxiliary context.
 */
#include "engine/render/CCTextureCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextureFileNames.h"
#include "engine/render/TextureUploadThread.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/ImageDecoder.h"

namespace {

SharedInstance<CCTextureCache> sharedCache;

// The match ignores case, so "a.PVR.CCZ" counts as a PVR path as well.
bool isPVRPath(const std::string& path) {
    return endsWithIgnoringCase(path, ".pvr") || endsWithIgnoringCase(path, ".pvr.gz") ||
           endsWithIgnoringCase(path, ".pvr.ccz");
}

// Every public entry point turns the path into this key, so lookups and stores agree on one entry
// per file.
std::string standardKey(const std::string& path) { return CCFileUtils::sharedFileUtils()->standarizePath(path); }

// A context that shares textures with the one current on this thread (the
// view's), left current on no thread; nothing when no context is current.
Ref<GLContext> makeAuxiliaryContext() {
    GLContext* current = GLContext::currentContext();
    if (!current) return nullptr;
    Ref<GLContext> auxiliary(GLContext::contextWithSharegroup(current->sharegroup()));
    // Sets the view's context current on this thread again after the sharing context has been
    // made.
    GLContext::setCurrentContext(current);
    return auxiliary;
}

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    // The factory registers both purge hooks before it makes the cache.
    return sharedCache.get([] {
        registerSharedCachePurge(CCSharedCache::textures, purgeSharedTextureCache);
        registerSharedCachePurge(CCSharedCache::unusedTextures, [] {
            // The hook acts only when existing() returns a cache.
            if (CCTextureCache* cache = sharedCache.existing()) cache->removeUnusedTextures();
        });
        return newObject<CCTextureCache>();
    });
}

void CCTextureCache::purgeSharedTextureCache() { sharedCache.purge(); }

CCTextureCache::CCTextureCache() = default;

CCTextureCache::~CCTextureCache() {
    // Background loads hold the cache until their result reached the main
    // thread, so the loader is idle here and joins at once.
    loadingQueue_.reset();
    // Released only after the queue has been joined, so no queued task can still be using the
    // context.
    auxiliaryContext_ = nullptr;
}

bool CCTextureCache::init() {
    if (!Object::init()) return false;
    textures_.reserve(10);
    loadingQueue_ = std::make_unique<SerialQueue>();
    // Made here from the context current on the calling thread; if no context is current this is
    // null, and background loads then hand back nothing.
    auxiliaryContext_ = makeAuxiliaryContext();
    return true;
}

std::string CCTextureCache::description() const {
    std::vector<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        for (const auto& entry : textures_) keys.push_back(entry.first);
    }
    std::string list = "(";
    // For the keys a and b this builds "(\n    \"a\",\n    \"b\"\n)"; with no keys it builds "()".
    for (size_t i = 0; i < keys.size(); ++i) list += (i ? ",\n    \"" : "\n    \"") + keys[i] + "\"";
    list += keys.empty() ? ")" : "\n)";
    char count[64];
    std::snprintf(count, sizeof count, "num of textures =  %lu | keys: ", static_cast<unsigned long>(keys.size()));
    return describeObject(this, count + list);
}

Ref<CCTexture2D> CCTextureCache::cachedTexture(const std::string& key) const {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    auto found = textures_.find(key);
    // The Ref is copied while the lock is held, so the texture stays alive after the lock is
    // released even if another thread removes the entry.
    return found == textures_.end() ? nullptr : found->second;
}

void CCTextureCache::store(const std::string& key, CCTexture2D* texture) {
    Ref<CCTexture2D> replaced(texture);
    {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        // The swap leaves the previous entry, if any, in replaced, so it is released after the
        // lock has been dropped.
        std::swap(textures_[key], replaced);
    }
    // Two loads of one key raced and this one won. The texture it replaces
    // may be bound in the main context's state cache: delete it there.
    if (replaced && isBackgroundTextureThread()) enqueueOnMainThread([replaced = std::move(replaced)] {});
}

CCTexture2D* CCTextureCache::textureForKey(const std::string& key) const { return cachedTexture(key).get(); }

// Loading

CCTexture2D* CCTextureCache::addImage(const std::string& path) {
    // detach hands the Ref's ownership to autoreleased, so the caller gets an autoreleased pointer
    // and no extra retain.
    return autoreleased(loadImage(standardKey(path)).detach());
}

CCTexture2D* CCTextureCache::addPVRImage(const std::string& path) {
    return autoreleased(loadPVRImage(standardKey(path)).detach());
}

Ref<CCTexture2D> CCTextureCache::loadImage(const std::string& key) {
    if (Ref<CCTexture2D> hit = cachedTexture(key)) return hit;
    CCResolutionType resolution = kCCResolutionUnknown;
    // Also reports the resolution of the file that was found, and the texture is initialised with
    // it.
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(key, &resolution);
    if (fullPath.empty()) return nullptr;
    // PVR files go through loadPVRImage with the key rather than the full path.
    if (isPVRPath(fullPath)) return loadPVRImage(key);
    // A negative maximum size from the configuration is clamped to 0 before the unsigned cast.
    auto maxSide = static_cast<uint32_t>(std::max(0, CCConfiguration::sharedConfiguration()->maxTextureSize()));
    std::optional<PlatformImage> image = decodeImageFile(fullPath, maxSide);
    if (!image) return nullptr;
    auto texture =
        newObject<CCTexture2D>([&](CCTexture2D* made) { return made->initWithCGImage(&*image, resolution); });
    if (texture) store(key, texture);
    return texture;
}

Ref<CCTexture2D> CCTextureCache::loadPVRImage(const std::string& key) {
    if (Ref<CCTexture2D> hit = cachedTexture(key)) return hit;
    auto texture = newObject<CCTexture2D>([&](CCTexture2D* made) { return made->initWithPVRFile(key); });
    if (texture) store(key, texture);
    return texture;
}

CCTexture2D* CCTextureCache::addCGImage(const PlatformImage* image, const std::optional<std::string>& key) {
    if (key) {
        // The map is searched only when a key is given; without a key a new texture is made every
        // time and nothing is stored.
        if (CCTexture2D* hit = textureForKey(*key)) return hit;
    }
    auto texture =
        newObject<CCTexture2D>([&](CCTexture2D* made) { return made->initWithCGImage(image, kCCResolutionUnknown); });
    if (texture && key) store(*key, texture);
    return autoreleased(texture.detach());
}

// Background loading

void CCTextureCache::addImageAsync(const std::string& path, Object* target, Selector<CCTexture2D*> selector) {
    // Holding the target keeps it alive until the selector has run on the main thread.
    Ref<Object> heldTarget(target);
    addImageAsync(path, [heldTarget, selector](CCTexture2D* texture) { selector(heldTarget.get(), texture); });
}

void CCTextureCache::addImageAsync(const std::string& path, std::function<void(CCTexture2D*)> block) {
    std::string key = standardKey(path);
    if (Ref<CCTexture2D> hit = cachedTexture(key)) {
        // A cache hit calls the block at once, on the calling thread, before this method returns.
        block(hit.get());
        return;
    }
    loadInBackground(key, std::move(block));
}

void CCTextureCache::loadInBackground(const std::string& key, std::function<void(CCTexture2D*)> deliver) {
    // What the loader must not fetch itself: the program new textures use
    // (the shader cache lives on the main thread) and the GL limits.
    Ref<CCGLProgram> program(programForNewTextures());
    CCConfiguration::sharedConfiguration()->maxTextureSize();
    // The task holds the cache, so the cache cannot be destroyed while a load is still queued.
    Ref<CCTextureCache> self(this);
    loadingQueue_->async([self = std::move(self), key, deliver = std::move(deliver), program = std::move(program)]() mutable {
        Ref<CCTexture2D> texture;
        // Without its context the loader can load nothing; the caller still hears back.
        if (self->auxiliaryContext_ && GLContext::setCurrentContext(self->auxiliaryContext_)) {
            // Lives for the duration of the load, with the program captured on the calling thread.
            BackgroundTextureUploads uploads(program);
            texture = self->loadImage(key);
            // The main context may use the texture only once its upload has completed.
            gl().Finish();
            // Leaves the context current on no thread between tasks.
            GLContext::setCurrentContext(nullptr);
        }
        // Everything the task holds is let go on the main thread, where GL
        // objects are deleted and the cache may be destroyed.
        enqueueOnMainThread([self = std::move(self), texture = std::move(texture), deliver = std::move(deliver),
                             program = std::move(program)] { deliver(texture.get()); });
    });
}

void CCTextureCache::finishAsyncLoads() {
    // The queue is serial, so an empty synchronous task returns only after every task queued
    // before it has finished.
    loadingQueue_->sync([] {});
}

// Removal

void CCTextureCache::removeAllTextures() {
    std::unordered_map<std::string, Ref<CCTexture2D>> removed;
    // removed is declared before the lock, so it is destroyed after the lock; the textures are
    // therefore released after the mutex has been unlocked.
    std::lock_guard<std::mutex> lock(texturesMutex_);
    removed.swap(textures_);
}

void CCTextureCache::removeUnusedTextures() {
    std::vector<Ref<CCTexture2D>> removed;
    std::lock_guard<std::mutex> lock(texturesMutex_);
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        // A retain count of 1 means only the cache's Ref holds the texture. A texture that a
        // sprite also retains has a count of 2 and stays.
        if (entry->second->retainCount() == 1) {
            removed.push_back(std::move(entry->second));
            entry = textures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    // Keeps the texture alive through the erase and releases it only after the lock has been
    // dropped; it also ensures the pointer being compared stays valid.
    Ref<CCTexture2D> removed(texture);
    std::lock_guard<std::mutex> lock(texturesMutex_);
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void CCTextureCache::removeTextureForKey(const std::string& key) {
    Ref<CCTexture2D> removed;
    std::lock_guard<std::mutex> lock(texturesMutex_);
    auto found = textures_.find(key);
    if (found == textures_.end()) return;
    // Moved out so the texture's last release happens after the unlock.
    removed = std::move(found->second);
    textures_.erase(found);
}

void CCTextureCache::dumpCachedTextureInfo() const {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    uint64_t count = 0;
    uint64_t totalBytes = 0;
    for (const auto& [key, texture] : textures_) {
        uint64_t bitsPerPixel = texture->bitsPerPixelForFormat();
        // For example, 256 × 256 pixels at 32 bpp gives 262144 bytes, which is logged as 256 KB.
        uint64_t bytes = texture->pixelsWide() * texture->pixelsHigh() * bitsPerPixel / 8;
        totalBytes += bytes;
        ++count;
        systemLog("zandrel: \"%s\"\trc=%lu\tid=%lu\t%lu x %lu\t@ %ld bpp =>\t%lu KB", key.c_str(),
                  static_cast<unsigned long>(texture->retainCount()), static_cast<unsigned long>(texture->name()),
                  static_cast<unsigned long>(texture->pixelsWide()), static_cast<unsigned long>(texture->pixelsHigh()),
                  static_cast<long>(bitsPerPixel), static_cast<unsigned long>(bytes / 1024));
    }
    systemLog("zandrel: CCTextureCache dumpDebugInfo:\t%ld textures,\tfor %lu KB (%.2f MB)", static_cast<long>(count),
              static_cast<unsigned long>(totalBytes / 1024), static_cast<float>(totalBytes) / (1024.0f * 1024.0f));
}
