/*
 * Drives CDAudioManager through the shared AudioTest fixture: background music on its channel,
 * mute and enable switches, session categories per mode, interruptions, application notifications
 * and interrupt target groups. Time passes only through advance, which renders the loopback
 * outputs and updates music players, so positions and endings follow sample counts. Interruptions
 * and activation refusals are played out on the shared AudioSession. Notifications are posted
 * through the default notification center, which the manager observes. The fixture ends the
 * manager after every test.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/audio/AudioSession.h"
#include "engine/audio/CDAudioInterruptTargetGroup.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDSoundEngine.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Counts completion callbacks so a test can check the listener fires exactly once.
class CompletionListener : public Object {
public:
    void musicFinished() { ++calls; }
    int calls = 0;
};

class CDAudioManagerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // At 44100 Hz, 22050 frames last half a second and other.wav lasts one second.
        writeTone("music.wav", 22050);  // half a second
        writeTone("other.wav", 44100);
    }
    static AudioSession& session() { return AudioSession::sharedInstance(); }
    static void post(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationName(name); }
};

TEST_F(CDAudioManagerTest, LoopingMusicOnChannelZeroKeepsPlayingAcrossPauseAndResume) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kAMStateInitialised);
    manager->playBackgroundMusic("music.wav", true);
    ASSERT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    // Looping 0.5 s for 1.2 s leaves the position at 1.2 − 2 × 0.5 = 0.2 s, within a frame step's
    // slack.
    advance(1.2);  // more than twice round
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    MusicPlayer* player = manager->backgroundMusic()->audioSourcePlayer();
    EXPECT_NEAR(player->currentTime(), 0.2, 0.05);

    manager->pauseBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    const double pausedAt = player->currentTime();
    advance(0.5);
    // Rendering while paused must not move the position at all, hence an exact comparison.
    EXPECT_EQ(player->currentTime(), pausedAt);

    manager->resumeBackgroundMusic();
    advance(0.25);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_NEAR(player->currentTime(), pausedAt + 0.25, 0.05);  // on from where it paused
    advance(1.0);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, TheMusicSoundsInTheSoundEnginesOutputThroughAChangeOfMusic) {
    // One output for effects and music: a sound card or a file writer takes one stream.
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // The device behind the sound engine's context; music has to be mixed into this same device,
    // not a separate one.
    ALCdevice* output = alcGetContextsDevice(manager->soundEngine()->openALContext());
    ASSERT_NE(output, nullptr);
    EXPECT_LT(peakOfNextFrames(output, 512), 8);  // the dither alone
    for (const char* file : {"music.wav", "other.wav", "music.wav"}) {
        manager->playBackgroundMusic(file, true);
        // The tone's 12000 peak must appear right after each change of file, including the return
        // to the first one.
        EXPECT_GT(peakOfNextFrames(output, 512), 4000) << file;
    }
}

TEST_F(CDAudioManagerTest, MusicWithoutLoopsEndsAndTellsTheCompletionListener) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    Ref<CompletionListener> listener = newObject<CompletionListener>();
    manager->setBackgroundMusicCompletionListener(listener, SEL(CompletionListener, musicFinished));
    manager->playBackgroundMusic("music.wav", false);
    // One extra loop makes two plays, 1.0 s in all: still playing at 0.8 s, finished by 1.3 s, and
    // rewound to 0.
    manager->backgroundMusic()->setNumberOfLoops(1);  // plays twice
    advance(0.8);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(listener->calls, 0);
    advance(0.5);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer()->currentTime(), 0.0);
    // Further time must not call the listener again.
    advance(0.5);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(CDAudioManagerTest, PlayingTheSameFileAgainRestartsItWithTheSamePlayer) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic("music.wav", true);
    advance(0.25);
    MusicPlayer* player = manager->backgroundMusic()->audioSourcePlayer();
    EXPECT_GT(player->currentTime(), 0.2);
    // The same path again rewinds the existing player instead of creating one; a new path replaces
    // the source file.
    manager->playBackgroundMusic("music.wav", true);
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer(), player);
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    manager->playBackgroundMusic("other.wav", true);
    EXPECT_EQ(manager->backgroundMusic()->audioSourceFilePath(), "other.wav");
}

TEST_F(CDAudioManagerTest, ModeTwoWithOtherAudioPlayingLoadsButNeverStartsTheMusic) {
    // With other audio playing, the manager starts in the ambient category and will not play
    // music, yet it still loads the player with its volume and loops set to -1.
    session().setOtherAudioPlaying(true);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(session().category(), AVAudioSessionCategoryAmbient);
    EXPECT_FALSE(manager->willPlayBackgroundMusic());
    manager->backgroundMusic()->setVolume(0.5f);
    manager->playBackgroundMusic("music.wav", true);
    ASSERT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.5f);
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer()->numberOfLoops(), -1);
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    struct Case {
        int mode;
        const char* category;
        bool music;
    };
    // Each mode maps to a session category; mode 9 gets the same answer as mode 0.
    for (const Case& c : {Case{0, AVAudioSessionCategoryAmbient, false}, Case{1, AVAudioSessionCategorySoloAmbient, true},
                          Case{3, AVAudioSessionCategoryPlayback, true}, Case{4, AVAudioSessionCategoryPlayAndRecord, true},
                          Case{9, AVAudioSessionCategoryAmbient, false}}) {
        manager->setMode(c.mode);
        EXPECT_EQ(session().category(), c.category) << c.mode;
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music) << c.mode;
    }
}

TEST_F(CDAudioManagerTest, MutedManagerLoadsSilentlyAndUnmutingDoesNotStartTheMusic) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // Muting loads the player at volume 0 without playing; unmuting restores volume 1 but leaves
    // starting to the caller.
    manager->setMute(true);
    EXPECT_TRUE(manager->soundEngine()->mute());
    manager->playBackgroundMusic("music.wav", true);
    MusicPlayer* player = manager->backgroundMusic()->audioSourcePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->volume(), 0.0f);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->setMute(false);
    EXPECT_EQ(player->volume(), 1.0f);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    manager->playBackgroundMusic("music.wav", true);
    // Disabling stops the music, disables the sound engine and makes later play calls do nothing.
    manager->setEnabled(false);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->soundEngine()->enabled());
    manager->playBackgroundMusic("music.wav", true);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, InterruptionIsHandledOnceAndABadContextResumesIt) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    ALCcontext* context = manager->soundEngine()->openALContext();
    ASSERT_EQ(alcGetCurrentContext(), context);
    manager->playBackgroundMusic("music.wav", true);
    writeTone("click.wav", 100);
    ASSERT_TRUE(manager->soundEngine()->loadBuffer(0, "click.wav"));
    session().setActive(true);

    // The second begin must be ignored: the first clears the current OpenAL context, deactivates
    // the session and stops the music.
    session().beginInterruption();
    session().beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(session().isActive());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    // Ending without the resume flag leaves the manager interrupted with no context.
    session().endInterruption(false);
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // A play without a context fails and posts "kCDN_BadAlContext", which resumes.
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    // The failed play is what restores the context and reactivates the session, through the posted
    // notification.
    EXPECT_EQ(manager->soundEngine()->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kAudioNoSource);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_TRUE(session().isActive());
}

TEST_F(CDAudioManagerTest, RefusedActivationIsRetriedTenTimesAndTheContextComesBackAnyway) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    std::vector<double> sleeps;
    session().setSleeper([&](double seconds) { sleeps.push_back(seconds); });
    session().beginInterruption();
    // Eleven refusals cover the first attempt plus ten retries, with ten 0.5 s sleeps recorded, so
    // the session stays inactive; the context comes back all the same.
    session().refuseActivations(11);
    session().endInterruption(true);
    EXPECT_EQ(sleeps, std::vector<double>(10, 0.5));
    EXPECT_FALSE(session().isActive());
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
}

TEST_F(CDAudioManagerTest, ResignBehaviourOneResumesOnlyTheChannelsThatWerePlaying) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // Stop-and-play: resigning stops playing channels and drops to ambient; becoming active
    // restores solo ambient and resumes only channels that were playing, so the loaded but stopped
    // second source stays silent.
    manager->setResignBehavior(kAMRBStopPlay, true);
    manager->playBackgroundMusic("music.wav", true);
    CDLongAudioSource* second = manager->audioSourceLoad("other.wav", kASC_Right);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
    EXPECT_FALSE(second->isPlaying());

    post(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(session().category(), AVAudioSessionCategoryAmbient);
    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(session().category(), AVAudioSessionCategorySoloAmbient);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(second->isPlaying());
    // Termination stops the music too.
    post(UIApplicationWillTerminateNotification);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, TargetGroupPassesItsSwitchesToEveryMember) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    Ref<CDAudioInterruptTargetGroup> group = newObject<CDAudioInterruptTargetGroup>();
    group->addAudioInterruptTarget(manager->soundEngine());
    group->setMute(true);
    // A member added after setMute(true) is expected to be muted as well, and setMute(false) then
    // clears both.
    group->addAudioInterruptTarget(manager->audioSourceForChannel(kASC_Right));
    EXPECT_TRUE(manager->soundEngine()->mute());
    EXPECT_TRUE(manager->audioSourceForChannel(kASC_Right)->mute());
    group->setMute(false);
    EXPECT_FALSE(manager->soundEngine()->mute());
    EXPECT_FALSE(manager->audioSourceForChannel(kASC_Right)->mute());
    // Once removed, the engine is untouched by setEnabled(false).
    group->removeAudioInterruptTarget(manager->soundEngine());
    group->setEnabled(false);
    EXPECT_TRUE(manager->soundEngine()->enabled());
    EXPECT_FALSE(manager->audioSourceForChannel(kASC_Right)->enabled());
}

TEST_F(CDAudioManagerTest, MissingOrUnplayableMusicLeavesTheChannelWithoutPlayer) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    writeBytes("broken.ogg", std::vector<uint8_t>(100, 7));
    // A missing file, an undecodable one and a path outside the bundle all leave no player; the
    // channel's other calls must still work without one.
    for (const char* name : {"nothing.mp3", "broken.ogg", "../music.wav"}) {
        manager->playBackgroundMusic(name, true);
        EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer(), nullptr) << name;
        EXPECT_FALSE(manager->isBackgroundMusicPlaying());
        manager->pauseBackgroundMusic();
        manager->rewindBackgroundMusic();
        manager->backgroundMusic()->setVolume(0.3f);
    }
}

TEST(CDAudioManagerProcessTest, AsynchronousStartCreatesTheManagerOnAWorker) {
    // The threadsafe style runs the body in a child process, so the manager starts uninitialised
    // whatever earlier tests did.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Right after the asynchronous start, the state is initialising or initialised, and
    // sharedManager gives a manager in FxOnly mode whose engine is not functioning without a
    // driver; exit code 0 reports success.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            const bool fresh = CDAudioManager::sharedManagerState() == kAMStateUninitialised;
            CDAudioManager::initAsynchronously(kAMM_FxOnly);
            const int state = CDAudioManager::sharedManagerState();
            CDAudioManager* manager = CDAudioManager::sharedManager();
            const bool ok = fresh && (state == kAMStateInitialising || state == kAMStateInitialised) &&
                            manager->mode() == kAMM_FxOnly && !manager->soundEngine()->functioning();
            CDAudioManager::end();
            std::exit(ok && CDAudioManager::sharedManagerState() == kAMStateInitialised ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
