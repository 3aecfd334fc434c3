/*
 * Loads a batch of sound files into the sound engine on a serial worker queue. The engine's
 * loadBuffersAsynchronously resets its progress to 0, builds a loader that holds the requests and
 * a pointer back to the engine, and queues the loader's main on a queue it creates on first use.
 * Because the queue is serial, batches run one after another. main loads each request through the
 * engine's loadBuffer, raising the engine's progress by an equal step per request, then sets the
 * progress to 1 and posts the completion notification.
 */
#include "engine/audio/CDAsynchBufferLoader.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "engine/audio/CDSoundEngine.h"
#include "platform/foundation/SerialQueue.h"

bool CDBufferLoadRequest::init(int soundId, const std::string& filePath) {
    soundId_ = soundId;
    filePath_ = filePath;
    return true;
}

bool CDAsynchBufferLoader::init(const std::vector<CDBufferLoadRequest*>& loadRequests, CDSoundEngine* soundEngine) {
    requests_.assign(loadRequests.begin(), loadRequests.end());
    engine_ = soundEngine;
    return true;
}

void CDAsynchBufferLoader::main() {
    engine_->setAsynchLoadProgress(0.0f);
    if (!requests_.empty()) {
        // Each request gets an equal share: with 4 requests each load adds 0.25.
        const float step = 1.0f / static_cast<float>(requests_.size());
        for (const Ref<CDBufferLoadRequest>& request : requests_) {
            engine_->loadBuffer(request->soundId(), request->filePath());
            engine_->setAsynchLoadProgress(engine_->asynchLoadProgress() + step);
        }
    }
    // Setting 1.0 outright covers float rounding in the summed steps and also the empty batch,
    // which skips the loop.
    engine_->setAsynchLoadProgress(1.0f);
    NSNotificationCenter::defaultCenter()->postNotificationName(kCDN_AsynchLoadComplete);
}

// The engine's side of batch loading.
void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest*>& requests) {
    std::lock_guard<std::mutex> guard(asynchLock_);
    asynchLoadProgress_ = 0.0f;
    Ref<CDAsynchBufferLoader> loader =
        newObject<CDAsynchBufferLoader>([&](CDAsynchBufferLoader* l) { return l->init(requests, this); });
    if (!loaderQueue_) loaderQueue_ = std::make_unique<SerialQueue>();
    // The loader is moved into the task, which keeps it alive after this method returns, until
    // main has run.
    loaderQueue_->async([loader = std::move(loader)] { loader->main(); });
}
