/*
 * Keeps a registry of open OpenAL devices, at most one per kind (loopback or default), with a
 * count of the contexts each holds. Opening reuses the device of the current kind and adds a
 * context, and closing removes a context and closes the device when its count reaches zero. One
 * mutex guards the registry and the render calls, so a device cannot be closed while it is being
 * rendered.
 */
#include "engine/audio/AudioOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <atomic>
#include <mutex>

#include "platform/foundation/Log.h"

namespace {

// Atomic so setAudioOutputLoopback can change it without taking devicesLock. It is read once per
// openAudioOutput call.
std::atomic<bool> useLoopback{false};
std::once_flag unavailableLogged;

// The devices open now (at most one of each kind) and how many contexts each holds.
struct OpenDevice {
    ALCdevice* device;
    bool loopback;
    int contexts;
};
std::mutex devicesLock;
// A function-local static, built on first use, so it exists before any open, whenever that comes.
std::vector<OpenDevice>& openDevices() {
    static std::vector<OpenDevice> devices;
    return devices;
}

// Each kind has at most one entry, so the first match is the shared device.
OpenDevice* openDeviceOfKind(bool loopback) {
    for (OpenDevice& open : openDevices())
        if (open.loopback == loopback) return &open;
    return nullptr;
}

OpenDevice* openDeviceEntry(ALCdevice* device) {
    for (OpenDevice& open : openDevices())
        if (open.device == device) return &open;
    return nullptr;
}

bool isOpenLoopback(ALCdevice* device) {
    const OpenDevice* open = openDeviceEntry(device);
    return open && open->loopback;
}

void logUnavailable() {
    std::call_once(unavailableLogged, [] { systemLog("Audio: no audio output could be opened; the game goes on without sound"); });
}

}  // namespace

AudioOutput openAudioOutput(double loopbackRate) {
    std::lock_guard<std::mutex> guard(devicesLock);
    const bool loopback = useLoopback.load();
    OpenDevice* shared = openDeviceOfKind(loopback);
    // A new device is always the default one. A loopback device gets no rendering format until its
    // context is created.
    ALCdevice* device = shared ? shared->device
                               : loopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!device) {
        logUnavailable();
        return {};
    }
    // A zero-terminated attribute list. The rate is truncated to an integer, so 44100.0 gives
    // 44100.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT, ALC_FREQUENCY, static_cast<ALCint>(loopbackRate), 0};
    ALCcontext* context = alcCreateContext(device, loopback ? loopbackAttributes : nullptr);
    if (!context) {
        // Closes only a device opened by this call. A shared device still serves its other
        // contexts.
        if (!shared) alcCloseDevice(device);
        logUnavailable();
        return {};
    }
    // The count is recorded only once a context exists, so a failed open leaves the registry
    // unchanged.
    if (shared) ++shared->contexts;
    else openDevices().push_back({device, loopback, 1});
    return {device, context};
}

void closeAudioOutput(AudioOutput& output) {
    if (output.context) {
        // The context is made non-current, both process-wide and for this thread, before it is
        // destroyed, so no current context is left pointing at it.
        if (alcGetCurrentContext() == output.context) alcMakeContextCurrent(nullptr);
        if (alcGetThreadContext() == output.context) alcSetThreadContext(nullptr);
        alcDestroyContext(output.context);
    }
    if (output.device) {
        std::lock_guard<std::mutex> guard(devicesLock);
        ALCdevice* device = output.device;
        OpenDevice* open = openDeviceEntry(device);
        // A device missing from the registry is not closed here. The entry is erased before the
        // device is closed.
        if (open && --open->contexts == 0) {
            std::erase_if(openDevices(), [device](const OpenDevice& other) { return other.device == device; });
            alcCloseDevice(device);
        }
    }
    // Clearing the output makes a second close of it do nothing.
    output = AudioOutput{};
}

void setAudioOutputLoopback(bool loopback) { useLoopback = loopback; }

std::vector<int16_t> renderAudioOutput(ALCdevice* device, int frames) {
    std::lock_guard<std::mutex> guard(devicesLock);
    if (frames <= 0 || !isOpenLoopback(device)) return {};
    // Two interleaved channels per frame: 512 frames give 1024 samples.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(device, samples.data(), frames);
    return samples;
}

void renderAllAudioOutputs(int frames) {
    std::lock_guard<std::mutex> guard(devicesLock);
    if (frames <= 0) return;
    // One scratch buffer is reused for every loopback device, because the samples are thrown away.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (const OpenDevice& open : openDevices())
        if (open.loopback) alcRenderSamplesSOFT(open.device, samples.data(), frames);
}

// Remembers the calling thread's context so the destructor can restore it, which lets these scopes
// nest.
ThreadAudioContext::ThreadAudioContext(ALCcontext* context) : previous_(alcGetThreadContext()) {
    alcSetThreadContext(context);
}

ThreadAudioContext::~ThreadAudioContext() { alcSetThreadContext(previous_); }
