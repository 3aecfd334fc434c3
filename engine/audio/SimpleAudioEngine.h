#pragma once
// The audio interface the game uses: effects by file name, one background music
// channel, the two volumes, and mute and enable switches. Created on first use;
// sound files are names in the bundle, found without device suffixes.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/CDAudioTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class SimpleAudioEngine : public Object, public CDAudioInterruptProtocol {
public:
    static SimpleAudioEngine* sharedEngine();
    // Tears the audio system down (the shared audio manager included).
    static void end();

    // Lets a test see which effects are asked for: the observer hears every
    // file name given to playEffect, before the effect plays as usual.
    // Answers the previous observer.
    using EffectObserver = std::function<void(const std::string& filePath)>;
    static EffectObserver setEffectObserver(EffectObserver observer);

    bool init() override;
    ~SimpleAudioEngine() override;
    const char* className() const override { return "SimpleAudioEngine"; }

    // The OpenAL source playing the effect, kAudioFailedSoundId when the file
    // cannot be loaded, or kAudioNoSource when no source was free.
    uint32_t playEffect(const std::string& filePath);
    uint32_t playEffect(const std::string& filePath, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);  // loops for ever
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    CDAudioManager* manager_ = nullptr;  // the shared manager, which owns the engine
    CDSoundEngine* soundEngine_ = nullptr;
    Ref<CDBufferManager> bufferManager_;
    bool mute_ = false;
    bool enabled_ = true;
};
