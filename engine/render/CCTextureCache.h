#pragma once
// The process-wide table from file names (and caller-chosen keys) to
// textures, so every image file is decoded and uploaded once. Images load on
// the calling thread (addImage) or on a background loader thread with a GL
// context of its own that shares the main context's textures (addImageAsync);
// background results are handed back on the main thread. The table itself is
// guarded by one lock, so both threads may look up and store.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

class CCGLProgram;
class CCTexture2D;
class GLContext;
class SerialQueue;
struct PlatformImage;

class CCTextureCache : public Object {
public:
    // Made on first use, on the main thread with the view's GL context current.
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    CCTextureCache();
    ~CCTextureCache() override;
    bool init() override;
    const char* className() const override { return "CCTextureCache"; }
    // "<CCTextureCache = 0x.. | num of textures =  2 | keys: (...)>"
    std::string description() const override;

    // The texture of the image file (PNG, JPEG or PVR), autoreleased; nothing
    // when it is missing or cannot be loaded. Names with and without a
    // resolution suffix share one entry.
    CCTexture2D* addImage(const std::string& path);
    // Loads in the background and calls back on the main thread with the
    // texture or nothing; an image already cached is handed over at once.
    void addImageAsync(const std::string& path, Object* target, Selector<CCTexture2D*> selector);
    void addImageAsync(const std::string& path, std::function<void(CCTexture2D*)> block);
    // Waits until every background load queued so far has run (its callback
    // then waits in the main thread's queue). For headless runs and tests.
    void finishAsyncLoads();

    // A texture of the image, stored under the key when there is one (and
    // found there next time); without a key a new texture every time.
    CCTexture2D* addCGImage(const PlatformImage* image, const std::optional<std::string>& key);
    // The same from an image the texture may use up (no second copy of its pixels).
    CCTexture2D* addCGImage(PlatformImage&& image, const std::optional<std::string>& key);
    CCTexture2D* addPVRImage(const std::string& path);
    CCTexture2D* textureForKey(const std::string& key) const;

    void removeAllTextures();
    // Drops every texture nothing but the cache holds.
    void removeUnusedTextures();
    // Drops every key the texture is stored under.
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const std::string& key);

    // Logs each texture with its size and memory, then the totals.
    void dumpCachedTextureInfo() const;

private:
    Ref<CCTexture2D> cachedTexture(const std::string& key) const;
    void store(const std::string& key, CCTexture2D* texture);
    // addImage and addPVRImage by standardised key, owned by the caller.
    Ref<CCTexture2D> loadImage(const std::string& key);
    Ref<CCTexture2D> loadPVRImage(const std::string& key);
    // addCGImage's texture, made by `initialise` unless the key has one already.
    CCTexture2D* addImageTexture(const std::optional<std::string>& key,
                                 const std::function<bool(CCTexture2D*)>& initialise);
    // Runs on the loader thread: loads with the auxiliary context current and
    // hands the result to `deliver` on the main thread.
    void loadInBackground(const std::string& key, std::function<void(CCTexture2D*)> deliver);

    mutable std::mutex texturesMutex_;
    std::unordered_map<std::string, Ref<CCTexture2D>> textures_;
    std::unique_ptr<SerialQueue> loadingQueue_;
    Ref<GLContext> auxiliaryContext_;
};
