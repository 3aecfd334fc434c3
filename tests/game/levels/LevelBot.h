#pragma once
// LevelBot: a simple driver that plays a level as a player does, with the
// accelerator, the brake and the tilt, and reads only what a player sees: the
// truck's angle and speed, whether its wheels are on the ground, the goods in
// its bed, the shelf, and the road ahead (the terrain and the modules on the
// screen).
//
// It rolls on from its start until its bed lies where the goods come down
// off the shelf, waits there until enough goods lie in the bed, then drives:
// at full speed where the time is short, at a speed chosen for the road ahead
// where it is not; it keeps the chassis parallel to the ground, levels it for
// the landing while in the air, and backs up to try again when it is stuck.

#include <optional>

#include "game/rules/HeldPedals.h"

class LevelRules;

// One tilt sample for the accelerometer: the device's acceleration along y.
struct BotTilt {
    double y;
};

class LevelBot {
public:
    // Waits at the shelf until `waitFor` goods lie in the bed (or no more
    // can come, or for as long as a player would), then drives; a truck that
    // keeps its goods goes down long steep slopes slowly, and a phone's one
    // slows for the sharpest crests too.
    LevelBot(const LevelRules& level, int waitFor, bool tablet, bool keepTheGoods = false);
    // The load for a pass: the goods the level needs and a few more, as many
    // as the truck's pace leaves time for.
    static int goodsForThePass(const LevelRules& level, int goodsNeeded, bool tablet);
    // The load for stars: every goods the level queues.
    static int everyGoods(const LevelRules& level);

    // The controls for the next frame: the pedals, and a tilt sample when one
    // is due (every sixth frame, the accelerometer's tenth of a second).
    PedalKeys pedals();
    std::optional<BotTilt> tilt();
    // Called once a frame after the frame ran.
    void frameDone();

    bool loading() const { return loading_; }

private:
    // Distances and speeds in the device's own metres: a tablet's world and
    // truck are twice a phone's.
    double unit() const { return tablet_ ? 2.0 : 1.0; }
    // Goods in the bed or falling into it.
    int goodsLoaded() const;
    // Every goods is released and each lies in the bed or is lost.
    bool noMoreToCome() const;
    bool onTheGround() const;
    // The height of the road (terrain or a module's top) at x, seen from
    // above the truck: metres.
    double roadHeight(double x) const;
    // The road's angle under and just ahead of the truck, radians.
    double roadAngle(double ahead) const;
    double targetSpeed() const;
    // Where the middle of the truck stands to catch the goods: x, metres.
    double loadingSpot() const;
    // The pedals that bring the truck there and keep it there.
    PedalKeys holdUnderTheLanding() const;
    double speed() const;

    const LevelRules& level_;
    int waitFor_;
    bool tablet_;
    bool keepTheGoods_;
    bool loading_ = true;
    int frame_ = 0;
    int stuckFrames_ = 0;
    int reverseFrames_ = 0;
    bool accelerating_ = false;
};
