#pragma once
// Opening the OpenAL output that the sound engine and the music players mix into.
//
// Every output is a context of its own on one device that the whole process
// shares, so the effects and the music reach the sound card as one stream: a
// second device would be a second stream, which an exclusive sound card refuses
// and a file writer (the wave driver) writes over the first.
//
// Normally that is the default device. Tests switch to loopback devices
// (ALC_SOFT_loopback), which mix only when asked to render: sound then advances
// exactly as far as the samples a test renders, with no sound card and no clock.

#include <cstdint>
#include <vector>

#include <AL/alc.h>

struct AudioOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    explicit operator bool() const { return context != nullptr; }
};

// Creates a context on the shared device, opening the device when no output of
// the same kind (loopback or not) is open; a context asks for no attributes
// (loopback: 16-bit stereo at the given rate). On failure answers an empty
// output, having logged once per process that the game goes on without sound.
AudioOutput openAudioOutput(double loopbackRate = 44100.0);
// Destroys the context, and closes the device with its last context.
void closeAudioOutput(AudioOutput& output);

// Whether outputs opened from now on are loopback devices.
void setAudioOutputLoopback(bool loopback);

// Mixes the next frames of a loopback device and answers them (interleaved
// stereo 16-bit); empty for a device that is not an open loopback device.
std::vector<int16_t> renderAudioOutput(ALCdevice* device, int frames);
// Mixes the next frames of every open loopback device, discarding the samples.
void renderAllAudioOutputs(int frames);

// Makes a context current for the calling thread only, for its lifetime, so the
// music players' calls never disturb the process-wide context of the sound engine.
class ThreadAudioContext {
public:
    explicit ThreadAudioContext(ALCcontext* context);
    ~ThreadAudioContext();
    ThreadAudioContext(const ThreadAudioContext&) = delete;
    ThreadAudioContext& operator=(const ThreadAudioContext&) = delete;

private:
    ALCcontext* previous_;
};
