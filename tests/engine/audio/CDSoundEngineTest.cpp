/*
 * Exercises the OpenAL sound engine on an output device whose mixed frames the test can render and
 * measure on demand. Buffers are loaded into numbered slots. Sounds play on sources taken from a
 * pool that source groups divide in order. Each test gets a fresh engine in SetUp and releases it
 * in TearDown before the base fixture's teardown runs. Helpers query OpenAL directly for a
 * source's state and buffer, so checks see what the engine did to OpenAL and not only what it
 * reports.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/CDAsynchBufferLoader.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class CDSoundEngineTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        engine = newObject<CDSoundEngine>();
        // 4410 and 2205 frames of 16-bit mono. Later checks rely on this: 0.1 s of sound, and 2205
        // * 2 = 4410 bytes for the shorter file.
        writeTone("tone.wav", 4410);
        writeTone("other.wav", 2205);
    }
    void TearDown() override {
        // The engine must go before the base teardown so its sources and context are released
        // first.
        engine = nullptr;
        AudioTest::TearDown();
    }
    // The device behind the engine's own context, so rendering and peak reads pull the frames this
    // engine mixes.
    ALCdevice* device() const { return alcGetContextsDevice(engine->openALContext()); }
    // The mixer dithers its 16-bit output, so silence is a level of a few steps.
    static constexpr int kSilence = 8;
    static ALint state(uint32_t source) {
        // Starts at 0 so a query OpenAL rejects reads as 0 instead of an uninitialised value.
        ALint value = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &value);
        return value;
    }
    static ALint buffer(uint32_t source) {
        ALint value = 0;
        alGetSourcei(source, AL_BUFFER, &value);
        return value;
    }
    // Looping keeps each source busy, so later plays cannot find it free and must take the next
    // one.
    uint32_t playLooping(int soundId, int group = 0) { return engine->playSound(soundId, group, 1.0f, 0.0f, 1.0f, true); }

    Ref<CDSoundEngine> engine;
};

// The default pool is 32 sources, all in one group.
TEST_F(CDSoundEngineTest, StartsWithAPoolOf32SourcesInOneGroup) {
    EXPECT_TRUE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), 32);
    EXPECT_EQ(engine->sourceGroupTotal(), 1u);
    EXPECT_TRUE(engine->enabled());
    EXPECT_FALSE(engine->mute());
    EXPECT_TRUE(engine->getGainWorks());
}

// Reads 512 frames before and after starting the effect. It expects silence first, then a peak
// over 4000 once the effect has started.
TEST_F(CDSoundEngineTest, AnEffectPlaysAndItsSamplesReachTheOutput) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    EXPECT_LT(peakOfNextFrames(device(), 512), kSilence);
    const uint32_t source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_NE(source, kAudioFailedSoundId);
    ASSERT_NE(source, kAudioNoSource);
    EXPECT_GT(peakOfNextFrames(device(), 512), 4000);
    // 0.1 s of sound ends once that much has been mixed; then the output is silent.
    renderAudioOutput(device(), 4410);
    EXPECT_EQ(state(source), AL_STOPPED);
    EXPECT_LT(peakOfNextFrames(device(), 512), kSilence);
}

// With 32 sources in one group, 33 plays wrap round, so the 33rd takes the first source again.
// Because that source takes a new looping sound, it is still playing.
TEST_F(CDSoundEngineTest, SourcesAreTakenRoundRobinAndTheOldestSoundIsCutOff) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    std::vector<uint32_t> sources;
    for (int i = 0; i < 33; ++i) sources.push_back(playLooping(0));
    for (int i = 1; i < 32; ++i) EXPECT_NE(sources[i], sources[i - 1]);
    EXPECT_EQ(sources[32], sources[0]);
    EXPECT_EQ(state(sources[0]), AL_PLAYING);

    // Groups divide the pool in order; each group keeps its own turn.
    engine->defineSourceGroups(std::vector<int>{2, 3});
    // Sizes {2, 3} give group 0 the first two pooled sources and group 1 the next three, as the
    // equalities with sources[2] to sources[4] confirm.
    EXPECT_EQ(engine->sourceGroupTotal(), 2u);
    EXPECT_EQ(state(sources[0]), AL_STOPPED);  // redefinition stops every sound
    const uint32_t g1a = playLooping(0, 1), g1b = playLooping(0, 1), g1c = playLooping(0, 1);
    EXPECT_EQ(playLooping(0, 1), g1a);
    EXPECT_EQ(g1a, sources[2]);
    EXPECT_EQ(g1b, sources[3]);
    EXPECT_EQ(g1c, sources[4]);
    // Group 0's turn is independent of group 1, so it alternates between its two sources.
    EXPECT_EQ(playLooping(0, 0), sources[0]);
    EXPECT_EQ(playLooping(0, 0), sources[1]);
    EXPECT_EQ(playLooping(0, 0), sources[0]);
    EXPECT_EQ(playLooping(0, 2), kAudioNoSource);  // no such group
}

// A non-interruptible group refuses to cut off a playing sound, so a full group answers
// kAudioNoSource.
TEST_F(CDSoundEngineTest, NonInterruptibleGroupAnswersNoSourceWhenAllPlay) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    engine->defineSourceGroups(std::vector<int>{3});
    engine->setSourceGroupNonInterruptible(0, true);
    const uint32_t a = playLooping(0), b = playLooping(0), c = playLooping(0);
    EXPECT_EQ(playLooping(0), kAudioNoSource);
    engine->stopSound(b);
    EXPECT_EQ(playLooping(0), b);
    EXPECT_EQ(playLooping(0), kAudioNoSource);
    // After stopping everything, all three sources are free. The next play still returns c: the
    // search resumes after b, the last source handed out, and then wraps round to a.
    engine->stopAllSounds();
    EXPECT_EQ(playLooping(0), c);  // the search goes on after the last source taken
    EXPECT_EQ(playLooping(0), a);
}

TEST_F(CDSoundEngineTest, PlaysThatCannotStartAnswerTheFailedSoundId) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    EXPECT_FALSE(engine->loadBuffer(1, "missing.wav"));
    writeSound("three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 44100, 100);
    // A three-channel file does not load into a slot.
    EXPECT_FALSE(engine->loadBuffer(2, "three.wav"));
    // Slot 1 failed to load, slot 2 refused its file, and slot 3 was never loaded. The ids -1, 64
    // and 1 << 30 are outside the table. Each of these plays therefore answers
    // kAudioFailedSoundId.
    for (int id : {1, 2, 3, -1, 64, 1 << 30}) EXPECT_EQ(playLooping(id), kAudioFailedSoundId) << id;

    // Setting group 0's flag to true makes plays on it fail, and setting it back to false lets
    // them through.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(playLooping(0), kAudioFailedSoundId);
    engine->setSourceGroupEnabled(0, false);
    const uint32_t playing = playLooping(0);
    EXPECT_NE(playing, kAudioFailedSoundId);

    // Disabling the engine stops sounds already playing and refuses new plays until it is enabled
    // again.
    engine->setEnabled(false);
    EXPECT_EQ(state(playing), AL_STOPPED);
    EXPECT_EQ(playLooping(0), kAudioFailedSoundId);
    engine->setEnabled(true);
    EXPECT_NE(playLooping(0), kAudioFailedSoundId);
}

TEST_F(CDSoundEngineTest, BufferTableGrowsForLargerIdsAndRefusesAbsurdOnes) {
    // Ids past the initial table make it grow. 96 is valid as an index but was never loaded, so it
    // does not validate.
    EXPECT_TRUE(engine->loadBuffer(64, "tone.wav"));
    EXPECT_TRUE(engine->loadBuffer(95, "tone.wav"));
    EXPECT_TRUE(engine->validateBufferId(95));
    EXPECT_FALSE(engine->validateBufferId(96));
    LogCapture log;
    // Ids above kMaxSoundId and negative ids are refused with a log line, not by growing the
    // table.
    EXPECT_FALSE(engine->loadBuffer(CDSoundEngine::kMaxSoundId + 1, "tone.wav"));
    EXPECT_FALSE(engine->loadBuffer(-1, "tone.wav"));
    EXPECT_TRUE(log.contains("sound id"));
    // An unloaded slot cannot be unloaded and reports a size of -1.
    EXPECT_FALSE(engine->unloadBuffer(96));
    EXPECT_EQ(engine->bufferSizeInBytes(96), -1);
}

TEST_F(CDSoundEngineTest, ReloadingASlotDetachesItsOldBufferFirst) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    const uint32_t source = playLooping(0);
    // Reloading a slot first stops any source using the old buffer and detaches it, leaving
    // AL_BUFFER at 0.
    ASSERT_TRUE(engine->loadBuffer(0, "other.wav"));
    EXPECT_EQ(state(source), AL_STOPPED);
    EXPECT_EQ(buffer(source), 0);
    EXPECT_EQ(engine->bufferSizeInBytes(0), 2205 * 2);
    ALint newSize = 0;
    // A fresh play on slot 0 gets the new buffer: 2205 frames * 2 bytes.
    alGetBufferi(static_cast<ALuint>(buffer(playLooping(0))), AL_SIZE, &newSize);
    EXPECT_EQ(newSize, 2205 * 2);
}

TEST_F(CDSoundEngineTest, DurationFollowsFormatSizeAndRate) {
    // Duration is bytes / (channels * 2) / rate. Mono16: 88200 / 2 / 44100 = 1 s. Stereo16 at
    // 22050 Hz: 88200 / 4 / 22050 = 1 s.
    std::vector<uint8_t> pcm(88200);
    ASSERT_TRUE(engine->loadBufferFromData(3, pcm.data(), AL_FORMAT_MONO16, 88200, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), 1.0f);
    ASSERT_TRUE(engine->loadBufferFromData(4, pcm.data(), AL_FORMAT_STEREO16, 88200, 22050));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(4), 1.0f);
    EXPECT_EQ(engine->bufferFrequencyInHertz(4), 22050);
    // Slot 5 was never loaded, so its duration is -1. Null data is refused.
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(5), -1.0f);
    EXPECT_FALSE(engine->loadBufferFromData(5, nullptr, AL_FORMAT_MONO16, 10, 44100));
}

TEST_F(CDSoundEngineTest, MuteActsOnlyOnAChangeAndRemembersTheGain) {
    // Starts at -1 so a failed query cannot pass for a gain of 0.
    auto listenerGain = [] {
        ALfloat gain = -1.0f;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    };
    engine->setMasterGain(0.8f);
    engine->setMute(true);
    EXPECT_EQ(listenerGain(), 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.8f);
    engine->setMute(true);  // no change: the remembered gain is not overwritten by 0
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.8f);

    engine->setMute(true);
    // While muted, a new master gain is stored but the listener stays at 0. Unmuting applies the
    // stored 0.5.
    engine->setMasterGain(0.5f);
    EXPECT_EQ(listenerGain(), 0.0f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.5f);
    engine->setMasterGain(-0.25f);  // OpenAL refuses negative gains: silence instead
    EXPECT_EQ(engine->masterGain(), 0.0f);
}

// With a single source in the group, the paused source is the only candidate. It is stopped first,
// so the new sound starts at sample 0 with buffer 1 attached.
TEST_F(CDSoundEngineTest, APausedSourceIsStoppedBeforeItTakesANewSound) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    ASSERT_TRUE(engine->loadBuffer(1, "other.wav"));
    engine->defineSourceGroups(std::vector<int>{1});
    const uint32_t source = playLooping(0);
    alSourcePause(source);
    EXPECT_EQ(playLooping(1), source);
    EXPECT_EQ(state(source), AL_PLAYING);
    ALint samplesAt = -1;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &samplesAt);
    EXPECT_EQ(samplesAt, 0);
    EXPECT_NE(buffer(source), 0);
    EXPECT_EQ(engine->bufferSizeInBytes(1), 2205 * 2);
}

TEST_F(CDSoundEngineTest, ASoundSourceHoldsItsSourceUntilItIsReleased) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    // Group 0 holds a single source, so while the sound source holds it, group 0 has nothing left
    // to give.
    engine->defineSourceGroups(std::vector<int>{1, 31});
    Ref<CDSoundSource> sound(engine->soundSourceForSound(0, 0));
    ASSERT_TRUE(sound);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_EQ(playLooping(0), kAudioNoSource);
    // 4410 frames give 0.1 s, which implies 44100 Hz.
    EXPECT_FLOAT_EQ(sound->durationInSeconds(), 0.1f);
    sound->setLooping(true);
    EXPECT_TRUE(sound->looping());
    EXPECT_TRUE(sound->play());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_GT(peakOfNextFrames(device(), 256), 4000);

    sound->setGain(0.8f);
    // Muting keeps the gain set before and after it. The unmute below restores 0.5, the later
    // value.
    sound->setMute(true);
    sound->setGain(0.5f);
    for (int i = 0; i < 2; ++i) renderAudioOutput(device(), 2048);  // the mixer ramps gain changes
    EXPECT_LT(peakOfNextFrames(device(), 256), kSilence);
    sound->setMute(false);
    EXPECT_FLOAT_EQ(sound->gain(), 0.5f);
    sound->setPan(-1.0f);
    EXPECT_EQ(sound->pan(), -1.0f);

    // A disabled sound source stops and refuses to play.
    sound->setEnabled(false);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(sound->play());

    // Drop our reference and drain the pool so the sound source is destroyed and its source
    // returns to group 0.
    sound = nullptr;
    AutoreleasePool::drainCurrent();
    EXPECT_NE(playLooping(0), kAudioNoSource);
}

// Once the engine is gone, the sound source answers -1 for its duration. Releasing it afterwards
// must not touch the destroyed engine.
TEST_F(CDSoundEngineTest, ASoundSourceOutlivingItsEngineIsHarmless) {
    ASSERT_TRUE(engine->loadBuffer(0, "tone.wav"));
    Ref<CDSoundSource> sound(engine->soundSourceForSound(0, 0));
    ASSERT_TRUE(sound);
    engine = nullptr;
    AutoreleasePool::drainCurrent();
    EXPECT_FLOAT_EQ(sound->durationInSeconds(), -1.0f);
    sound = nullptr;
}

// Counts load-complete notifications, which may arrive on another thread, under a mutex. waitFor
// blocks on the condition variable until the count is reached. The observer is removed in the
// destructor because its callback captures this.
class LoadCompletion {
public:
    LoadCompletion() {
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(kCDN_AsynchLoadComplete, nullptr,
                                                                          [this](NSNotification*) {
                                                                              std::lock_guard<std::mutex> g(lock_);
                                                                              ++count_;
                                                                              done_.notify_all();
                                                                          });
    }
    ~LoadCompletion() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    void waitFor(int count) {
        std::unique_lock<std::mutex> guard(lock_);
        done_.wait(guard, [&] { return count_ >= count; });
    }

private:
    Object* token_;
    std::mutex lock_;
    std::condition_variable done_;
    int count_ = 0;
};

TEST_F(CDSoundEngineTest, BatchLoadingFillsTheSlotsOnAWorkerThreadAndPostsCompletion) {
    LoadCompletion completion;
    std::vector<Ref<CDBufferLoadRequest>> requests;
    std::vector<CDBufferLoadRequest*> batch;
    // Slot 70 lies beyond the initial table, and the missing file must leave slot 1 invalid
    // without stopping the batch.
    for (auto [id, name] : {std::pair{0, "tone.wav"}, {1, "missing.wav"}, {70, "other.wav"}}) {
        requests.push_back(newObject<CDBufferLoadRequest>([&](CDBufferLoadRequest* r) { return r->init(id, name); }));
        batch.push_back(requests.back().get());
    }
    engine->loadBuffersAsynchronously(batch);
    // An empty batch also posts a completion, which is why the test waits for two.
    engine->loadBuffersAsynchronously({});
    completion.waitFor(2);
    // Progress reads 1 once both batches are done.
    EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_TRUE(engine->validateBufferId(0));
    EXPECT_FALSE(engine->validateBufferId(1));
    EXPECT_TRUE(engine->validateBufferId(70));
}

TEST_F(CDSoundEngineTest, WithoutAnAudioDeviceTheEngineIsSilentAndSaysSoOnce) {
    // The shared engine is released first. The next line then leaves no output device for the
    // engines made afterwards.
    engine = nullptr;
    setAudioOutputLoopback(false);
    LogCapture log;
    Ref<CDSoundEngine> silent = newObject<CDSoundEngine>();
    Ref<CDSoundEngine> again = newObject<CDSoundEngine>();
    EXPECT_FALSE(silent->functioning());
    EXPECT_FALSE(silent->loadBuffer(0, "tone.wav"));
    EXPECT_EQ(silent->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kAudioFailedSoundId);
    EXPECT_EQ(silent->soundSourceForSound(0, 0), nullptr);
    silent->stopAllSounds();
    silent->setMasterGain(0.3f);
    // With no device the calls do nothing, but the master gain is still stored and read back.
    EXPECT_FLOAT_EQ(silent->masterGain(), 0.3f);
    // Logged once for the whole process, so at most once here.
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("without sound") != std::string::npos;
    EXPECT_LE(lines, 1);
}

}  // namespace
