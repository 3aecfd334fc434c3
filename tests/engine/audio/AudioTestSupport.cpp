/*
 * Implements the AudioTest fixture. SetUp points the bundle directory at a fresh folder under the
 * documents directory, switches audio outputs to loopback, and resets the shared session with a
 * sleeper that returns at once. TearDown ends the engine singletons, drains the autorelease pool
 * and restores the previous bundle. The helpers write input files with libsndfile or raw streams
 * and drive the loopback mixers by hand.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSession.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"

namespace {

// OpenAL Soft reads its driver list once, at its first use. Naming no real
// driver makes the default device unavailable on every machine, as on one
// without sound; the loopback devices the tests use need no driver.
const bool noSoundCard = [] { return setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0; }();

}  // namespace

void AudioTest::SetUp() {
    // The variable is set during static initialisation, before any test touches OpenAL.
    ASSERT_TRUE(noSoundCard);
    previousBundle_ = bundleDirectory();
    bundle_ = documentsDirectory() + "/bundle";
    std::filesystem::create_directories(bundle_);
    setBundleDirectory(bundle_);
    setAudioOutputLoopback(true);
    AudioSession::sharedInstance().reset();
    // Retry waits inside the session then cost no real time; tests that count them install their
    // own sleeper.
    AudioSession::sharedInstance().setSleeper([](double) {});
}

void AudioTest::TearDown() {
    SimpleAudioEngine::end();
    CDAudioManager::end();
    AutoreleasePool::drainCurrent();
    setAudioOutputLoopback(false);
    AudioSession::sharedInstance().reset();
    setBundleDirectory(previousBundle_);
}

std::string AudioTest::writeSound(const std::string& name, int sfFormat, int channels, int rate, int64_t frames,
                                  const std::function<int16_t(int64_t, int)>& sample) {
    const std::string path = bundle_ + "/" + name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sfFormat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file) return path;
    // Samples are interleaved, with frame i of channel c at i × channels + c, and libsndfile
    // converts them to the file's format on write.
    std::vector<int16_t> block(static_cast<size_t>(frames) * channels);
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) block[i * channels + c] = sample ? sample(i, c) : static_cast<int16_t>(i * 7);
    sf_writef_short(file, block.data(), frames);
    sf_close(file);
    return path;
}

// The square wave flips every 50 frames: frames 0–49 are -12000 and 50–99 are +12000, so its 12000
// peak stands well above dither.
std::string AudioTest::writeTone(const std::string& name, int64_t frames, int rate) {
    return writeSound(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, rate, frames,
                      [](int64_t i, int) { return static_cast<int16_t>((i / 50) % 2 ? 12000 : -12000); });
}

std::string AudioTest::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = bundle_ + "/" + name;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

int AudioTest::peakOfNextFrames(ALCdevice* device, int frames) {
    int peak = 0;
    // Widening to int before abs keeps -32768 from overflowing.
    for (int16_t s : renderAudioOutput(device, frames)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

void AudioTest::advance(double seconds, double frameSeconds) {
    // At the default 1/60 s a step renders 735 frames at 44100 Hz; steps repeat until their summed
    // time reaches the given seconds.
    const int framesPerStep = static_cast<int>(frameSeconds * 44100.0);
    for (double done = 0; done < seconds; done += frameSeconds) {
        renderAllAudioOutputs(framesPerStep);
        MusicPlayer::updateAll();
    }
}
