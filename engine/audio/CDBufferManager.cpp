/*
 * Maps file names to sound-engine ids, loading each file on its first request. Ids of released
 * files are kept as a stack and reused before new ones are counted up.
 */
#include "engine/audio/CDBufferManager.h"

#include "engine/audio/CDSoundEngine.h"

bool CDBufferManager::initWithEngine(CDSoundEngine* engine) {
    soundEngine_ = engine;
    loadedBuffers_.reserve(64);
    nextBufferId_ = 0;
    return true;
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto found = loadedBuffers_.find(filePath);
    // A loaded name answers its id even when create is false. releaseBufferForFile relies on this
    // lookup.
    if (found != loadedBuffers_.end()) return found->second;
    if (!create) return -1;
    int soundId;
    if (!freedBuffers_.empty()) {
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (soundEngine_ && soundEngine_->loadBuffer(soundId, filePath)) {
        loadedBuffers_[filePath] = soundId;
        return soundId;
    }
    // A failed load puts the id back, so the next new file tries that id again.
    freedBuffers_.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    const int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    if (soundEngine_) soundEngine_->unloadBuffer(soundId);
    // The id is freed only after the engine has unloaded it.
    loadedBuffers_.erase(filePath);
    freedBuffers_.push_back(soundId);
}
