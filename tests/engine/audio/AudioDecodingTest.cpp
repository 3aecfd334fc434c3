/*
 * Checks how loadAudioData turns sound files in the fixture's bundle into PCM for OpenAL, and how
 * CDUtilities resolves sound paths. Each test writes its own input through the AudioTest helpers,
 * either as real files encoded by libsndfile or as raw bytes. It then loads that input and
 * compares format, rate and byte count, or expects false plus a log line naming the file. The file
 * extension decides whether the bytes are read directly or converted to 16-bit samples, so the
 * cases vary names as much as content.
 */
#include <AL/al.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/audio/CDAudioDecoding.h"
#include "engine/audio/CDUtilities.h"
#include "platform/foundation/Folders.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/SourceTree.h"
#include "tests/support/LogCapture.h"

namespace {

class AudioDecodingTest : public AudioTest {};

// libsndfile format codes for the writers: WAV holding unsigned 8-bit or 16-bit PCM.
constexpr int kWav8 = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

TEST_F(AudioDecodingTest, TheExtensionChoosesTheDirectOrTheConvertingRead) {
    struct Case {
        const char* name;
        int channels;
        int32_t format;
        size_t bytesPerFrame;
    };
    // The same 8-bit WAV content under different names: only "wav" (any case) and
    // no extension read the raw bytes; every other name converts to 16 bits.
    const Case cases[] = {
        {"mono.WAV", 1, AL_FORMAT_MONO8, 1},   {"mono", 1, AL_FORMAT_MONO8, 1},
        {"mono.caf", 1, AL_FORMAT_MONO16, 2},  {"mono.mp3", 1, AL_FORMAT_MONO16, 2},
        {"stereo.wav", 2, AL_FORMAT_STEREO8, 2}, {"stereo.ogg", 2, AL_FORMAT_STEREO16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1000 frames each: pcm size is frames × channels × bytes per sample, so stereo.ogg gives
        // 1000 × 2 × 2 = 4000 bytes.
        const std::string path = writeSound(c.name, kWav8, c.channels, 22050, 1000);
        CDAudioData data;
        ASSERT_TRUE(loadAudioData(path, data));
        EXPECT_EQ(data.format, c.format);
        EXPECT_EQ(data.pcm.size(), 1000 * c.bytesPerFrame);
        EXPECT_EQ(data.frequency, 22050);
    }
}

TEST_F(AudioDecodingTest, DirectReadKeepsUnsigned8BitSamplesIntact) {
    const std::string path = writeSound("ramp.wav", kWav8, 1, 8000, 4, [](int64_t i, int) {
        return static_cast<int16_t>((i - 2) * 256 * 32);  // -64, -32, 0, 32 in 8 bits
    });
    CDAudioData data;
    ASSERT_TRUE(loadAudioData(path, data));
    // Unsigned 8-bit WAV stores each sample offset by 128, so the direct read must return the
    // stored bytes unchanged, with no conversion to signed or 16 bits.
    EXPECT_EQ(data.pcm, (std::vector<uint8_t>{64, 96, 128, 160}));
}

TEST_F(AudioDecodingTest, ConvertedStereoSecondOfCafGivesItsSizeFormatAndRate) {
    const std::string path = writeSound("music.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, 44100, 44100);
    CDAudioData data;
    ASSERT_TRUE(loadAudioData(path, data));
    // One second of stereo 16-bit: 44100 frames × 2 channels × 2 bytes = 176400.
    EXPECT_EQ(data.pcm.size(), 176400u);
    EXPECT_EQ(data.format, AL_FORMAT_STEREO16);
    EXPECT_EQ(data.frequency, 44100);
}

TEST_F(AudioDecodingTest, OggVorbisDecodesTo16Bit) {
    const std::string path = writeSound("effect.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2205);
    CDAudioData data;
    ASSERT_TRUE(loadAudioData(path, data));
    EXPECT_EQ(data.format, AL_FORMAT_MONO16);
    // 2205 mono frames at 2 bytes each.
    EXPECT_EQ(data.pcm.size(), 2205u * 2);
}

TEST_F(AudioDecodingTest, RefusedFilesAnswerFalseAndSayWhy) {
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    // The direct read takes only 8- and 16-bit little-endian data, and 3 channels have no standard
    // OpenAL format in either path, so each case is refused.
    const Case cases[] = {
        {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},            // direct read: 24 bits
        {"rifx.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1},  // direct read: big-endian
        {"three.wav", kWav16, 3},                                      // either read: 3 channels
        {"three.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeSound(c.name, c.format, c.channels, 44100, 100);
        LogCapture log;
        CDAudioData data;
        EXPECT_FALSE(loadAudioData(path, data));
        EXPECT_TRUE(log.contains(c.name));
    }
}

TEST_F(AudioDecodingTest, BrokenFilesAreRefusedWithoutReadingPastThem) {
    const std::string whole = writeTone("whole.wav", 1000);
    std::vector<uint8_t> bytes(std::filesystem::file_size(whole));
    FILE* file = fopen(whole.c_str(), "rb");
    ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    fclose(file);

    // The first 20 bytes cut the header short; the first 44 end right after the data chunk's size
    // field, so no sample follows.
    std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 20);
    std::vector<uint8_t> noSamples(bytes.begin(), bytes.begin() + 44);
    std::vector<uint8_t> absurd = bytes;  // the data chunk claims 2 GiB
    absurd[40] = 0xF0, absurd[41] = 0xFF, absurd[42] = 0xFF, absurd[43] = 0x7F;
    const std::vector<uint8_t> garbage(300, 0x5A);

    struct Case {
        std::string name;
        const std::vector<uint8_t>& bytes;
    };
    for (const Case& c : {Case{"header.wav", header}, Case{"nosamples.wav", noSamples}, Case{"garbage.ogg", garbage},
                          Case{"garbage.wav", garbage}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CDAudioData data;
        // Each truncated or garbled file must fail and log its name; garbage is tried as both .ogg
        // and .wav so both read paths see it.
        EXPECT_FALSE(loadAudioData(writeBytes(c.name, c.bytes), data));
        EXPECT_TRUE(log.contains(c.name));
    }
    // An MP3 whose header gives the largest length there is: refused, not multiplied past it.
    {
        LogCapture log;
        CDAudioData data;
        EXPECT_FALSE(loadAudioData(fixturePath("audio/endless.mp3"), data));
        EXPECT_TRUE(log.contains("claimed size too large"));
    }
    // A header that claims more than the file holds yields only what is there.
    CDAudioData data;
    // The tone holds 1000 16-bit mono frames, so only 2000 bytes exist despite the header's claim,
    // and the load succeeds with those.
    ASSERT_TRUE(loadAudioData(writeBytes("absurd.wav", absurd), data));
    EXPECT_EQ(data.pcm.size(), 2000u);
    LogCapture log;
    EXPECT_FALSE(loadAudioData(bundle() + "/missing.wav", data));
    EXPECT_TRUE(log.contains("missing.wav"));
    const std::string pipe = bundle() + "/pipe.wav";
    // Opening a named pipe for reading blocks until a writer appears, so the loader has to check
    // the file type before opening.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(loadAudioData(pipe, data)) << "refused, not waited on";
    EXPECT_TRUE(log.contains("Not a regular file: " + pipe));
}

TEST_F(AudioDecodingTest, SoundFilesAreFoundOnlyInsideTheBundle) {
    const std::string inside = writeTone("click.wav", 10);
    std::filesystem::create_directories(bundle() + "/sub");
    writeTone("sub/beep.wav", 10);
    const std::string outside = documentsDirectory() + "/secret.wav";
    std::filesystem::copy_file(inside, outside);

    // Relative names resolve inside the bundle, an absolute path already there is kept, and a path
    // with .. is normalised when it stays inside.
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("click.wav"), inside);
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath(inside), inside);
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sub/../sub/beep.wav"), bundle() + "/sub/beep.wav");
    // An empty string is the answer for a missing file, a climb out of the bundle, an absolute
    // path elsewhere, a directory and an empty name.
    for (const std::string& refused : {std::string("nothing.wav"), std::string("../secret.wav"), outside,
                                       std::string("sub"), std::string()})
        EXPECT_EQ(CDUtilities::fullPathFromRelativePath(refused), "") << refused;
}

}  // namespace
