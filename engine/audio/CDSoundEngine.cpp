/*
 * Manages short sound effects through one OpenAL context. init opens the output, creates up to 32
 * sources and a table of buffer slots indexed by sound id, and puts all sources in one group.
 * Loads upload PCM into a slot under bufferLock_ and grow the table when needed. A play asks the
 * group for a free source in round-robin order, attaches the slot's buffer and records it, so
 * unloadBuffer can detach every source still using that buffer before deleting it. Source groups
 * keep an index-and-lock status per source. Master gain, mute and enable are kept on the listener,
 * with rememberedGain_ standing in while muted or not functioning.
 */
#include "engine/audio/CDSoundEngine.h"

#include <AL/al.h>

#include <algorithm>
#include <mutex>
#include <new>

#include "platform/foundation/NSNotificationCenter.h"
#include "engine/audio/CDAudioDecoding.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/audio/CDUtilities.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SerialQueue.h"

namespace {

constexpr int kInitialBufferTotal = 64;
constexpr int kBufferGrowth = 16;
constexpr float kDefaultMixerRate = 44100.0f;

// mixerRateFlag set to 1 means a rate was chosen, either by setMixerSampleRate or by the 44100 Hz
// default on first start-up.
uint8_t mixerRateFlag = 0;
float mixerRate = 0.0f;

}  // namespace

void setMixerOutputRate(double hertz) {
    using MixerRateFunction = void (*)(ALdouble);
    static MixerRateFunction entry = nullptr;
    static std::once_flag lookedUp;
    // The extension entry point is looked up once per process; when the platform does not offer
    // it, every call is a no-op.
    std::call_once(lookedUp, [] {
        entry = reinterpret_cast<MixerRateFunction>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    });
    if (entry) entry(hertz);
}

void stopSourceUnlessIdle(uint32_t sourceName) {
    // Starting from AL_INITIAL means a failed state query leaves the source alone.
    ALint state = AL_INITIAL;
    alGetSourcei(sourceName, AL_SOURCE_STATE, &state);
    if (state != AL_INITIAL && state != AL_STOPPED) alSourceStop(sourceName);
}

void CDSoundEngine::setMixerSampleRate(float hertz) {
    mixerRateFlag = 1;
    mixerRate = hertz;
}

CDSoundEngine::CDSoundEngine() = default;

// Always answers true; functioning_ records whether OpenAL came up. An engine that failed still
// has a buffer table but no sources or groups.
bool CDSoundEngine::init() {
    asynchLoadProgress_ = 0.0f;
    bufferTotal_ = kInitialBufferTotal;
    buffers_.assign(kInitialBufferTotal, BufferInfo{});
    if (initOpenAL()) {
        const int total = sourceTotal_;
        setUpSourceGroups(&total, 1);
        // functioning_ must be set before masterGain is read, or it would answer rememberedGain_
        // instead of the listener's actual gain.
        functioning_ = true;
        rememberedGain_ = masterGain();
        mute_ = false;
        enabled_ = true;
        testGetGain();
    } else {
        functioning_ = false;
    }
    return true;
}

bool CDSoundEngine::initOpenAL() {
    if (mixerRateFlag != 1) {
        mixerRate = kDefaultMixerRate;
        mixerRateFlag = 1;
    }
    setMixerOutputRate(mixerRate);
    output_ = openAudioOutput(mixerRate);
    if (!output_) return false;
    alcMakeContextCurrent(output_.context);
    // Buffer names are made for all 64 initial slots; a slot whose name could not be made starts
    // as failed rather than empty.
    generateBuffers(0, kInitialBufferTotal - 1);
    generateSources();
    // Clears any error left over from set-up, so the first later check sees only its own error.
    alGetError();
    return true;
}

void CDSoundEngine::generateBuffers(int startIndex, int endIndex) {
    // Clears stale errors so each per-buffer check reflects only that alGenBuffers call.
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i) {
        alGenBuffers(1, &buffers_[i].bufferId);
        buffers_[i].bufferData = nullptr;
        buffers_[i].bufferState = alGetError() != AL_NO_ERROR ? CD_BS_FAILED : CD_BS_EMPTY;
    }
}

void CDSoundEngine::generateSources() {
    sourceTotal_ = 0;
    alGetError();
    // Sources are made until one fails or 32 exist. A source that cannot take buffer 0 is deleted
    // and not counted, so sourceTotal_ counts only usable sources.
    while (sourceTotal_ < kMaxSources) {
        SourceInfo& info = sources_[sourceTotal_];
        alGenSources(1, &info.sourceId);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(info.sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &info.sourceId);
            break;
        }
        info.usable = true;
        ++sourceTotal_;
    }
    // Slots past the last good source are reset, so their ids are 0 and usable is false.
    for (int i = sourceTotal_; i < kMaxSources; ++i) sources_[i] = SourceInfo{};
}

void CDSoundEngine::testGetGain() {
    if (sourceTotal_ == 0) return;
    const ALuint source = sources_[0].sourceId;
    // Writing 0 and then 0.7 and reading back tells whether AL_GAIN queries return what was set;
    // getGainWorks_ keeps the answer. The first source is left at gain 0.7.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    getGainWorks_ = gain == 0.7f;
}

CDSoundEngine::~CDSoundEngine() {
    // The loader queue is released before anything it loads into is torn down.
    loaderQueue_.reset();
    // Live sound sources lose their engine pointer, so none of them holds the engine after it is
    // destroyed.
    for (CDSoundSource* source : liveSoundSources_) source->engine_ = nullptr;
    if (!output_) return;
    // The engine's context is made current for the clean-up, and the caller's context is restored
    // afterwards if it was a different one.
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(output_.context);
    stopAllSounds();
    groups_.clear();
    for (int i = 0; i < sourceTotal_; ++i) {
        alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &sources_[i].sourceId);
        lastErrorCode_ = alGetError();
    }
    for (BufferInfo& buffer : buffers_) alDeleteBuffers(1, &buffer.bufferId);
    buffers_.clear();
    closeAudioOutput(output_);
    if (previous && previous != alcGetCurrentContext()) alcMakeContextCurrent(previous);
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty()) {
        systemLog("Audio: sound file not found: %s", filePath.c_str());
        return false;
    }
    CDAudioData data;
    const bool decoded = loadAudioData(path, data);
    // A failed decode passes null data, which marks the slot failed rather than leaving its old
    // state.
    return loadBufferFromData(soundId, decoded ? data.pcm.data() : nullptr, data.format,
                              static_cast<int>(data.pcm.size()), data.frequency);
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    if (soundId < 0 || !functioning_) return false;
    if (soundId > kMaxSoundId) {
        systemLog("Audio: sound id %d is beyond the buffer table's limit", soundId);
        return false;
    }
    if (soundId >= bufferTotal_) {
        // Grows in whole steps of 16 past the current end. With 64 slots, id 64 adds 16 (80
        // slots), and id 100 adds (36/16 + 1) · 16 = 48 (112 slots).
        const int increment = ((soundId - bufferTotal_) / kBufferGrowth + 1) * kBufferGrowth;
        if (!resizeBuffers(increment)) return false;
    }
    BufferInfo& slot = buffers_[soundId];
    if (!soundData) {
        slot.bufferState = CD_BS_FAILED;
        return false;
    }
    // A loaded or failed slot is unloaded first, which also stops and detaches any source still
    // playing its buffer.
    if (slot.bufferState != CD_BS_EMPTY && !unloadBuffer(soundId)) return false;
    alBufferData(slot.bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        slot.bufferState = CD_BS_FAILED;
        return false;
    }
    slot.format = format;
    slot.sizeInBytes = size;
    slot.frequencyInHertz = freq;
    slot.bufferState = CD_BS_LOADED;
    return true;
}

bool CDSoundEngine::resizeBuffers(int increment) {
    try {
        buffers_.resize(static_cast<size_t>(bufferTotal_) + static_cast<size_t>(increment), BufferInfo{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // bufferTotal_ is raised only after the new names exist, so the slot range passed here covers
    // just the added slots.
    generateBuffers(bufferTotal_, bufferTotal_ + increment - 1);
    bufferTotal_ += increment;
    return true;
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    if (!validSlot(soundId)) return false;
    BufferInfo& slot = buffers_[soundId];
    // Each source whose recorded buffer is this one is stopped and detached; the record is cleared
    // only when the detach succeeded.
    if (slot.bufferId != 0) {
        for (int i = 0; i < sourceTotal_; ++i) {
            if (sources_[i].attachedBufferId != slot.bufferId) continue;
            alSourceStop(sources_[i].sourceId);
            lastErrorCode_ = alGetError();
            alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
            lastErrorCode_ = alGetError();
            if (lastErrorCode_ == AL_NO_ERROR) sources_[i].attachedBufferId = 0;
        }
    }
    // The buffer name is deleted and a fresh one made, so the slot is empty with a new id. Either
    // failure leaves the slot marked failed.
    alDeleteBuffers(1, &slot.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        slot.bufferState = CD_BS_FAILED;
        return false;
    }
    alGenBuffers(1, &slot.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        slot.bufferState = CD_BS_FAILED;
        return false;
    }
    slot.bufferState = CD_BS_EMPTY;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    return validSlot(soundId) && buffers_[soundId].bufferState == CD_BS_LOADED;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    // The lock is recursive, so validateBufferId can take it again on the same thread.
    if (!validateBufferId(soundId)) return -1.0f;
    const BufferInfo& slot = buffers_[soundId];
    float factor = 0.0f;
    // The factor is 1 / bytes per frame. 88200 bytes of MONO16 at 44100 Hz give 0.5 · 88200 /
    // 44100 = 1.0 s. An unknown format gives 0.
    switch (slot.format) {
        case AL_FORMAT_MONO8: factor = 1.0f; break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: factor = 0.5f; break;
        case AL_FORMAT_STEREO16: factor = 0.25f; break;
        default: break;
    }
    return factor * static_cast<float>(slot.sizeInBytes) / static_cast<float>(slot.frequencyInHertz);
}

int CDSoundEngine::bufferSizeInBytes(int soundId) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    return validateBufferId(soundId) ? buffers_[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) {
    std::lock_guard<std::recursive_mutex> guard(bufferLock_);
    return validateBufferId(soundId) ? buffers_[soundId].frequencyInHertz : -1;
}

uint32_t CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    if (!enabled_ || !functioning_) return kAudioFailedSoundId;
    ALuint bufferName = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(bufferLock_);
        if (!validateBufferId(soundId)) return kAudioFailedSoundId;
        bufferName = buffers_[soundId].bufferId;
    }
    // A group's enabled flag means silenced, so a play into an enabled group is refused. An
    // invalid group id falls through and then gets kAudioNoSource from the search.
    if (validGroup(sourceGroupId) && groups_[sourceGroupId].enabled) return kAudioFailedSoundId;
    const int sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kAudioNoSource)) return kAudioNoSource;

    const ALuint source = sources_[sourceIndex].sourceId;
    alGetError();
    // The source is stopped first, so a paused one takes the new buffer and starts it from the
    // beginning.
    stopSourceUnlessIdle(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // Pan is applied as the source's x position.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    alGetError();
    alSourcePlay(source);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        // An error with no current context is reported by a kCDN_BadAlContext notification as well
        // as by kAudioNoSource.
        if (!alcGetCurrentContext()) NSNotificationCenter::defaultCenter()->postNotificationName(kCDN_BadAlContext);
        return kAudioNoSource;
    }
    // Recording the attached buffer lets unloadBuffer find and detach this source later.
    sources_[sourceIndex].attachedBufferId = bufferName;
    return source;
}

void CDSoundEngine::stopSound(uint32_t sourceName) {
    if (!functioning_) return;
    alSourceStop(sourceName);
    alGetError();
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!functioning_ || !validGroup(sourceGroupId)) return;
    // A status holds source index · 2, so status >> 1 gives the index whether or not the source is
    // locked.
    for (int status : groups_[sourceGroupId].sourceStatuses) alSourceStop(sources_[status >> 1].sourceId);
    alGetError();
}

void CDSoundEngine::stopAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) alSourceStop(sources_[i].sourceId);
    alGetError();
}

void CDSoundEngine::defineSourceGroups(const std::vector<int>& sizes) {
    redefineSourceGroups(sizes.data(), static_cast<unsigned>(sizes.size()));
}

void CDSoundEngine::defineSourceGroups(const int* sizes, unsigned total) { redefineSourceGroups(sizes, total); }

bool CDSoundEngine::redefineSourceGroups(const int* sizes, unsigned total) {
    if (!groups_.empty()) {
        stopAllSounds();
        groups_.clear();
    }
    return setUpSourceGroups(sizes, total);
}

// The groups take consecutive runs of sources. With 32 sources and sizes {20, 20}, group 0 gets
// indices 0–19, group 1 is clipped to 12 (20–31), and a negative size gives an empty group.
bool CDSoundEngine::setUpSourceGroups(const int* sizes, unsigned total) {
    try {
        groups_.assign(total, SourceGroup{});
    } catch (const std::bad_alloc&) {
        groups_.clear();
        return false;
    }
    int runningIndex = 0;
    for (unsigned g = 0; g < total; ++g) {
        SourceGroup& group = groups_[g];
        group.totalSources = std::clamp(sizes[g], 0, sourceTotal_ - runningIndex);
        group.sourceStatuses.resize(static_cast<size_t>(group.totalSources));
        // Each status starts as index · 2 with the lock bit clear.
        for (int k = 0; k < group.totalSources; ++k) group.sourceStatuses[k] = (runningIndex + k) * 2;
        runningIndex += group.totalSources;
    }
    return true;
}

bool CDSoundEngine::validGroup(int sourceGroupId) const {
    return sourceGroupId >= 0 && sourceGroupId < static_cast<int>(groups_.size());
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (validGroup(sourceGroupId)) groups_[sourceGroupId].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (!validGroup(sourceGroupId)) return;
    groups_[sourceGroupId].enabled = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    return validGroup(sourceGroupId) && groups_[sourceGroupId].enabled;
}

int CDSoundEngine::getSourceIndexForSourceGroup(int sourceGroupId) {
    constexpr int kNone = static_cast<int>(kAudioNoSource);
    if (!validGroup(sourceGroupId)) return kNone;
    SourceGroup& group = groups_[sourceGroupId];
    if (group.totalSources == 0) return kNone;
    // startIndex is wrapped here in case the group shrank since the last search.
    if (group.startIndex >= group.totalSources) group.startIndex = 0;
    int position = group.startIndex;
    do {
        group.currentIndex = position;
        const int status = group.sourceStatuses[position];
        bool take = false;
        // Locked sources are skipped. In a non-interruptible group a playing source is skipped
        // too; otherwise an unlocked source is taken even while it is playing.
        if ((status & 1) == 0) {
            if (!group.nonInterruptible) {
                take = true;
            } else {
                ALint state = AL_INITIAL;
                alGetSourcei(sources_[status >> 1].sourceId, AL_SOURCE_STATE, &state);
                take = state != AL_PLAYING;
            }
        }
        if (take) {
            // The next search starts after the source taken. With 3 sources, starting at position
            // 1 and taking position 2 sets startIndex to 0.
            group.startIndex = position + 1 == group.totalSources ? 0 : position + 1;
            return status >> 1;
        }
        position = position + 1 == group.totalSources ? 0 : position + 1;
    } while (position != group.startIndex);
    return kNone;
}

void CDSoundEngine::lockSource(int sourceIndex, bool lock) {
    for (SourceGroup& group : groups_) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) != sourceIndex) continue;
            // Only the low bit changes; the first status holding this source index is updated,
            // then the search ends.
            status = lock ? (status | 1) : (status & ~1);
            return;
        }
    }
}

float CDSoundEngine::masterGain() const {
    // While muted the listener sits at 0, so the gain to restore is answered instead.
    if (mute_ || !functioning_) return rememberedGain_;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float gain) {
    gain = std::max(gain, 0.0f);
    // A gain below 0 is raised to 0. While muted it is only stored and takes effect on unmute.
    if (mute_ || !functioning_) rememberedGain_ = gain;
    else alListenerf(AL_GAIN, gain);
}

void CDSoundEngine::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // The gain is saved before mute_ is set, because masterGain reads the listener only while
        // unmuted.
        rememberedGain_ = masterGain();
        if (functioning_) alListenerf(AL_GAIN, 0.0f);
        mute_ = true;
    } else {
        mute_ = false;
        if (functioning_) alListenerf(AL_GAIN, rememberedGain_);
    }
}

void CDSoundEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops every source, and plays are refused until the engine is enabled again.
    if (!enabled) stopAllSounds();
}
