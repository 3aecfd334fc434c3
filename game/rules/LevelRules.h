#pragma once
// LevelRules: the rules of a level while it runs, apart from anything drawn
// or heard. It owns the level's physics world, the level built in it
// (LevelBuild: terrain, rewards, truck, shelf, goods queue) and keeps the
// clock, the score, the motor, the goods made and the end of the level; it
// reads the truck through LevelPieces (its own built level, or a test's) and
// pays through SavedGamePort.
//
// A frame is: testEndConditions (which may end the level and the frame), the
// steering (tilt, spin, pressPedals), then advance with the pedals. The clock
// ticks once a second; the pass sequence counts one goods per checkScores.
// After each of these calls, events() holds what happened, in order, for the
// screen to show.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/LevelEvents.h"
#include "game/rules/LevelPorts.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/WheelMotor.h"

class LevelBuild;
class LevelPhysics;
class LevelShape;
struct LevelBuildTerms;
class TerrainBodies;
class b2Body;
class b2World;

// Points and coins for a delivered goods of a type.
struct GoodsPrize {
    int32_t score = 0;
    int32_t coins = 0;
};

// The level's own values.
struct LevelTerms {
    int32_t level = 0;
    int32_t goodsNeeded = 0;
    // The seconds to play, the time cards included.
    int32_t seconds = 0;
    // The truck's size in points.
    float truckWidth = 0;
    float truckHeight = 0;
    WheelMotorTuning motor = WheelMotorTuning::phone();
    // The device kind: the steering's spin and kick scale with it.
    bool tablet = false;
    // Indexed by goods type, 1..VGT_TYPES_N.
    std::array<GoodsPrize, VGT_TYPES_N + 1> prizes{};
};

class LevelRules {
public:
    LevelRules();
    ~LevelRules();
    LevelRules(const LevelRules&) = delete;
    LevelRules& operator=(const LevelRules&) = delete;

    // Builds the level from its shape into the rules' world.
    LevelBuild& build(const LevelBuildTerms& terms, LevelShape& shape);
    // The level built; only after build.
    LevelBuild& level() const { return *build_; }
    // Starts the level on the level built.
    void begin(const LevelTerms& terms, SavedGamePort& saved);
    // Starts the level on other pieces, which outlive the rules' use of them.
    void begin(const LevelTerms& terms, LevelPieces& pieces, SavedGamePort& saved);

    LevelPhysics& physics() const { return *physics_; }
    // The level's static bodies, in the rules' world.
    TerrainBodies& terrain() const { return *terrain_; }
    b2World& world() const;
    // The goods made so far, as bodies in the rules' world.
    GoodsRecord& goods() { return goods_; }
    const GoodsRecord& goods() const { return goods_; }

    // Tests the end of the track, the time and the wreck, in that order;
    // true when one of them ended the level now (the frame then does nothing else).
    bool testEndConditions();
    // The chassis's spin from a sideways tilt (g) or the rotate buttons (+1
    // left, -1 right); nothing for a wrecked truck.
    void tilt(double tiltY, bool landscapeLeft);
    void spin(int turn);
    // A pedal was pressed, now holding these: revs, kicks a nearly still
    // truck off or brakes against the motor; nothing for a wrecked truck.
    void pressPedals(bool brakeHeld, bool acceleratorHeld);
    // The rest of the frame: the contact rules, the motor from the pedals,
    // the slow-down after the end, the fixed physics steps and the wreck test.
    void advance(double frameSeconds, bool brakeHeld, bool acceleratorHeld);
    // The clock's second: the countdown and the goods left behind; false once
    // the time left is below 0 (nothing then to show).
    bool clockTick(double windowWidth);
    // The contact rules of the records since the last call.
    void handleCollision();
    // The pass sequence: counts the next goods past the line or, with none
    // left, passes the level.
    void checkScores();
    // Goods past the finish line (groundMaxX - 1.5 truck widths), lost or not,
    // with or without a body.
    int32_t reallyLeftGoods() const;

    const std::vector<LevelEvent>& events() const { return events_; }

    bool exited() const { return exited_; }
    void setExited(bool exited) { exited_ = exited; }
    float motorSpeed() const { return motorSpeed_; }
    int32_t timeLeft() const { return timeLeft_; }
    void setTimeLeft(int32_t seconds) { timeLeft_ = seconds; }
    int32_t score() const { return score_; }
    const LevelTerms& terms() const { return terms_; }

private:
    void report(const LevelEvent& event) { events_.push_back(event); }
    void stopDriving();
    void failLevel(int32_t cause);
    void chargeRepairFee();
    void driveMotor(bool brakeHeld, bool acceleratorHeld);
    void slowDownAfterTheEnd();
    bool wallTouchesAWheel() const;
    bool leftWheelOnTheRoad() const;
    void loseGoods(int32_t goods);
    void collectReward(b2Body* reward);
    void deliverGoods(int32_t goods);
    void countNextGoods();
    void passTheLevel();
    void loseGoodsLeftBehind();
    double finishLine() const;

    std::unique_ptr<LevelPhysics> physics_;
    std::unique_ptr<TerrainBodies> terrain_;
    std::unique_ptr<LevelBuild> build_;
    GoodsRecord goods_;
    LevelPieces* pieces_ = nullptr;
    SavedGamePort* saved_ = nullptr;
    LevelTerms terms_;
    std::vector<LevelEvent> events_;
    float motorSpeed_ = 0;
    int32_t timeLeft_ = 0;
    int32_t score_ = 0;
    bool exited_ = false;
};
