/*
 * Offers one shared facade over the audio manager, its sound engine and a buffer manager. Effects
 * are looked up or loaded into buffers by file path, then played, stopped or handed out as sound
 * sources through the sound engine. Background music, mute and enable calls are forwarded to the
 * manager. The shared instance is made and torn down under classLock. end() cuts the facade's
 * links first, so its calls do nothing while the manager shuts down. An optional process-wide
 * observer sees every effect path asked to play.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <mutex>
#include <utility>

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDBufferManager.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "platform/foundation/SharedInstance.h"

namespace {

std::recursive_mutex classLock;
SharedInstance<SimpleAudioEngine> sharedFacade;
// The observer is process-wide, not per facade, so it outlives end().
SimpleAudioEngine::EffectObserver effectObserver;

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    return sharedFacade.get();
}

void SimpleAudioEngine::end() {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    SimpleAudioEngine* facade = sharedFacade.existing();
    if (facade) {
        // These links are cleared before CDAudioManager::end, so calls made after this point find
        // null and do nothing; bufferManager_ goes only once the manager has ended.
        facade->manager_ = nullptr;
        facade->soundEngine_ = nullptr;
    }
    CDAudioManager::end();
    if (facade) facade->bufferManager_ = nullptr;
    sharedFacade.purge();
}

bool SimpleAudioEngine::init() {
    manager_ = CDAudioManager::sharedManager();
    soundEngine_ = manager_->soundEngine();
    // The buffer manager is bound to the sound engine read on the line above, so these lines must
    // stay in this order.
    bufferManager_ = newObject<CDBufferManager>([this](CDBufferManager* b) { return b->initWithEngine(soundEngine_); });
    mute_ = false;
    enabled_ = true;
    return true;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    manager_ = nullptr;
    soundEngine_ = nullptr;
    bufferManager_ = nullptr;
}

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath) { return playEffect(filePath, 1.0f, 0.0f, 1.0f); }

SimpleAudioEngine::EffectObserver SimpleAudioEngine::setEffectObserver(EffectObserver observer) {
    // Returns the previous observer so the caller can put it back; an empty function turns
    // observation off.
    return std::exchange(effectObserver, std::move(observer));
}

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath, float pitch, float pan, float gain) {
    // The observer runs before any check, so it also sees requests that fail or meet a torn-down
    // engine.
    if (effectObserver) effectObserver(filePath);
    if (!bufferManager_ || !soundEngine_) return kAudioFailedSoundId;
    const int soundId = bufferManager_->bufferForFile(filePath, true);
    // A failed load (-1) becomes kAudioFailedSoundId; otherwise the sound plays in source group 0.
    if (soundId == -1) return kAudioFailedSoundId;
    return soundEngine_->playSound(soundId, 0, pitch, pan, gain, false);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId) {
    if (soundEngine_) soundEngine_->stopSound(soundId);
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    // Loads the buffer ahead of time and discards the id.
    if (bufferManager_) bufferManager_->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    if (bufferManager_) bufferManager_->releaseBufferForFile(filePath);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    if (!bufferManager_ || !soundEngine_) return nullptr;
    const int soundId = bufferManager_->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    // The source comes from group 0 and, as soundSourceForSound makes it, is autoreleased and
    // stays locked against the engine's plays until destroyed.
    return soundEngine_->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    if (manager_) manager_->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) { playBackgroundMusic(filePath, true); }

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    if (manager_) manager_->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    if (manager_) manager_->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (manager_) manager_->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (manager_) manager_->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (manager_) manager_->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return manager_ && manager_->isBackgroundMusicPlaying(); }

bool SimpleAudioEngine::willPlayBackgroundMusic() const { return manager_ && manager_->willPlayBackgroundMusic(); }

float SimpleAudioEngine::backgroundMusicVolume() const {
    return manager_ ? manager_->backgroundMusic()->volume() : 0.0f;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    if (manager_) manager_->backgroundMusic()->setVolume(volume);
}

// The effects volume is the sound engine's master gain.
float SimpleAudioEngine::effectsVolume() const { return soundEngine_ ? soundEngine_->masterGain() : 0.0f; }

void SimpleAudioEngine::setEffectsVolume(float volume) {
    if (soundEngine_) soundEngine_->setMasterGain(volume);
}

void SimpleAudioEngine::setMute(bool mute) {
    // Repeating the current state is ignored, so the manager hears only changes.
    if (mute == mute_) return;
    mute_ = mute;
    if (manager_) manager_->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (manager_) manager_->setEnabled(enabled);
}
