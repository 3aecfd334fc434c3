#pragma once
// The process-wide owner of the audio system: the audio session's category from
// an operating mode, the sound engine, and two long-audio channels for music
// (channel 0 the background music). It forwards mute and enable to all of them,
// handles session interruptions and a lost OpenAL context, and on request
// follows the application's resign-active, become-active and terminate events.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/CDAudioTypes.h"
#include "engine/audio/CDLongAudioSource.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

class CDSoundEngine;
class NSNotification;

// Operating modes: the session category each asks for and whether music plays.
enum AudioManagerMode : int {
    kAMM_FxOnly = 0,                       // ambient, no music
    kAMM_FxPlusMusic = 1,                  // solo ambient
    kAMM_FxPlusMusicIfNoOtherAudio = 2,    // ambient without music while other audio plays, else solo ambient
    kAMM_MediaPlayback = 3,                // playback
    kAMM_PlayAndRecord = 4,                // play and record
};
enum AudioManagerState : int { kAMStateUninitialised = 0, kAMStateInitialising = 1, kAMStateInitialised = 2 };
enum AudioManagerResignBehavior : int { kAMRBDoNothing = 0, kAMRBStopPlay = 1, kAMRBStop = 2 };
enum AudioSourceChannel : int { kASC_Left = 0, kASC_Right = 1 };

// The application events the manager follows after setResignBehavior(..., true);
// the app shell posts them.
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

class CDAudioManager : public Object, public CDAudioInterruptProtocol, public CDLongAudioSourceDelegate {
public:
    // Created on first use under the class lock, in the configured mode (2 unless
    // configure was called); posts "kCDN_AudioManagerInitialised".
    static CDAudioManager* sharedManager();
    static int sharedManagerState();
    static void configure(int mode);
    // Creates the shared manager on a worker thread (only while none is being made).
    static void initAsynchronously(int mode);
    // Releases the shared manager; the state stays as it was.
    static void end();

    bool init(int mode);
    ~CDAudioManager() override;
    const char* className() const override { return "CDAudioManager"; }

    void setMode(int mode);
    int mode() const { return mode_; }
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionSetActive(bool active);
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    CDSoundEngine* soundEngine() const { return soundEngine_.get(); }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    const std::string& category() const { return category_; }
    bool interrupted() const { return interrupted_; }

    CDLongAudioSource* audioSourceForChannel(int channel) const;
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);
    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void rewindBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    void setBackgroundMusicCompletionListener(Object* listener, Selector<> selector);
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void interruption(NSNotification* notification);
    void beginInterruption();
    void endInterruption();
    void endInterruptionWithOptions(uint64_t options);
    void endInterruptionWithFlags(uint64_t flags);
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();

private:
    void observe(const char* name, void (CDAudioManager::*handler)());

    Ref<CDSoundEngine> soundEngine_;
    std::vector<Ref<CDLongAudioSource>> audioSourceChannels_;
    CDLongAudioSource* backgroundMusic_ = nullptr;  // channel 0
    std::string category_;
    int mode_ = kAMM_FxPlusMusicIfNoOtherAudio;
    bool willPlayBackgroundMusic_ = false;
    bool mute_ = false;
    bool enabled_ = true;
    bool resigned_ = false;
    bool interrupted_ = false;
    bool audioSessionActive_ = false;
    bool observingApplicationEvents_ = false;
    int resignBehavior_ = kAMRBDoNothing;
    Object* backgroundMusicCompletionListener_ = nullptr;  // not retained
    Selector<> backgroundMusicCompletionSelector_;
    std::vector<Object*> observers_;  // registration tokens, kept by the centre
};
