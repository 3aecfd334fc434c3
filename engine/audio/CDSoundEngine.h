#pragma once
// The sound-effect engine: short sounds decoded whole into OpenAL buffers and
// played through a pool of at most 32 sources divided into source groups.
//
// A sound id is the index of a slot in the buffer table (64 slots at start,
// growing in steps of 16). A play takes the group's next suitable source in
// round-robin order and answers its OpenAL name, or kAudioFailedSoundId /
// kAudioNoSource. An engine whose device or context could not be opened is not
// functioning: loads answer false, plays kAudioFailedSoundId, stops do nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/CDAudioTypes.h"
#include "platform/foundation/Object.h"

class CDSoundSource;
class CDBufferLoadRequest;
class SerialQueue;

enum BufferState : int32_t { CD_BS_EMPTY = 0, CD_BS_LOADED = 1, CD_BS_FAILED = 2 };

class CDSoundEngine : public Object, public CDAudioInterruptProtocol {
public:
    static constexpr int kMaxSources = 32;
    // Sound ids above this are refused rather than growing the table without bound.
    static constexpr int kMaxSoundId = 4095;

    // Records the mixer rate used by the next start-up.
    static void setMixerSampleRate(float hertz);

    CDSoundEngine();
    bool init() override;
    ~CDSoundEngine() override;
    const char* className() const override { return "CDSoundEngine"; }

    bool loadBuffer(int soundId, const std::string& filePath);
    // Uploads PCM into a slot; the caller keeps the data.
    bool loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);

    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(uint32_t sourceName);
    void stopSourceGroup(int sourceGroupId);
    void stopAllSounds();

    // Divides the sources into groups of the given sizes, in order; sizes beyond
    // the sources that remain are clipped. Stops every sound first.
    void defineSourceGroups(const std::vector<int>& sizes);
    void defineSourceGroups(const int* sizes, unsigned total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // YES silences the group (it is stopped and later plays answer kAudioFailedSoundId).
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    int sourceTotal() const { return sourceTotal_; }
    unsigned sourceGroupTotal() const { return static_cast<unsigned>(groups_.size()); }
    bool functioning() const { return functioning_; }
    int lastErrorCode() const { return lastErrorCode_.load(); }
    bool getGainWorks() const { return getGainWorks_; }
    ALCcontext* openALContext() const { return output_.context; }

    // A source of the group taken for the caller's own use, locked against plays
    // until the sound source is destroyed; nil when none is free.
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);
    // Loads the requests one after another on the engine's loader thread, then
    // posts "kCDN_AsynchLoadComplete". Batches run in turn; the engine waits for
    // them when it goes.
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest*>& requests);
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_ = progress; }

private:
    friend class CDSoundSource;

    struct BufferInfo {
        uint32_t bufferId = 0;
        int32_t bufferState = CD_BS_EMPTY;
        void* bufferData = nullptr;
        int32_t format = 0;
        int32_t sizeInBytes = 0;
        int32_t frequencyInHertz = 0;
    };
    struct SourceInfo {
        bool usable = false;
        uint32_t sourceId = 0;
        uint32_t attachedBufferId = 0;
    };
    struct SourceGroup {
        int startIndex = 0;    // where the next search begins
        int currentIndex = 0;  // the position the last search examined last
        int totalSources = 0;
        bool enabled = false;  // set: the group is silenced
        bool nonInterruptible = false;
        std::vector<int> sourceStatuses;  // source index * 2, plus 1 while locked
    };

    bool initOpenAL();
    void generateSources();
    void generateBuffers(int startIndex, int endIndex);
    bool resizeBuffers(int increment);
    bool setUpSourceGroups(const int* sizes, unsigned total);
    bool redefineSourceGroups(const int* sizes, unsigned total);
    bool validGroup(int sourceGroupId) const;
    int getSourceIndexForSourceGroup(int sourceGroupId);
    void lockSource(int sourceIndex, bool lock);
    bool validSlot(int soundId) const { return soundId >= 0 && soundId < bufferTotal_; }
    void testGetGain();

    // Used by CDSoundSource.
    void soundSourceCreated(CDSoundSource* source);
    bool soundSourceAttachToBuffer(CDSoundSource* source, int soundId);
    void soundSourcePreRelease(CDSoundSource* source);

    AudioOutput output_;
    mutable std::recursive_mutex bufferLock_;  // the buffer table and uploads
    std::vector<BufferInfo> buffers_;
    int bufferTotal_ = 0;
    SourceInfo sources_[kMaxSources];
    int sourceTotal_ = 0;
    std::vector<SourceGroup> groups_;
    std::atomic<int> lastErrorCode_{0};  // written by plays and by batch loads
    bool functioning_ = false;
    bool mute_ = false;
    float rememberedGain_ = 1.0f;
    bool enabled_ = true;
    bool getGainWorks_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    std::mutex asynchLock_;  // serialises batch set-up
    std::unique_ptr<SerialQueue> loaderQueue_;
    std::vector<CDSoundSource*> liveSoundSources_;
};

// Asks the platform mixer to run at the given rate when it offers that; OpenAL
// Soft does not, and then nothing happens.
void setMixerOutputRate(double hertz);

// Stops a source unless it is idle (initial or stopped): a paused source would
// refuse a new buffer and resume its old sound on the next play.
void stopSourceUnlessIdle(uint32_t sourceName);
