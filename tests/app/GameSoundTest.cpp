// The game's sound as a player hears it, from the title through a level and
// back: the real application headless, its audio output mixed in step with
// the virtual clock (1/60 s of sound a frame) and recorded. The way is played
// twice, the second time with the music channel muted: the second recording
// holds the effects alone, and the first less the second is the music alone.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AppController.h"
#include "engine/audio/CDAudioDecoding.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDSoundEngine.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/world/GameRandom.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/support/SourceTree.h"

namespace {

constexpr int kSecond = 60;
constexpr std::size_t kRate = 44100;
constexpr std::size_t kFrameSamples = kRate / kSecond;
constexpr double kSilent = -200;

// Below this a second counts as silent; the quietest second of the music is near -27 dBFS.
constexpr double kHeard = -40;
// An effect is found where its waveform matches the recording at least this well.
constexpr double kRecognised = 0.5;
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

// An effect's first 100 ms as the output plays it: its file decoded and
// brought to the output's rate by linear interpolation, as the mixer does.
std::vector<double> effectStart(const std::string& file) {
    CDAudioData data;
    if (!loadAudioData(sourceTree() + "/resources/" + file, data) || data.format != AL_FORMAT_MONO16 ||
        data.frequency <= 0)
        return {};
    std::vector<double> source(data.pcm.size() / 2);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<int16_t>(data.pcm[2 * i] | (data.pcm[2 * i + 1] << 8));
    const double step = static_cast<double>(data.frequency) / kRate;
    std::vector<double> played;
    for (std::size_t i = 0; i < kRate / 10 && (i + 1) * step < static_cast<double>(source.size() - 1); ++i) {
        const double at = static_cast<double>(i) * step;
        const auto whole = static_cast<std::size_t>(at);
        played.push_back(source[whole] + (source[whole + 1] - source[whole]) * (at - static_cast<double>(whole)));
    }
    return played;
}

// Where an effect lies in the effects-only recording near a position: the
// start, within frames -2 to +3, whose left channel best matches the
// effect's own waveform. Other effects sounding at the same time lower the
// match but do not move it; the least-squares gain of the match gives the
// effect's own level there, apart from them.
struct FoundEffect {
    std::size_t at = SIZE_MAX;
    double match = 0;  // normalised correlation, 1 for the effect alone at any gain
    double level = kSilent;  // dBFS of the effect's first 50 ms as mixed
};

FoundEffect findEffect(const Recording& effects, const std::vector<double>& start, std::size_t position) {
    FoundEffect best;
    double startEnergy = 0, strikeEnergy = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        startEnergy += start[i] * start[i];
        if (i < kRate / 20) strikeEnergy += start[i] * start[i];
    }
    if (startEnergy == 0) return best;
    const std::size_t from = position - std::min(position, 2 * kFrameSamples);
    for (std::size_t at = from; at <= position + 3 * kFrameSamples && at + start.size() <= effects.length(); ++at) {
        double product = 0, energy = 0;
        for (std::size_t i = 0; i < start.size(); ++i) {
            const double sample = effects.samples[2 * (at + i)];
            product += sample * start[i];
            energy += sample * sample;
        }
        const double match = energy > 0 ? product / std::sqrt(energy * startEnergy) : 0;
        if (match > best.match) {
            const double gain = product / startEnergy;
            const double meanSquare = gain * gain * strikeEnergy / (kRate / 20) / (32768.0 * 32768.0);
            best = {at, match, meanSquare > 0 ? 10 * std::log10(meanSquare) : kSilent};
        }
    }
    return best;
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
        const FoundEffect found = findEffect(effectsOnly.recording, effectStart(effect.file), expected);
        ASSERT_GT(found.match, kRecognised) << "not found within frames -2 to +3";
        const double musicBefore = music.level(found.at - std::min(found.at, kRate), found.at);
        EXPECT_GT(found.level - musicBefore, kClearlyAbove)
            << found.level << " dBFS over music at " << musicBefore << " dBFS";
    }
    EXPECT_EQ(files, (std::set<std::string>{"click.mp3", "accel.mp3", "star.mp3", "drop.mp3", "engine.mp3",
                                            "brake.mp3", "expose.mp3"}))
        << "the way no longer plays every effect it is meant to";
}

}  // namespace
