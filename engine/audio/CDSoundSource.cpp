/*
 * Wraps one OpenAL source that the engine hands to a caller, who drives it directly. Each property
 * getter and setter goes straight to OpenAL and stores the resulting error code. The engine-side
 * functions at the end of the file hand these sources out, attach them to buffers and release
 * them. soundSourceForSound takes a free source of a group, locks it, builds the wrapper (whose
 * init registers it with the engine), attaches the buffer and resets pitch, pan, gain and looping.
 * The destructor unlocks the source and drops it from the engine's live list. Muting parks the
 * gain in rememberedGain_, and gain() and setGain() work on that stored value until the source is
 * unmuted.
 */
#include "engine/audio/CDSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/foundation/NSNotificationCenter.h"
#include "engine/audio/CDSoundEngine.h"

bool CDSoundSource::init(uint32_t sourceName, int sourceIndex, CDSoundEngine* engine) {
    sourceName_ = sourceName;
    sourceIndex_ = sourceIndex;
    engine_ = engine;
    enabled_ = true;
    mute_ = false;
    // Seeds rememberedGain_ with the source's actual gain as OpenAL reports it.
    alGetSourcef(sourceName_, AL_GAIN, &rememberedGain_);
    recordError();
    if (engine_) engine_->soundSourceCreated(this);
    return true;
}

CDSoundSource::~CDSoundSource() {
    if (engine_) engine_->soundSourcePreRelease(this);
}

int CDSoundSource::recordError() {
    // alGetError returns and clears the pending error flag, so lastError_ holds whatever was
    // raised since the last such read.
    lastError_ = alGetError();
    return lastError_;
}

float CDSoundSource::pitch() {
    ALfloat value = 0.0f;
    alGetSourcef(sourceName_, AL_PITCH, &value);
    recordError();
    return value;
}

void CDSoundSource::setPitch(float pitch) {
    alSourcef(sourceName_, AL_PITCH, pitch);
    recordError();
}

float CDSoundSource::gain() {
    // While muted the OpenAL gain is 0, so the caller sees the remembered gain instead.
    if (mute_) return rememberedGain_;
    ALfloat value = 0.0f;
    alGetSourcef(sourceName_, AL_GAIN, &value);
    recordError();
    return value;
}

void CDSoundSource::setGain(float gain) {
    // Negative gains clamp to 0 (e.g. -0.5 becomes 0); while muted the value is only stored and
    // reaches OpenAL on unmute.
    gain = std::max(gain, 0.0f);
    if (mute_) rememberedGain_ = gain;
    else alSourcef(sourceName_, AL_GAIN, gain);
    recordError();
}

float CDSoundSource::pan() {
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(sourceName_, AL_POSITION, &x, &y, &z);
    recordError();
    // Pan is only the x coordinate of the source position: y and z are ignored here and written as
    // 0 by setPan.
    return x;
}

void CDSoundSource::setPan(float pan) {
    alSource3f(sourceName_, AL_POSITION, pan, 0.0f, 0.0f);
    recordError();
}

bool CDSoundSource::looping() {
    ALint value = AL_FALSE;
    alGetSourcei(sourceName_, AL_LOOPING, &value);
    recordError();
    return value != 0;
}

void CDSoundSource::setLooping(bool looping) {
    alSourcei(sourceName_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    recordError();
}

void CDSoundSource::setSoundId(int soundId) {
    if (engine_) engine_->soundSourceAttachToBuffer(this, soundId);
}

bool CDSoundSource::isPlaying() {
    ALint state = AL_INITIAL;
    alGetSourcei(sourceName_, AL_SOURCE_STATE, &state);
    recordError();
    return state == AL_PLAYING;
}

// -1 without an engine; otherwise the length of the buffer of the sound last attached
// successfully.
float CDSoundSource::durationInSeconds() { return engine_ ? engine_->bufferDurationInSeconds(soundId_) : -1.0f; }

bool CDSoundSource::play() {
    // A disabled source refuses to play without touching OpenAL.
    if (!enabled_) return false;
    alSourcePlay(sourceName_);
    if (recordError() != AL_NO_ERROR) {
        // A failure with no current ALC context also posts kCDN_BadAlContext; any other failure
        // only returns false.
        if (!alcGetCurrentContext()) NSNotificationCenter::defaultCenter()->postNotificationName(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::pause() {
    alSourcePause(sourceName_);
    return recordError() == AL_NO_ERROR;
}

bool CDSoundSource::stop() {
    alSourceStop(sourceName_);
    return recordError() == AL_NO_ERROR;
}

bool CDSoundSource::rewind() {
    alSourceRewind(sourceName_);
    return recordError() == AL_NO_ERROR;
}

void CDSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // Order matters: the gain is saved and zeroed while mute_ is still false, so setGain
        // writes 0 to OpenAL; setting mute_ first would only store 0 in rememberedGain_.
        rememberedGain_ = gain();
        setGain(0.0f);
        mute_ = true;
    } else {
        // Conversely mute_ is cleared first so that setGain sends the remembered gain to OpenAL
        // instead of storing it again.
        mute_ = false;
        setGain(rememberedGain_);
    }
}

void CDSoundSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops the source; enabling only lets later play() calls through.
    if (!enabled) stop();
}

// The engine's side of sound sources.

CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    // An engine that isn't functioning hands out no sources, and a group with no free source
    // yields nullptr.
    if (!functioning_) return nullptr;
    const int sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kAudioNoSource)) return nullptr;
    Ref<CDSoundSource> source = newObject<CDSoundSource>(
        [&](CDSoundSource* s) { return s->init(sources_[sourceIndex].sourceId, sourceIndex, this); });
    // The source stays locked against the engine's own plays until the wrapper's destructor
    // unlocks it.
    lockSource(sourceIndex, true);
    if (!soundSourceAttachToBuffer(source, soundId)) return nullptr;
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    return autoreleased(source.detach());
}

void CDSoundEngine::soundSourceCreated(CDSoundSource* source) { liveSoundSources_.push_back(source); }

bool CDSoundEngine::soundSourceAttachToBuffer(CDSoundSource* source, int soundId) {
    ALuint bufferName = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(bufferLock_);
        // Checked under bufferLock_: an invalid sound id, or a source index outside
        // 0..sourceTotal_-1, is refused before OpenAL is touched.
        if (!validSlot(soundId) || source->sourceIndex_ < 0 || source->sourceIndex_ >= sourceTotal_) return false;
        bufferName = buffers_[soundId].bufferId;
    }
    // The source is stopped before its buffer is swapped, and the following alGetError clears
    // older errors so that lastErrorCode_ reflects only the AL_BUFFER call.
    stopSourceUnlessIdle(source->sourceName_);
    alGetError();
    alSourcei(source->sourceName_, AL_BUFFER, static_cast<ALint>(bufferName));
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) return false;
    // The engine's record and soundId_ change only on success, so a failed attach leaves both on
    // the previous sound.
    sources_[source->sourceIndex_].attachedBufferId = bufferName;
    source->soundId_ = soundId;
    return true;
}

void CDSoundEngine::soundSourcePreRelease(CDSoundSource* source) {
    // Runs from the wrapper's destructor: the source index is unlocked for the engine's own plays
    // and the wrapper is dropped from the live list.
    lockSource(source->sourceIndex_, false);
    std::erase(liveSoundSources_, source);
}
