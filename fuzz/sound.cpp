// Sound files as the audio engine decodes its effects: the direct read (WAV,
// 8- or 16-bit PCM) and the converting read (anything the sound library
// knows, the bundle's MP3s among them). What either accepts is a whole
// number of frames in at most two channels.

#include <AL/al.h>

#include <cstdint>
#include <string>

#include "engine/audio/CDAudioDecoding.h"
#include "fuzz/FuzzSupport.h"

namespace {

void checkDecoded(const CDAudioData& sound, bool direct) {
    int frameBytes = 0;
    switch (sound.format) {
        case AL_FORMAT_MONO8: frameBytes = direct ? 1 : 0; break;
        case AL_FORMAT_STEREO8: frameBytes = direct ? 2 : 0; break;
        case AL_FORMAT_MONO16: frameBytes = 2; break;
        case AL_FORMAT_STEREO16: frameBytes = 4; break;
        default: break;
    }
    if (frameBytes == 0) fuzzFailure("a sound was decoded into a format OpenAL is not given");
    if (sound.frequency <= 0) fuzzFailure("a sound was decoded with no sample rate");
    if (sound.pcm.empty() || sound.pcm.size() % frameBytes != 0) fuzzFailure("a decoded sound is empty or ends inside a frame");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeBundleFile("sound.mp3", data, size);
    CDAudioData direct;
    if (loadAudioFileData(path, direct)) checkDecoded(direct, true);
    CDAudioData converted;
    if (loadExtAudioFileData(path, converted)) checkDecoded(converted, false);
    finishInput();
    return 0;
}
