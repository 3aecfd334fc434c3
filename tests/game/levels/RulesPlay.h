#pragma once
// A level played on its rules alone, with no scene: the rules build the level
// from its definition with the game's terms, and the controls reach them as
// they reach the level layer, in the order the scheduler runs a frame of
// 1/60 s: the pass sequence's goods flights, then the level's frame, then its
// clock (both armed by the first frame, as the layer's timers are).

#include <cstdint>

#include "game/rules/HeldPedals.h"
#include "game/rules/LevelRules.h"
#include "game/screens/level/GameStateSavedGame.h"

struct LevelDefinition;

class RulesPlay {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    // The level on the device and saved game as they stand.
    explicit RulesPlay(const LevelDefinition& level);

    LevelRules& rules() { return rules_; }
    const LevelRules& rules() const { return rules_; }

    // A tilt sample, as the accelerometer hands it to the level.
    void tilt(double y);
    // One frame with the pedal keys held.
    void frame(PedalKeys keys);

    // The pass sequence or the fail ending reached the level's end.
    bool ended() const { return passed_ || failed_; }
    bool passed() const { return passed_; }
    int32_t score() const { return score_; }
    // The fail's cause (kFailedForGoodsOrTime or kFailedForTheWreck).
    int32_t failCause() const { return failCause_; }

private:
    void levelFrame(PedalKeys keys);
    void clockSecond();
    void stepFlight();
    void follow();

    LevelRules rules_;
    GameStateSavedGame saved_;
    HeldPedals pedals_;
    double windowWidth_ = 0;
    bool armed_ = false;
    double clockElapsed_ = 0;
    // A delivered goods' flight, 1.2 s until the next goods is counted; its
    // first frame counts no time.
    bool flying_ = false;
    bool flightStarted_ = false;
    double flightElapsed_ = 0;
    bool passed_ = false;
    bool failed_ = false;
    int32_t score_ = 0;
    int32_t failCause_ = 0;
};
