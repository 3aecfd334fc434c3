#pragma once
// Shared set-up of the audio tests: a temporary bundle that each test fills with
// sound files it writes itself, loopback outputs whose mixing the test drives by
// rendering samples (no sound card, no clock), and the audio singletons torn
// down after every test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <AL/alc.h>

class AudioTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a sound file into the bundle through libsndfile; answers its full path.
    // The sample function gives frame i of channel c as a 16-bit value.
    std::string writeSound(const std::string& name, int sfFormat, int channels, int rate, int64_t frames,
                           const std::function<int16_t(int64_t, int)>& sample = nullptr);
    // A mono 16-bit WAV of a square wave (loud enough to see in the output).
    std::string writeTone(const std::string& name, int64_t frames, int rate = 44100);
    // Writes raw bytes into the bundle.
    std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    const std::string& bundle() const { return bundle_; }

    // Mixes frames of a loopback device and answers the largest absolute sample.
    static int peakOfNextFrames(ALCdevice* device, int frames);
    // Renders every output for the given seconds in frame-sized steps, updating
    // the music players after each step, as the frame loop would.
    static void advance(double seconds, double frameSeconds = 1.0 / 60.0);

private:
    std::string bundle_;
    std::string previousBundle_;
};
