/*
 * Drives the simple facade over the shared audio manager. Effects are named by file, and a buffer
 * manager maps those names to sound-id slots of the manager's sound engine. Music volume lives in
 * the music channel's player, and effects volume in the engine's master gain. The facade and
 * manager are process-wide singletons. SetUp writes the four tone files the tests may load.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDBufferManager.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class SimpleAudioEngineTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        for (const char* name : {"click.wav", "drop.wav", "star.wav", "bgaudio.wav"}) writeTone(name, 4410);
    }
    // The engine the facade plays on, reached through the shared manager.
    static CDSoundEngine* engine() { return CDAudioManager::sharedManager()->soundEngine(); }
};

TEST_F(SimpleAudioEngineTest, AnEffectPlaysOnItsFirstRequestAndReachesTheOutput) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    EXPECT_EQ(audio, SimpleAudioEngine::sharedEngine());
    // The first request loads click.wav and plays it, with no preload needed.
    const uint32_t source = audio->playEffect("click.wav");
    ASSERT_NE(source, kAudioFailedSoundId);
    ASSERT_NE(source, kAudioNoSource);
    ALCdevice* device = alcGetContextsDevice(engine()->openALContext());
    EXPECT_GT(peakOfNextFrames(device, 512), 4000);
    audio->stopEffect(source);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    audio->stopEffect(kAudioNoSource);  // a name OpenAL does not know: the error is dropped
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Ids are handed out in order. Asking again for a known name returns its id, and asking without
// loading for an unknown name answers -1.
TEST_F(SimpleAudioEngineTest, SoundIdsAreHandedOutInOrderAndFreedIdsComeBackFirst) {
    SimpleAudioEngine::sharedEngine();
    Ref<CDBufferManager> buffers =
        newObject<CDBufferManager>([](CDBufferManager* b) { return b->initWithEngine(engine()); });
    EXPECT_EQ(buffers->bufferForFile("click.wav", true), 0);
    EXPECT_EQ(buffers->bufferForFile("drop.wav", true), 1);
    EXPECT_EQ(buffers->bufferForFile("click.wav", true), 0);
    EXPECT_EQ(buffers->bufferForFile("star.wav", false), -1);
    // Freeing drop (1) and then click (0) unloads both slots, so slot 0 no longer validates.
    buffers->releaseBufferForFile("drop.wav");
    buffers->releaseBufferForFile("click.wav");
    EXPECT_FALSE(engine()->validateBufferId(0));
    EXPECT_EQ(buffers->bufferForFile("star.wav", true), 0);  // the most recently freed first
    // Each failed load hands its id back, so the retries reuse id 1. That leaves 1 for drop and a
    // fresh 2 for click.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(buffers->bufferForFile("missing.wav", true), -1);
    EXPECT_EQ(buffers->bufferForFile("drop.wav", true), 1);  // the failures kept reusing the same id
    EXPECT_EQ(buffers->bufferForFile("click.wav", true), 2);
    // Keyed by the name as given: the full path is another entry.
    EXPECT_EQ(buffers->bufferForFile(bundle() + "/click.wav", true), 3);
}

// Each name gets its own log capture, so every expectation checks a log line from that name's call
// alone.
TEST_F(SimpleAudioEngineTest, BadSoundFilesGiveTheFailedSoundIdAndALogLine) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    writeBytes("truncated.wav", {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'W', 'A', 'V', 'E'});
    writeBytes("noise.mp3", std::vector<uint8_t>(64, 0xEE));
    for (const char* name : {"missing.mp3", "truncated.wav", "noise.mp3", "../click.wav", ""}) {
        LogCapture log;
        EXPECT_EQ(audio->playEffect(name), kAudioFailedSoundId) << name;
        EXPECT_FALSE(log.lines().empty()) << name;
    }
    // A missing file gives no sound source. A good file still plays afterwards, so earlier
    // failures did not disable anything.
    EXPECT_EQ(audio->soundSourceForFile("missing.mp3"), nullptr);
    EXPECT_NE(audio->playEffect("click.wav"), kAudioFailedSoundId);
}

TEST_F(SimpleAudioEngineTest, VolumesLiveInTheMusicChannelAndTheEngine) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    EXPECT_EQ(audio->backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->effectsVolume(), 1.0f);
    // Volumes set before any music plays are kept. The music volume is applied to the player once
    // playBackgroundMusic creates it.
    audio->setBackgroundMusicVolume(0.0f);
    audio->setEffectsVolume(0.0f);
    audio->playBackgroundMusic("bgaudio.wav");
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    CDLongAudioSource* music = CDAudioManager::sharedManager()->backgroundMusic();
    ASSERT_NE(music->audioSourcePlayer(), nullptr);
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.0f);
    // Played through the facade, music loops without end.
    EXPECT_EQ(music->numberOfLoops(), -1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Effects volume is the engine's master gain.
    EXPECT_EQ(engine()->masterGain(), 0.0f);
    audio->setBackgroundMusicVolume(1.0f);
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 1.0f);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, MuteAndEnabledReachTheManagerOnlyOnAChange) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // The facade remembers its own mute flag and forwards only changes. Since it still holds NO,
    // the setMute(false) below never reaches the manager.
    manager->setMute(true);
    audio->setMute(false);  // already NO in the facade: nothing is sent
    EXPECT_TRUE(manager->mute());
    audio->setMute(true);
    audio->setMute(false);
    EXPECT_FALSE(manager->mute());

    // Disabling through the facade reaches the manager, and effects fail until it is enabled
    // again.
    audio->setEnabled(false);
    EXPECT_FALSE(manager->enabled());
    EXPECT_EQ(audio->playEffect("click.wav"), kAudioFailedSoundId);
    audio->setEnabled(true);
    EXPECT_NE(audio->playEffect("click.wav"), kAudioFailedSoundId);
}

TEST_F(SimpleAudioEngineTest, ASoundSourceFromAFileIsTakenFromGroupZero) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    CDSoundSource* sound = audio->soundSourceForFile("star.wav");
    ASSERT_NE(sound, nullptr);
    // star.wav is the first file loaded here, so it gets slot 0.
    EXPECT_EQ(sound->soundId(), 0);
    EXPECT_FLOAT_EQ(sound->durationInSeconds(), 0.1f);
}

TEST_F(SimpleAudioEngineTest, WithoutAnAudioDeviceTheGameGoesOnSilently) {
    // With no output device, every facade call below must return without effect, while volume
    // values are still stored.
    setAudioOutputLoopback(false);
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    EXPECT_FALSE(engine()->functioning());
    EXPECT_EQ(audio->playEffect("click.wav"), kAudioFailedSoundId);
    audio->preloadEffect("drop.wav");
    audio->unloadEffect("drop.wav");
    audio->playBackgroundMusic("bgaudio.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.0f);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(audio->effectsVolume(), 0.5f);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    // end destroys the shared facade. The next sharedEngine builds a new one, which is still
    // silent.
    SimpleAudioEngine::end();
    EXPECT_EQ(SimpleAudioEngine::sharedEngine()->playEffect("click.wav"), kAudioFailedSoundId);
}

}  // namespace
