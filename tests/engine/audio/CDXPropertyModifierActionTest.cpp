/*
 * Runs the fade actions that drive property modifiers under the director's action manager. Each
 * fade is started by a static helper that adds an action to the target's record. The test steps
 * the manager by hand with chosen deltas, so progress is exact: the first frame reports 0, and
 * each later frame adds delta divided by duration.
 */
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDPropertyModifier.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/audio/CDXPropertyModifierAction.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

class CDXPropertyModifierActionTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        writeTone("music.wav", 22050);
        writeTone("effect.wav", 4410);
        manager = CDAudioManager::sharedManager();
    }
    // The shared director's manager, which is where the static fade helpers add their actions.
    static CCActionManager* actions() { return CCDirector::sharedDirector()->actionManager(); }
    // One frame of the action manager with an injected delta.
    static void frame(double dt) { actions()->update(dt); }

    CDAudioManager* manager = nullptr;
};

// A 1 s linear fade to 0 over frames of 0, 0.5 and 0.5 gives volumes 1, 0.5 and 0. At the end the
// channel is paused and the action is gone.
TEST_F(CDXPropertyModifierActionTest, MusicFadeToSilenceEndsWithTheChannelPaused) {
    manager->playBackgroundMusic("music.wav", true);
    CDLongAudioSource* music = manager->backgroundMusic();
    CDXPropertyModifierAction::fadeBackgroundMusic(1.0, 0.0f, kIT_Linear, true);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(music), 1u);
    frame(0.0);
    EXPECT_EQ(music->volume(), 1.0f);
    frame(0.5);
    EXPECT_EQ(music->volume(), 0.5f);
    EXPECT_TRUE(music->isPlaying());
    frame(0.5);
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(music), 0u);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.0f);
}

TEST_F(CDXPropertyModifierActionTest, AChangeFromElsewhereStopsTheFadeAndKeepsTheNewValue) {
    CDSoundEngine* engine = manager->soundEngine();
    CDXPropertyModifierAction::fadeSoundEffects(1.0, 0.0f, kIT_Linear, false);
    frame(0.0);
    frame(0.25);
    EXPECT_EQ(engine->masterGain(), 0.75f);
    // A change from outside the fade makes the next frame stop the action instead of overwriting
    // 0.6.
    engine->setMasterGain(0.6f);
    frame(0.25);
    EXPECT_EQ(engine->masterGain(), 0.6f);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(engine), 0u);
}

TEST_F(CDXPropertyModifierActionTest, EffectFadeFollowsItsCurveAndStopsTheEffect) {
    CDSoundEngine* engine = manager->soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, "effect.wav"));
    Ref<CDSoundSource> effect(engine->soundSourceForSound(0, 0));
    ASSERT_TRUE(effect);
    effect->setLooping(true);
    effect->play();
    // Duration 2 s, so a frame of 0.2 gives t = 0.1. The further 1.8 brings t to 1, which sets
    // gain 0 and stops the effect.
    CDXPropertyModifierAction::fadeSoundEffect(2.0, 0.0f, kIT_Exponential, true, effect);
    frame(0.0);
    frame(0.2);  // t = 0.1: a falling exponential is half-way
    EXPECT_FLOAT_EQ(effect->gain(), 0.5f);
    EXPECT_TRUE(effect->isPlaying());
    frame(1.8);
    EXPECT_EQ(effect->gain(), 0.0f);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(CDXPropertyModifierActionTest, ACopyDrivesTheSameModifier) {
    CDLongAudioSource* music = manager->backgroundMusic();
    Ref<CDLongAudioSourceFader> fader = newObject<CDLongAudioSourceFader>(
        [&](CDLongAudioSourceFader* f) { return f->init(music, kIT_Linear, 1.0f, 0.5f); });
    CDXPropertyModifierAction* action = CDXPropertyModifierAction::actionWithDuration(1.0, fader);
    // The copy comes back with a reference owned by the caller, which adopt takes over.
    Ref<CDXPropertyModifierAction> copy = Ref<CDXPropertyModifierAction>::adopt(action->copy());
    // The copy shares the same fader, so running the copy moves the music volume from 1 to 0.5.
    EXPECT_EQ(copy->modifier(), fader.get());
    EXPECT_EQ(copy->duration(), 1.0);
    actions()->addAction(copy, music, false);
    frame(0.0);
    frame(1.0);
    EXPECT_EQ(music->volume(), 0.5f);
}

}  // namespace
