#include "engine/audio/AudioOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/foundation/Log.h"

namespace {

std::atomic<bool> useLoopback{false};
std::once_flag unavailableLogged;

std::mutex loopbackLock;
std::vector<ALCdevice*>& loopbackDevices() {
    static std::vector<ALCdevice*> devices;
    return devices;
}

bool isOpenLoopback(ALCdevice* device) {
    auto& devices = loopbackDevices();
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

void logUnavailable() {
    std::call_once(unavailableLogged, [] { systemLog("Audio: no audio output could be opened; the game goes on without sound"); });
}

}  // namespace

AudioOutput openAudioOutput(double loopbackRate) {
    AudioOutput output;
    const bool loopback = useLoopback.load();
    output.device = loopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!output.device) {
        logUnavailable();
        return output;
    }
    if (loopback) {
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                     ALC_FREQUENCY, static_cast<ALCint>(loopbackRate), 0};
        output.context = alcCreateContext(output.device, attributes);
    } else {
        output.context = alcCreateContext(output.device, nullptr);
    }
    if (!output.context) {
        alcCloseDevice(output.device);
        output.device = nullptr;
        logUnavailable();
        return output;
    }
    if (loopback) {
        std::lock_guard<std::mutex> guard(loopbackLock);
        loopbackDevices().push_back(output.device);
    }
    return output;
}

void closeAudioOutput(AudioOutput& output) {
    if (output.context) {
        if (alcGetCurrentContext() == output.context) alcMakeContextCurrent(nullptr);
        if (alcGetThreadContext() == output.context) alcSetThreadContext(nullptr);
        alcDestroyContext(output.context);
    }
    if (output.device) {
        {
            std::lock_guard<std::mutex> guard(loopbackLock);
            std::erase(loopbackDevices(), output.device);
        }
        alcCloseDevice(output.device);
    }
    output = AudioOutput{};
}

void setAudioOutputLoopback(bool loopback) { useLoopback = loopback; }

std::vector<int16_t> renderAudioOutput(ALCdevice* device, int frames) {
    std::lock_guard<std::mutex> guard(loopbackLock);
    if (frames <= 0 || !isOpenLoopback(device)) return {};
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(device, samples.data(), frames);
    return samples;
}

void renderAllAudioOutputs(int frames) {
    std::lock_guard<std::mutex> guard(loopbackLock);
    if (frames <= 0) return;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (ALCdevice* device : loopbackDevices()) alcRenderSamplesSOFT(device, samples.data(), frames);
}

ThreadAudioContext::ThreadAudioContext(ALCcontext* context) : previous_(alcGetThreadContext()) {
    alcSetThreadContext(context);
}

ThreadAudioContext::~ThreadAudioContext() { alcSetThreadContext(previous_); }
