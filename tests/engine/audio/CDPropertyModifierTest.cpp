/*
 * Checks the float curves that property modifiers map progress through, and the faders built on
 * those curves. Each fader turns a progress value into one audio property of its target. With
 * stop-when-complete set, a progress of 1 also stops or pauses that target. Objects are made
 * through newObject with an init callback and held in Ref.
 */
#include <cmath>
#include <limits>

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDPropertyModifier.h"
#include "engine/audio/CDSoundEngine.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Shorthand for an interpolator of the given curve type running from start to end.
Ref<CDFloatInterpolator> curve(int type, float start, float end) {
    return newObject<CDFloatInterpolator>([&](CDFloatInterpolator* i) { return i->init(type, start, end); });
}

// Exact float equality is intended, because each row pins the value interpolate returns. Rows with
// t past 1 land on end. The unknown type 7 gives end at 1.5 but 0 at 0.5. A NaN progress on a
// linear curve comes out as end.
TEST(CDFloatInterpolatorTest, CurvesGiveTheirExactValues) {
    struct Case {
        int type;
        float start, end, t, expected;
    };
    const Case cases[] = {
        {kIT_Linear, 0, 1, 0.25f, 0.25f},
        {kIT_SCurve, 0, 1, 0.25f, 0.15625f},
        {kIT_SCurve, 0, 1, 0.5f, 0.5f},
        {kIT_Exponential, 0, 1, 0.0f, 0.0f},
        {kIT_Exponential, 0, 1, 0.5f, 0.030249999836f},
        {kIT_Exponential, 0, 1, 0.9f, 0.49899992f},
        {kIT_Exponential, 1, 0, 0.1f, 0.5f},
        {kIT_Exponential, 1, 0, 0.5f, 0.03125f},
        {kIT_Linear, 2, 4, 1.5f, 4.0f},
        {kIT_SCurve, 2, 4, 1.0f, 4.0f},
        {kIT_Exponential, 2, 4, 1.5f, 4.0f},
        {7, 2, 4, 1.5f, 4.0f},
        {7, 2, 4, 0.5f, 0.0f},
        {kIT_Linear, 2, 4, std::numeric_limits<float>::quiet_NaN(), 4.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curve(c.type, c.start, c.end)->interpolate(c.t), c.expected)
            << "type " << c.type << " from " << c.start << " to " << c.end << " at " << c.t;
}

// At t = 0.001 the rising exponential gives a value below its start of 0, so results of this curve
// are not confined to the range between start and end.
TEST(CDFloatInterpolatorTest, RisingExponentialDipsJustBelowItsStart) {
    EXPECT_LT(curve(kIT_Exponential, 0, 1)->interpolate(0.001f), 0.0f);
}

class CDPropertyModifierTest : public AudioTest {};

TEST_F(CDPropertyModifierTest, MusicFaderFollowsTheCurveAndPausesTheChannelAtTheEnd) {
    writeTone("music.wav", 22050);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic("music.wav", true);
    CDLongAudioSource* music = manager->backgroundMusic();
    // Fades linearly from the current volume to 0. The expected 0.75 at progress 0.25 follows from
    // a start of 1: 1 + (0 - 1) * 0.25 = 0.75.
    Ref<CDLongAudioSourceFader> fader = newObject<CDLongAudioSourceFader>(
        [&](CDLongAudioSourceFader* f) { return f->init(music, kIT_Linear, music->volume(), 0.0f); });
    EXPECT_EQ(fader->endValue(), 0.0f);
    // The allowable type is the class this modifier accepts as a target. The panner test below
    // shows that a target of another kind is left untouched.
    EXPECT_EQ(fader->_allowableType(), std::string("CDLongAudioSource"));
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.25f);
    EXPECT_EQ(music->volume(), 0.75f);
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.75f);
    EXPECT_TRUE(music->isPlaying());
    // Progress 1 sets the end value and, because stop was requested, takes the channel out of
    // playing. Resuming afterwards plays on at volume 0.
    fader->modify(1.0f);
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
    manager->resumeBackgroundMusic();  // plays on silently until the volume is raised
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.0f);
}

// The S-curve from 1 to 0 gives 0.5 at the midpoint, like the 0.5 row of the table. Moving the end
// value mid-fade makes progress 1 land on 0.25. Stop-when-complete then stops every engine source,
// this looping one included.
TEST_F(CDPropertyModifierTest, EngineFaderDrivesTheMasterGainAndStopsAllSounds) {
    writeTone("loop.wav", 4410);
    CDSoundEngine* engine = CDAudioManager::sharedManager()->soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, "loop.wav"));
    const uint32_t source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    Ref<CDSoundEngineFader> fader =
        newObject<CDSoundEngineFader>([&](CDSoundEngineFader* f) { return f->init(engine, kIT_SCurve, 1.0f, 0.0f); });
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    EXPECT_EQ(fader->_getTargetProperty(), 0.5f);
    fader->setEndValue(0.25f);
    fader->modify(1.0f);
    EXPECT_EQ(engine->masterGain(), 0.25f);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

// A sound-source panner handed the music channel, which is not its allowable type, neither writes
// nor reads it. The target property answers 0 and the music volume stays at 1.
TEST_F(CDPropertyModifierTest, AFaderOfTheWrongKindOfTargetLeavesItAlone) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    Ref<CDSoundSourcePanner> panner = newObject<CDSoundSourcePanner>(
        [&](CDSoundSourcePanner* p) { return p->init(manager->backgroundMusic(), kIT_Linear, 0.0f, 1.0f); });
    panner->setStopTargetWhenComplete(true);
    panner->modify(1.0f);
    EXPECT_EQ(panner->_getTargetProperty(), 0.0f);
    EXPECT_EQ(manager->backgroundMusic()->volume(), 1.0f);
}

}  // namespace
