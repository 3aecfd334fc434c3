/*
 * Plays a level on its rules alone, one 1/60 s frame at a time. The constructor builds the rules
 * from the level's build terms and starts them with the level terms and the member saved game.
 * Each frame steps the goods flight, then the level step, then the one-second clock. The first
 * frame only arms the level step and the clock, and a flight's first frame only starts it. After
 * each step that can raise events, follow reads the rules' events and sets the pedals, the flight
 * and the pass or fail outcome that the accessors report.
 */
#include "tests/game/levels/RulesPlay.h"

#include "game/levels/LevelTables.h"
#include "game/rules/DefinedLevel.h"
#include "game/screens/level/DeviceOrientation.h"
#include "game/screens/level/GameLevelTerms.h"

namespace {

// A goods' flight to the finish and the pause after it.
constexpr double kFlightSeconds = 1.2;
// The clock ticks once a full second of frame time has gathered; the counter is then reset to 0,
// not reduced, so any time past the second is dropped.
constexpr double kClockSeconds = 1.0;

}  // namespace

RulesPlay::RulesPlay(const LevelDefinition& level) {
    // The build terms are read once: they build the level and also give the window width that each
    // clock tick is handed later.
    const LevelBuildTerms terms = gameBuildTerms(level.number);
    DefinedLevel shape(level);
    rules_.build(terms, shape);
    // begin is given the saved_ member, so the rules start from this play's own saved game and
    // write into it.
    rules_.begin(gameLevelTerms(level.number), saved_);
    windowWidth_ = terms.window.width;
}

void RulesPlay::tilt(double y) {
    // The rules are told only whether the status bar stands landscape-left; any other orientation
    // is passed as false.
    rules_.tilt(y, statusBarOrientation() == kInterfaceOrientationLandscapeLeft);
}

void RulesPlay::frame(PedalKeys keys) {
    // The flight steps before the armed check and before the level step, so a pending count is
    // taken ahead of that frame's physics.
    stepFlight();
    // The very first frame only arms: it runs no level step and adds no clock time.
    if (!armed_) {
        armed_ = true;
        return;
    }
    levelFrame(keys);
    clockElapsed_ += kFrameSeconds;
    if (clockElapsed_ >= kClockSeconds) {
        clockSecond();
        clockElapsed_ = 0;
    }
}

void RulesPlay::stepFlight() {
    // A flight's first frame counts no time; after that, 1.2 s of frames pass before checkScores
    // counts the next goods, and follow may start the next flight from what that raised.
    if (!flying_) return;
    if (!flightStarted_) {
        flightStarted_ = true;
        return;
    }
    flightElapsed_ += kFrameSeconds;
    if (flightElapsed_ / kFlightSeconds < 1.0) return;
    flying_ = false;
    rules_.checkScores();
    follow();
}

void RulesPlay::levelFrame(PedalKeys keys) {
    // Once the rules have exited, the end tests are skipped. An end found this frame follows its
    // events and skips this frame's pedals and physics step.
    if (!rules_.exited() && rules_.testEndConditions()) {
        follow();
        return;
    }
    // followKeys is told whether pressing is allowed (the rules have not exited), and only a new
    // press reaches pressPedals.
    if (pedals_.followKeys(keys, !rules_.exited())) rules_.pressPedals(pedals_.brake(), pedals_.accelerator());
    // The advance runs on every armed frame, even after the end, with the pedals as currently
    // held.
    rules_.advance(kFrameSeconds, pedals_.brake(), pedals_.accelerator());
    follow();
}

void RulesPlay::clockSecond() {
    // Each second drops the next queued goods first, then ticks the clock, which needs the window
    // width.
    rules_.level().dropNextGoods();
    rules_.clockTick(windowWidth_);
}

// What the level layer does with the events that steer the play: the end lets
// go of the pedals, a delivered goods flies before the next is counted.
void RulesPlay::follow() {
    for (const LevelEvent& event : rules_.events()) {
        switch (event.kind) {
            case LevelEventKind::TrackEnd:
                pedals_.release();
                break;
            case LevelEventKind::Failed:
                pedals_.release();
                failed_ = true;
                failCause_ = event.value;
                break;
            case LevelEventKind::GoodsDelivered:
                flying_ = true;
                // A delivered goods restarts the flight from zero with its first frame uncounted,
                // so stepFlight holds back the next count for the full 1.2 s.
                flightStarted_ = false;
                flightElapsed_ = 0;
                break;
            case LevelEventKind::Passed:
                passed_ = true;
                // Passed carries the score in its value, as Failed carries its cause.
                score_ = event.value;
                break;
            default:
                break;
        }
    }
}
