#pragma once
// A long-audio channel: one music file played by its own MusicPlayer, with the
// channel's volume, loop count, mute and enable switches.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/CDAudioTypes.h"
#include "engine/audio/MusicPlayer.h"
#include "platform/foundation/Object.h"

class CDLongAudioSource;

// Told about a channel; both are optional (the defaults do nothing).
class CDLongAudioSourceDelegate {
public:
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource*) {}

protected:
    ~CDLongAudioSourceDelegate() = default;
};

class CDLongAudioSource : public Object, public CDAudioInterruptProtocol, public MusicPlayerDelegate {
public:
    bool init() override;
    ~CDLongAudioSource() override;
    const char* className() const override { return "CDLongAudioSource"; }

    // Loads a file of the bundle; the same file again is paused and rewound
    // instead. A file that cannot be played leaves the channel without a player.
    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float volume);
    int64_t numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int64_t loops);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool paused) { systemPaused_ = paused; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    MusicPlayer* audioSourcePlayer() const { return player_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    int state() const { return state_; }

    void audioPlayerDidFinishPlaying(MusicPlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(MusicPlayer* player) override;
    void audioPlayerEndInterruption(MusicPlayer* player) override;

private:
    std::unique_ptr<MusicPlayer> player_;
    std::string audioSourceFilePath_;
    int64_t numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;  // not retained
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool systemPaused_ = false;
    int state_ = 0;  // 0 before the first load, 1 after
};
