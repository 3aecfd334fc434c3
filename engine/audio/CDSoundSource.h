#pragma once
// One OpenAL source of the sound engine taken by a caller for its own use: a
// sound it plays, pauses, stops, rewinds and shapes directly. The source stays
// locked against the engine's plays from creation until destruction.

#include <cstdint>

#include "engine/audio/CDAudioTypes.h"
#include "platform/foundation/Object.h"

class CDSoundEngine;

class CDSoundSource : public Object, public CDAudioInterruptProtocol, public CDAudioTransportProtocol {
public:
    bool init(uint32_t sourceName, int sourceIndex, CDSoundEngine* engine);
    ~CDSoundSource() override;
    const char* className() const override { return "CDSoundSource"; }

    float pitch();
    void setPitch(float pitch);
    float gain();
    void setGain(float gain);
    float pan();
    void setPan(float pan);
    bool looping();
    void setLooping(bool looping);
    int soundId() const { return soundId_; }
    void setSoundId(int soundId);
    bool isPlaying();
    float durationInSeconds();
    int lastError() const { return lastError_; }

    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    uint32_t sourceName() const { return sourceName_; }

private:
    friend class CDSoundEngine;
    int recordError();

    uint32_t sourceName_ = 0;
    int sourceIndex_ = 0;
    CDSoundEngine* engine_ = nullptr;  // not retained; cleared when the engine goes first
    int soundId_ = -1;
    int lastError_ = 0;
    bool enabled_ = true;
    bool mute_ = false;
    float rememberedGain_ = 1.0f;
};
