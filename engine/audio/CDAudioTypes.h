#pragma once
// Values and protocols shared by every class of the audio engine.

#include <cstdint>

// Answers of a play request that did not start a sound.
constexpr uint32_t kAudioFailedSoundId = 0x0FEEDBAB;  // disabled, not functioning, not loaded or group silenced
constexpr uint32_t kAudioNoSource = 0x0FEEDFAC;       // no free source in the group, or the start failed

// Notifications of the audio engine.
inline constexpr const char* kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";
inline constexpr const char* kCDN_BadAlContext = "kCDN_BadAlContext";
inline constexpr const char* kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

// Mute and enable switches, shared by everything that makes sound.
class CDAudioInterruptProtocol {
public:
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

protected:
    ~CDAudioInterruptProtocol() = default;
};

// Play controls of a single sound.
class CDAudioTransportProtocol {
public:
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;

protected:
    ~CDAudioTransportProtocol() = default;
};
