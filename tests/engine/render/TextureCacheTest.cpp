// The texture cache: one texture per file, keyed images, removal, and loads
// on the background thread that call back on the main thread.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/PlatformImage.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

// Two RGBA pixels: the first is half transparent and the second is opaque blue.
const std::vector<uint8_t> kTwoPixels = {200, 100, 50, 128, 0, 0, 255, 255};

PlatformImage opaquePixel() {
    PlatformImage image;
    image.width = image.height = 1;
    image.pixels = {1, 2, 3, 255};
    return image;
}

// Receives background loads through the target-and-selector form.
class LoadRecorder : public Object {
public:
    // Records the texture, how many calls arrived, and whether the last one came on the main
    // thread, for the background-load test to check.
    void textureLoaded(CCTexture2D* texture) {
        received = texture;
        calls += 1;
        onMainThread = isMainThread();
    }
    Ref<CCTexture2D> received;
    int calls = 0;
    bool onMainThread = false;
};

}  // namespace

class TextureCacheTest : public HeadlessGLTest {
protected:
    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
};

TEST_F(TextureCacheTest, OneTexturePerFile) {
    std::string path = writePNG("a.png", 2, 1, kTwoPixels);
    // A path that is already cached returns the same texture object rather than loading the file
    // again.
    CCTexture2D* texture = cache()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->addImage(path), texture);
    EXPECT_EQ(cache()->textureForKey(path), texture);
    EXPECT_EQ(texture->pixelsWide(), 2u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    // A missing file returns null and leaves no entry under its path.
    EXPECT_EQ(cache()->addImage(pathFor("missing.png")), nullptr);
    EXPECT_EQ(cache()->textureForKey(pathFor("missing.png")), nullptr);

    std::string description = cache()->description();
    EXPECT_EQ(description.rfind("<CCTextureCache = 0x", 0), 0u);
    EXPECT_NE(description.find("| num of textures =  1 | keys: ("), std::string::npos) << description;
    EXPECT_NE(description.find(path), std::string::npos);

    LogCapture log;
    cache()->dumpCachedTextureInfo();
    // A single 2 × 1 texture is far below a kilobyte, so both totals print as zero.
    EXPECT_TRUE(log.contains("CCTextureCache dumpDebugInfo:\t1 textures,\tfor 0 KB (0.00 MB)"));
}

// A hand-built PVR file holding one RGBA8888 pixel. The upper-case extension still sends it to the
// PVR reader, and addPVRImage then finds the same cached texture.
TEST_F(TextureCacheTest, PVRFilesGoThroughThePVRReader) {
    std::vector<uint8_t> file(56, 0);
    file[4] = file[8] = 1;  // 1 × 1
    file[16] = 0x12;        // RGBA8888
    file[20] = 4;           // data length
    std::memcpy(&file[44], "PVR!", 4);
    const uint8_t pixel[] = {9, 8, 7, 255};
    std::memcpy(&file[52], pixel, sizeof pixel);
    std::string path = writeFile("tile.PVR", file);
    CCTexture2D* texture = cache()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->addPVRImage(path), texture);
    EXPECT_EQ(readBack(texture), (std::vector<uint8_t>{9, 8, 7, 255}));
}

TEST_F(TextureCacheTest, BadImagesLeaveNoEntry) {
    // The first file is only a PNG signature followed by two zero bytes. The second has a PNG name
    // but GIF contents. Each must fail, leave no cache entry, and log its path.
    std::string truncated = writeFile("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    std::string liar = writeFile("liar.png", {'G', 'I', 'F', '8', '9', 'a'});
    for (const std::string& path : {truncated, liar}) {
        LogCapture log;
        EXPECT_EQ(cache()->addImage(path), nullptr) << path;
        EXPECT_EQ(cache()->textureForKey(path), nullptr);
        EXPECT_TRUE(log.contains(path));
    }
}

TEST_F(TextureCacheTest, KeyedImages) {
    PlatformImage image = opaquePixel();
    CCTexture2D* first = cache()->addCGImage(&image, std::nullopt);
    CCTexture2D* second = cache()->addCGImage(&image, std::nullopt);
    ASSERT_NE(first, nullptr);
    // Without a key nothing is cached, so each call makes a new texture and the count stays at
    // zero.
    EXPECT_NE(first, second) << "without a key every image makes a new texture";
    EXPECT_NE(cache()->description().find("num of textures =  0"), std::string::npos);

    CCTexture2D* keyed = cache()->addCGImage(&image, "pixel");
    ASSERT_NE(keyed, nullptr);
    // Once a key is stored, a null image is enough to get its texture back.
    EXPECT_EQ(cache()->addCGImage(nullptr, "pixel"), keyed) << "a stored key answers without an image";
    EXPECT_EQ(cache()->textureForKey("pixel"), keyed);
    cache()->removeTextureForKey("pixel");
    EXPECT_EQ(cache()->textureForKey("pixel"), nullptr);
    // Removing a key that is already gone must do nothing.
    cache()->removeTextureForKey("pixel");
}

TEST_F(TextureCacheTest, RemovalKeepsTexturesOthersHold) {
    PlatformImage image = opaquePixel();
    Ref<CCTexture2D> held(cache()->addCGImage(&image, "held"));
    cache()->addCGImage(&image, "unused");
    cache()->addCGImage(&image, "removed");
    // Draining the pool leaves the cache as the only owner of the "unused" and "removed" textures,
    // while "held" keeps a second reference through the local Ref.
    AutoreleasePool::drainCurrent();

    cache()->removeTexture(cache()->textureForKey("removed"));
    EXPECT_EQ(cache()->textureForKey("removed"), nullptr);
    cache()->removeTexture(nullptr);

    // Only textures that nothing but the cache holds are dropped, so "held" stays.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("held"), held.get());
    EXPECT_EQ(cache()->textureForKey("unused"), nullptr);

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->textureForKey("held"), nullptr);
    // A count of 1 means the local Ref is now the only owner.
    EXPECT_EQ(held->retainCount(), 1u);
}

TEST_F(TextureCacheTest, BackgroundLoadsCallBackOnTheMainThread) {
    std::string path = writePNG("async.png", 2, 1, kTwoPixels);
    auto recorder = Ref<LoadRecorder>::adopt(new LoadRecorder);
    cache()->addImageAsync(path, recorder, SEL(LoadRecorder, textureLoaded));
    int blockCalls = 0;
    CCTexture2D* blockTexture = nullptr;
    cache()->addImageAsync(pathFor("missing.png"), [&](CCTexture2D* texture) {
        ++blockCalls;
        blockTexture = texture;
        EXPECT_TRUE(isMainThread());
    });

    // This waits for the background loader to finish, but the callbacks are queued on the main
    // queue. Nothing runs until the drain, which runs both of them.
    cache()->finishAsyncLoads();
    EXPECT_EQ(recorder->calls, 0) << "nothing is called back before the main queue runs";
    EXPECT_EQ(drainMainQueue(), 2u);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_TRUE(recorder->onMainThread);
    ASSERT_TRUE(recorder->received);
    EXPECT_EQ(recorder->received.get(), cache()->textureForKey(path));
    EXPECT_EQ(blockCalls, 1);
    // The missing file's callback still arrives, with a null texture.
    EXPECT_EQ(blockTexture, nullptr) << "a failed load still calls back, with nothing";

    // The texture made by the loader's context draws in the main one.
    std::vector<uint8_t> pixels = readBack(recorder->received);
    // Byte 6 is the second pixel's blue, 255.
    EXPECT_EQ(pixels[4 + 2], 255);

    // An image already cached is handed over at once, on the calling thread.
    bool calledAtOnce = false;
    cache()->addImageAsync(path, [&](CCTexture2D* texture) {
        calledAtOnce = texture == recorder->received.get();
    });
    EXPECT_TRUE(calledAtOnce);
}

TEST_F(TextureCacheTest, WithoutALoaderContextBackgroundLoadsStillCallBack) {
    // A cache made while no platform context is current has no loader context.
    CCTextureCache::purgeSharedTextureCache();
    // With no current context, the cache made next has no loader context of its own.
    GLContext::setCurrentContext(nullptr);
    // The Ref keeps the orphan cache alive until the final purge releases the shared one.
    Ref<CCTextureCache> orphan(cache());
    SetUp();
    std::string path = writePNG("orphan.png", 2, 1, kTwoPixels);
    int calls = 0;
    // Without a loader context the load cannot produce a texture, but the callback still arrives
    // once, with null.
    orphan->addImageAsync(path, [&](CCTexture2D* texture) {
        ++calls;
        EXPECT_EQ(texture, nullptr);
    });
    orphan->finishAsyncLoads();
    drainMainQueue();
    EXPECT_EQ(calls, 1);
    CCTextureCache::purgeSharedTextureCache();
}
