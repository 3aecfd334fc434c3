#pragma once
// A player for one long audio file (music), streamed from the file into OpenAL.
//
// Players share one OpenAL context of their own, beside the sound engine's on
// the process's one audio device, and make it current only for their own
// thread's calls, so the engine's context switches never touch the music. The
// stream is kept filled by update(): the app shell calls MusicPlayer::updateAll()
// once a frame on the main thread (a few chunks are queued ahead, enough for a
// paused director's 4 frames a second), and finish callbacks are delivered from
// there.
// Every operation locks the player, so any thread may drive it.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <AL/al.h>
#include <sndfile.h>

#include "engine/audio/AudioOutput.h"

class MusicPlayer;

class MusicPlayerDelegate {
public:
    virtual void audioPlayerDidFinishPlaying(MusicPlayer* player, bool successfully) = 0;
    virtual void audioPlayerBeginInterruption(MusicPlayer* player) = 0;
    virtual void audioPlayerEndInterruption(MusicPlayer* player) = 0;

protected:
    ~MusicPlayerDelegate() = default;
};

class MusicPlayer {
public:
    // A player for the file, or nothing with the reason in error (unreadable file,
    // more than 2 channels, no samples); error is empty when there is no audio
    // output, which is logged once for the whole process.
    static std::unique_ptr<MusicPlayer> createWithContentsOfFile(const std::string& path, std::string& error);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Queues the first chunks so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    // Halts playback, keeping the position.
    void stop();
    bool isPlaying() const;
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;
    float volume() const;
    void setVolume(float volume);  // clamped to 0..1
    // -1 plays for ever; n plays n + 1 times.
    int64_t numberOfLoops() const;
    void setNumberOfLoops(int64_t loops);
    void setDelegate(MusicPlayerDelegate* delegate);

    // Refills every player's stream and delivers the finish callbacks.
    static void updateAll();
    // The audio session's interruptions: playing players pause and are told;
    // at the end the interrupted ones are told again.
    static void interruptAll(bool began);

private:
    struct Chunk {
        ALuint buffer;
        sf_count_t startFrame;
        sf_count_t frames;
    };

    MusicPlayer() = default;
    bool update();  // answers whether the player has just finished
    void fill();
    void reclaim();
    void halt(sf_count_t frame);
    sf_count_t currentFrame() const;
    void startSource();

    mutable std::mutex lock_;
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    sf_count_t frames_ = 0;
    AudioOutput output_;
    ALuint source_ = 0;
    std::vector<ALuint> freeBuffers_;
    std::vector<ALuint> allBuffers_;
    std::deque<Chunk> queued_;
    std::vector<short> scratch_;
    sf_count_t readFrame_ = 0;
    sf_count_t positionFrame_ = 0;
    bool playing_ = false;
    bool endOfData_ = false;
    bool interrupted_ = false;
    int64_t numberOfLoops_ = 0;
    int64_t loopsCompleted_ = 0;
    float volume_ = 1.0f;
    MusicPlayerDelegate* delegate_ = nullptr;
};
