// The game's sound as a player hears it, from the title through a level and
// back: the real application headless, its audio output mixed in step with
// the virtual clock (1/60 s of sound a frame) and recorded. The way is played
// twice, the second time with the music channel muted: the second recording
// holds the effects alone, and the first less the second is the music alone.

#include <gtest/gtest.h>

#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AppController.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDSoundEngine.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PassLevelLayer.h"
#include "game/world/GameRandom.h"
#include "game/world/mainSceneHud.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/game/screens/PlayableLevels.h"

namespace {

constexpr int kSecond = 60;
constexpr std::size_t kRate = 44100;
constexpr std::size_t kFrameSamples = kRate / kSecond;
constexpr double kSilent = -200;

// Below this a second counts as silent; the quietest second of the music is near -27 dBFS.
constexpr double kHeard = -40;
// How far an effect's first 50 ms stand above the music of the second before it, at least.
constexpr double kClearlyAbove = 8;
// The music stays a bed under the effects: never louder than this over the whole way.
constexpr double kLoudestMusic = -18;

struct PlayedEffect {
    std::string file;
    std::uint64_t frame;
    bool operator==(const PlayedEffect&) const = default;
};

// Interleaved stereo 16-bit samples; positions and lengths count sample frames.
struct Recording {
    std::vector<int16_t> samples;

    std::size_t length() const { return samples.size() / 2; }
    // dBFS of the mean square over [from, to), kSilent for nothing or digital silence.
    double level(std::size_t from, std::size_t to) const {
        to = std::min(to, length());
        if (from >= to) return kSilent;
        double sum = 0;
        for (std::size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        const double meanSquare = sum / static_cast<double>((to - from) * 2) / (32768.0 * 32768.0);
        return meanSquare > 0 ? 10 * std::log10(meanSquare) : kSilent;
    }
    Recording minus(const Recording& other) const {
        Recording difference{samples};
        for (std::size_t i = 0; i < std::min(samples.size(), other.samples.size()); ++i)
            difference.samples[i] = static_cast<int16_t>(std::clamp(samples[i] - other.samples[i], -32768, 32767));
        return difference;
    }
};

// Where a sound starts near a position of a recording that holds effects only:
// the first 5 ms that are heard and rise 10 dB over the 5 ms a frame earlier.
std::size_t onsetNear(const Recording& effects, std::size_t position) {
    constexpr std::size_t kStep = kRate / 200;
    const std::size_t from = position - std::min(position, 2 * kFrameSamples);
    for (std::size_t at = from; at <= position + 3 * kFrameSamples; at += kStep) {
        const double now = effects.level(at, at + kStep);
        const std::size_t earlier = at - std::min(at, kFrameSamples);
        const double before = earlier < at ? effects.level(earlier, earlier + kStep) : kSilent;
        if (now > kHeard && now >= before + 10) return at;
    }
    return SIZE_MAX;
}

class GameSound : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AppController::registerClasses();
        gameRandom().seed(1);  // the level a fresh launch builds, on both ways
        GameManager::sharedGameManager()->setMusicStarter(nullptr);
        SimpleAudioEngine::setEffectObserver(
            [this](const std::string& file) { played_.push_back({file, shell().framesRun()}); });
    }
    void TearDown() override {
        if (recorder_) recorder_->invalidate();
        recorder_ = nullptr;
        ScreenTest::TearDown();
    }

    struct Way {
        Recording recording;
        std::vector<PlayedEffect> played;
        std::uint64_t firstFrame = 0;  // the frame whose sound the recording starts with
    };

    // The title, Play, level 1, tilt steering; in the level the accelerator
    // from rest and again while moving, the brake; the pause screen and its
    // Restart; the focus lost and back (the pause screen again, and Resume);
    // the truck tipped over by the tilt until it is wrecked; the level-end
    // screen, Menu, the title.
    Way playTheWay(bool musicMuted) {
        launch(std::make_unique<AppController>());
        if (musicMuted) CDAudioManager::sharedManager()->backgroundMusic()->setMute(true);
        recorder_ = DisplayLink::displayLinkWithCallback([this](DisplayLink*) { record(); });
        recorder_->addToRunLoop(RunLoop::current());

        frames(kSecond / 2);
        tap(itemShowing(director()->runningScene(), "play.png"));
        settle();
        tap(buttonReading(director()->runningScene(), "1"));
        settle();
        tap(itemShowing(director()->runningScene(), "choose_steer_tilt.png"));
        settle();
        if (!runningLevel()) {
            ADD_FAILURE() << "level 1 did not open";
            return std::exchange(way_, {});
        }
        const CGPoint accelerator{window().width * 0.75, window().height * 0.5};
        const CGPoint brake{window().width * 0.25, window().height * 0.5};
        frames(3 * kSecond);  // the goods come into the bed
        hold(accelerator, 3 * kSecond);
        hold(accelerator, kSecond);
        hold(brake, kSecond / 2);

        tap(runningLevel()->hud()->pauseBtn());
        frames(kSecond / 2);
        tap(buttonReading(director()->runningScene(), "Restart"));
        settle();
        shell().resignActive();
        frames(kSecond);
        shell().becomeActive();
        frames(kSecond / 2);
        tap(buttonReading(director()->runningScene(), "Resume"));

        mainSceneLayer* level = runningLevel();
        if (!level) {
            ADD_FAILURE() << "the restarted level is not running";
            return std::exchange(way_, {});
        }
        shell().setTilt(0, 1, 0);
        for (int i = 0; i < 10 * kSecond && !level->truck()->Destroyed(); ++i) frames(1);
        shell().setTilt(0, 0, -1);
        for (int i = 0; i < 10 * kSecond && !levelEnd(); ++i) frames(1);
        EXPECT_NE(levelEnd(), nullptr);
        frames(2 * kSecond);  // the column of buttons comes up
        tap(buttonReading(director()->runningScene(), "Menu"));
        settle();
        EXPECT_NE(running<mainMenuScene>(), nullptr);
        frames(kSecond);

        way_.played = std::exchange(played_, {});
        return std::exchange(way_, {});
    }

private:
    void record() {
        if (way_.recording.samples.empty()) way_.firstFrame = shell().framesRun();
        CDSoundEngine* engine = CDAudioManager::sharedManager()->soundEngine();
        std::vector<int16_t> mixed = renderAudioOutput(alcGetContextsDevice(engine->openALContext()), kFrameSamples);
        mixed.resize(kFrameSamples * 2);
        way_.recording.samples.insert(way_.recording.samples.end(), mixed.begin(), mixed.end());
    }
    void hold(CGPoint at, int count) {
        touchDown(at);
        frames(count);
        touchUp(at);
    }
    PassLevelLayer* levelEnd() const { return firstNodeOf<PassLevelLayer>(director()->runningScene()); }

    Way way_;
    std::vector<PlayedEffect> played_;
    Ref<DisplayLink> recorder_;
};

TEST_F(GameSound, EverySecondSoundsAndEveryEffectStandsAboveTheMusicAtItsFrame) {
    const Way heard = playTheWay(false);
    TearDown();
    SetUp();
    const Way effectsOnly = playTheWay(true);
    ASSERT_FALSE(HasFailure()) << "the way was not played through";
    ASSERT_EQ(effectsOnly.played, heard.played) << "both ways must play the same effects at the same frames";
    ASSERT_EQ(effectsOnly.recording.length(), heard.recording.length());
    const Recording music = heard.recording.minus(effectsOnly.recording);

    for (std::size_t second = 0; second < heard.recording.length() / kRate; ++second) {
        const std::size_t from = second * kRate;
        EXPECT_GT(heard.recording.level(from, from + kRate), kHeard) << "second " << second << " is silent";
        EXPECT_GT(music.level(from, from + kRate), kHeard) << "no music in second " << second;
    }
    EXPECT_LT(music.level(0, music.length()), kLoudestMusic);

    std::set<std::string> files;
    for (const PlayedEffect& effect : heard.played) {
        files.insert(effect.file);
        SCOPED_TRACE(effect.file + " played at frame " + std::to_string(effect.frame));
        const std::size_t expected = (effect.frame - heard.firstFrame) * kFrameSamples;
        const std::size_t onset = onsetNear(effectsOnly.recording, expected);
        ASSERT_NE(onset, SIZE_MAX) << "no onset within frames -2 to +3";
        const double strike = effectsOnly.recording.level(onset, onset + kRate / 20);
        const double musicBefore = music.level(onset - std::min(onset, kRate), onset);
        EXPECT_GT(strike - musicBefore, kClearlyAbove) << strike << " dBFS over music at " << musicBefore << " dBFS";
    }
    EXPECT_EQ(files, (std::set<std::string>{"click.mp3", "accel.mp3", "star.mp3", "drop.mp3", "engine.mp3",
                                            "brake.mp3", "expose.mp3"}))
        << "the way no longer plays every effect it is meant to";
}

}  // namespace
