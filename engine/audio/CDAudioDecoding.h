#pragma once
// Turning a sound file into PCM that OpenAL accepts.
//
// Files with the extension "wav" (any case) or none take the direct read, which
// accepts only little-endian linear PCM of 8 or 16 bits; every other file takes
// the converting read, which decodes any format libsndfile knows (MP3, OGG, CAF,
// ...) to 16-bit signed PCM. At most 2 channels either way.

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

struct CDAudioData {
    std::vector<uint8_t> pcm;  // interleaved, little-endian; its size is the data size
    int32_t format = 0;        // AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16
    int32_t frequency = 0;     // hertz
};

// Each answers false, having logged why, when the file is refused.
bool loadAudioData(const std::string& path, CDAudioData& out);
bool loadAudioFileData(const std::string& path, CDAudioData& out);
bool loadExtAudioFileData(const std::string& path, CDAudioData& out);

// The text after the last '.' of the last path component ("" when there is none).
std::string audioPathExtension(const std::string& path);

// The sound file opened for libsndfile to read (its shape in info), or nothing
// with the reason in error. Only a regular file is opened, as
// openRegularFileForReading opens it.
SNDFILE* openSoundFile(const std::string& path, SF_INFO& info, std::string& error);
