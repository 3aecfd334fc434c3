/*
 * Decodes a sound file with libsndfile into interleaved PCM plus an OpenAL format and a sample
 * rate, reading from a descriptor that openRegularFileForReading opened. loadAudioData picks the
 * path by extension. No extension or "wav" goes to loadAudioFileData, which copies raw 8-bit
 * unsigned or 16-bit samples as stored. Anything else goes to loadExtAudioFileData, which lets
 * libsndfile convert the samples to 16-bit shorts. Both paths open the file through
 * openForDecoding, check it with hasSaneShape and size the buffer with allocate. Each refusal logs
 * the reason and returns false.
 */
#include "engine/audio/CDAudioDecoding.h"

#include <AL/al.h>
#include <sndfile.h>

#include <strings.h>

#include <memory>
#include <new>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

namespace {

// No sound of the game comes near this; a header that claims more is refused.
constexpr int64_t kMaxDecodedBytes = 256LL * 1024 * 1024;

// Lets a SoundFile close the libsndfile handle on every return, the refusals included.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

SoundFile openForDecoding(const std::string& path, SF_INFO& info) {
    std::string error;
    SoundFile file(openSoundFile(path, info, error));
    if (!file) systemLog("Audio: cannot open sound file %s: %s", path.c_str(), error.c_str());
    return file;
}

// Logs the reason and answers false, so callers can return its result directly.
bool refuse(const std::string& path, const char* reason) {
    systemLog("Audio: cannot decode %s: %s", path.c_str(), reason);
    return false;
}

// Only 1 or 2 channels map to an OpenAL format. A rate of zero or less would give no usable
// frequency, and a negative frame count would give a negative size in allocate.
bool hasSaneShape(const std::string& path, const SF_INFO& info) {
    if (info.channels < 1 || info.channels > 2) return refuse(path, "more than 2 channels");
    if (info.samplerate <= 0) return refuse(path, "no sample rate");
    if (info.frames < 0) return refuse(path, "negative length");
    return true;
}

// Sizes the buffer for the frames the header claims. The claim is checked before
// it is multiplied: a broken header can claim up to the largest count there is.
bool allocate(const std::string& path, std::vector<uint8_t>& pcm, int64_t frames, int frameBytes) {
    // Dividing rather than multiplying keeps this test from overflowing. For example, stereo
    // 16-bit frames are 4 bytes, so the limit is 67,108,864 frames. frameBytes is at least 1 here,
    // because callers pass channels of 1 or 2 times 1 or 2 bytes.
    if (frames > kMaxDecodedBytes / frameBytes) return refuse(path, "claimed size too large");
    const int64_t bytes = frames * frameBytes;
    try {
        // The buffer is zero-filled. A claim of 0 frames gives an empty buffer, which each caller
        // then refuses.
        pcm.assign(static_cast<size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        return refuse(path, "out of memory");
    }
    return true;
}

}  // namespace

SNDFILE* openSoundFile(const std::string& path, SF_INFO& info, std::string& error) {
    // Cleared first, so a refusal leaves no shape from an earlier file in info.
    info = SF_INFO{};
    const int fd = openRegularFileForReading(path);
    if (fd < 0) {
        error = "no regular file that can be read";
        return nullptr;
    }
    // libsndfile closes the descriptor with the file, or at once when it refuses it.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    // With a null handle, sf_strerror reports why the last open failed.
    if (!file) error = sf_strerror(nullptr);
    return file;
}

std::string audioPathExtension(const std::string& path) {
    // Only the last component is searched. "a.b/c" gives "", and "x.WAV" gives "WAV".
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool loadAudioData(const std::string& path, CDAudioData& out) {
    const std::string extension = audioPathExtension(path);
    // The comparison ignores case, so "WAV" and "Wav" also take the direct read.
    if (extension.empty() || strcasecmp(extension.c_str(), "wav") == 0) return loadAudioFileData(path, out);
    return loadExtAudioFileData(path, out);
}

bool loadAudioFileData(const std::string& path, CDAudioData& out) {
    SF_INFO info;
    SoundFile file = openForDecoding(path, info);
    if (!file || !hasSaneShape(path, info)) return false;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    int bytesPerSample = 0;
    if (subtype == SF_FORMAT_PCM_U8) bytesPerSample = 1;
    if (subtype == SF_FORMAT_PCM_16) bytesPerSample = 2;
    if (bytesPerSample == 0) return refuse(path, "not 8-bit unsigned or 16-bit linear PCM");
    // sf_read_raw returns bytes as the file stores them. 16-bit data that would need swapping on
    // this host is refused rather than swapped.
    if (bytesPerSample == 2 && sf_command(file.get(), SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE)
        return refuse(path, "big-endian samples");
    if (!allocate(path, out.pcm, info.frames, info.channels * bytesPerSample)) return false;
    // With zero claimed frames no read is made. A short read keeps only what arrived, and a failed
    // (negative) read leaves nothing, which is then refused.
    const sf_count_t read = out.pcm.empty() ? 0 : sf_read_raw(file.get(), out.pcm.data(), out.pcm.size());
    out.pcm.resize(static_cast<size_t>(read > 0 ? read : 0));
    if (out.pcm.empty()) return refuse(path, "no samples");
    const bool stereo = info.channels > 1;
    if (bytesPerSample == 2) out.format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    else out.format = stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    out.frequency = info.samplerate;
    return true;
}

bool loadExtAudioFileData(const std::string& path, CDAudioData& out) {
    SF_INFO info;
    SoundFile file = openForDecoding(path, info);
    if (!file || !hasSaneShape(path, info)) return false;
    // Each frame is channels shorts of 2 bytes, so 4 bytes for stereo.
    if (!allocate(path, out.pcm, info.frames, 2 * info.channels)) return false;
    // Checked after allocate, so a zero-frame file still passes the size test before being refused
    // here.
    if (info.frames == 0) return refuse(path, "no samples");
    {
        // The count is in frames, not samples, so this fills exactly the buffer sized above.
        sf_readf_short(file.get(), reinterpret_cast<short*>(out.pcm.data()), info.frames);
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
            // A failed decode leaves out.pcm empty rather than partly filled.
            out.pcm.clear();
            return refuse(path, sf_strerror(file.get()));
        }
    }
    out.format = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    out.frequency = info.samplerate;
    return true;
}
