// The level's rules on plain bodies, with no scene: the end tests and their
// outcomes, the pass sequence's score and coins, the contact rules, the
// clock, and the steering's reactions.

#include "game/rules/LevelRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/world/BoundedTable.h"
#include "game/world/GoodsTypes.h"
#include "game/world/LevelPhysics.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/TerrainBodies.h"
#include "game/world/TruckTags.h"
#include "tests/game/rules/ScriptedPieces.h"

namespace {

constexpr float kTruckWidth = 100;
constexpr float kTruckHeight = 50;

class LevelRulesTest : public testing::Test {
protected:
    // The physics step backlog is a free global, not owned by the rules, so it is cleared before
    // and after each test to keep fixed steps from carrying over.
    void SetUp() override {
        resetPhysicsStepBacklog();
        world().SetGravity({0, -10});
    }
    void TearDown() override { resetPhysicsStepBacklog(); }

    b2World& world() { return rules.world(); }

    void begin(int32_t level, int32_t goodsNeeded, int32_t seconds) {
        LevelTerms terms{.level = level, .goodsNeeded = goodsNeeded, .seconds = seconds,
                         .truckWidth = kTruckWidth, .truckHeight = kTruckHeight};
        // Prize 1 pays 50 points and 5 coins for each goods of type 1 delivered.
        terms.prizes[1] = {50, 5};
        rules.begin(terms, pieces, saved);
    }

    // The kinds of the events the rules raised on their last call.
    std::vector<LevelEventKind> kinds() const {
        std::vector<LevelEventKind> seen;
        for (const LevelEvent& event : rules.events()) seen.push_back(event.kind);
        return seen;
    }

    // Runs the pass sequence as the screen does: each delivered goods flies
    // off, and the next count follows once its flight ends. Answers the events in order.
    std::vector<LevelEvent> finishThePassSequence() {
        // The first batch is what the end test raised. Each checkScores call answers a trailing
        // GoodsDelivered with the next count, and the loop stops when a batch ends in anything
        // else, such as Passed.
        std::vector<LevelEvent> all(rules.events().begin(), rules.events().end());
        while (!all.empty() && all.back().kind == LevelEventKind::GoodsDelivered) {
            rules.checkScores();
            all.insert(all.end(), rules.events().begin(), rules.events().end());
        }
        return all;
    }

    LevelRules rules;
    ScriptedPieces pieces{rules.world(), rules.goods()};
    ScriptedSavedGame saved;
};

using Kinds = std::vector<LevelEventKind>;
using enum LevelEventKind;

TEST_F(LevelRulesTest, EachEndOfTheLevelReportsItsOutcomeAndTheWreckCostsTheRepairFee) {
    struct Case {
        const char* what;
        bool atTheFinish;
        int goodsPastTheLine;
        bool destroyed;
        int32_t timeLeft;
        int32_t coins;
        Kinds events;
        int32_t cause;
        int32_t coinsAfter;
    };
    // Each case runs level 3, which needs 2 goods. Too few goods wins over a wreck and charges no
    // fee. The 10-coin fee is taken only from a purse that holds enough: 20 leaves 10, while 9
    // stays 9 and raises no RepairPaid.
    for (const Case& c : std::vector<Case>{
             {"finish with too few goods", true, 1, false, 9, 20, {TrackEnd, Failed}, kFailedForGoodsOrTime, 20},
             {"too few goods beats a wreck: no fee", true, 1, true, 9, 20, {TrackEnd, Failed}, kFailedForGoodsOrTime, 20},
             {"finish with a wrecked truck", true, 2, true, 9, 20, {TrackEnd, Failed, RepairPaid}, kFailedForTheWreck, 10},
             {"time out", false, 0, false, 0, 20, {TimeOut, Failed}, kFailedForGoodsOrTime, 20},
             {"wreck on the way", false, 0, true, 9, 20, {Failed, RepairPaid}, kFailedForTheWreck, 10},
             {"wreck with fewer coins than the fee", false, 0, true, 9, 9, {Failed}, kFailedForTheWreck, 9},
         }) {
        SCOPED_TRACE(c.what);
        LevelRules level;
        ScriptedPieces parts{level.world(), level.goods()};
        ScriptedSavedGame purse;
        purse.coins = c.coins;
        LevelTerms terms{.level = 3, .goodsNeeded = 2, .seconds = c.timeLeft, .truckWidth = kTruckWidth};
        level.begin(terms, parts, purse);
        // One point past maxX less the truck's width is at the finish; 500 is well short of it.
        parts.truckAt = {c.atTheFinish ? parts.maxX - kTruckWidth + 1 : 500, 100};
        parts.destroyed = c.destroyed;
        // The motor is set running so that the check that every end stops it at 0 can fail.
        parts.motorSpeed = 5;
        // Goods placed 10 points past the line at maxX less 1.5 truck widths count as past the
        // line.
        for (int i = 0; i < c.goodsPastTheLine; ++i) parts.addGoods({parts.maxX - 1.5 * kTruckWidth + 10, 100}, kPlainGoodsTag);

        ASSERT_TRUE(level.testEndConditions());
        Kinds seen;
        for (const LevelEvent& event : level.events()) {
            seen.push_back(event.kind);
            if (event.kind == Failed) {
                EXPECT_EQ(event.value, c.cause);
            }
            if (event.kind == RepairPaid) {
                EXPECT_EQ(event.coins, -10);
            }
        }
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(purse.coins, c.coinsAfter);
        // Every end exits the level, stops the motor, and records no passed level.
        EXPECT_TRUE(level.exited());
        EXPECT_EQ(parts.motorSpeed, 0);
        EXPECT_TRUE(purse.passed.empty());
    }
}

TEST_F(LevelRulesTest, TheFinishCountsTheGoodsPastTheLineOneByOneThenPassesWithTheScore) {
    begin(7, 2, 7);
    saved.coins = 3;
    const double line = pieces.maxX - 1.5 * kTruckWidth;
    pieces.addGoods({line - 400, 100}, kPlainGoodsTag);        // left behind
    pieces.addGoods({line + 20, 100}, goodsTag(1));
    pieces.addGoods({line + 40, 100}, goodsTag(1));
    pieces.truckAt = {pieces.maxX - kTruckWidth + 1, 120};
    // Only the two goods past the line count. The one 400 points before it is left out, and as
    // record index 0 it is never delivered.
    EXPECT_EQ(rules.reallyLeftGoods(), 2);

    ASSERT_TRUE(rules.testEndConditions());
    const std::vector<LevelEvent> events = finishThePassSequence();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, TrackEnd);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, GoodsDelivered);
        // The delivered goods are record indices 1 and 2. Each flies from the truck's top, maxX
        // less its width at 120 plus its 50 points of height, and pays prize 1's 5 coins.
        EXPECT_EQ(events[i].goods, i);
        EXPECT_EQ(events[i].coins, 5);
        EXPECT_EQ(events[i].flight.x, pieces.maxX - kTruckWidth);
        EXPECT_EQ(events[i].flight.y, 120 + kTruckHeight);
    }
    // 3 points for each of the 7 seconds left, 50 for each goods of type 1.
    EXPECT_EQ(events[3].kind, Passed);
    // 7 seconds times 3 gives 21, plus 2 goods times 50 gives 121.
    EXPECT_EQ(events[3].value, 121);
    EXPECT_FALSE(events[3].lastLevel);
    EXPECT_EQ(rules.score(), 121);
    // The 3 coins held before, plus 5 for each of the two goods, make 13.
    EXPECT_EQ(saved.coins, 13);
    ASSERT_EQ(saved.passed.size(), 1u);
    EXPECT_EQ(saved.passed[0].level, 7);
    EXPECT_EQ(saved.passed[0].score, 121);
    EXPECT_TRUE(rules.exited());
}

TEST_F(LevelRulesTest, PassingTheLastLevelSaysSoAndPlainGoodsScoreThirtyWithoutCoins) {
    // Level 60 is reported as the last level. With 0 seconds left, the score is only the plain
    // goods' 30 points.
    begin(60, 1, 0);
    pieces.addGoods({pieces.maxX - kTruckWidth, 100}, kPlainGoodsTag);
    pieces.truckAt = {pieces.maxX, 100};
    ASSERT_TRUE(rules.testEndConditions());
    const std::vector<LevelEvent> events = finishThePassSequence();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].value, 0);  // plain goods: no coin pop-up
    EXPECT_EQ(events[1].coins, 0);
    EXPECT_EQ(events[2].kind, Passed);
    EXPECT_TRUE(events[2].lastLevel);
    EXPECT_EQ(events[2].value, 30);
    EXPECT_EQ(saved.coins, 0);
}

TEST_F(LevelRulesTest, GoodsOnTheGroundAreLostOnceAndARewardTheTruckTouchesPaysOnce) {
    begin(3, 1, 60);
    // Goods dropping onto the ground, goods dropping onto the truck, and a
    // big reward under the truck.
    const int32_t onGround = pieces.addGoods({32 * 20, 32 * 1}, kPlainGoodsTag);
    const int32_t onTruck = pieces.addGoods({32 * 5, 32 * 4.5}, kPlainGoodsTag);
    // A 0.4 m static ball at 5 m along, 1 m up, under the truck; its RewardTaken event reports its
    // place in points, 160.
    b2Body* reward = pieces.ball({5, 1}, 0.4f, kBigRewardTag);
    reward->SetType(b2_staticBody);
    std::vector<LevelEvent> events;
    // Ninety frames (1.5 s) let both goods land and the truck rest on the reward; the checks below
    // show each event comes only once.
    for (int frame = 0; frame < 90; ++frame) {
        rules.advance(1.0 / 60, false, false);
        events.insert(events.end(), rules.events().begin(), rules.events().end());
    }
    int drops = 0;
    int rewards = 0;
    for (const LevelEvent& event : events) {
        if (event.kind == GoodsDropped) {
            ++drops;
            EXPECT_EQ(event.goods, onGround);
        }
        if (event.kind == RewardTaken) {
            ++rewards;
            EXPECT_EQ(event.coins, 5);
            EXPECT_EQ(event.at.x, 5 * 32);
        }
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(rules.goods().lost(onGround));
    EXPECT_FALSE(rules.goods().lost(onTruck));
    // Only the reward's 5 coins reach the purse; a dropped goods costs none.
    EXPECT_EQ(saved.coins, 5);
    int bodies = 0;
    for (b2Body* body = world().GetBodyList(); body; body = body->GetNext()) ++bodies;
    EXPECT_EQ(bodies, 4);  // ground, chassis, two goods: the reward is gone
}

TEST_F(LevelRulesTest, AWreckedTruckCollectsNoRewards) {
    begin(3, 1, 60);
    pieces.destroyed = true;
    // A static reward under the truck that would pay out if the truck were not wrecked.
    pieces.ball({5, 1}, 0.4f, kRewardTag)->SetType(b2_staticBody);
    for (int frame = 0; frame < 90; ++frame) {
        rules.advance(1.0 / 60, false, false);
        for (const LevelEvent& event : rules.events()) EXPECT_NE(event.kind, RewardTaken);
    }
    EXPECT_EQ(saved.coins, 0);
}

TEST_F(LevelRulesTest, TheClockCountsDownLosesGoodsLeftBehindAndStopsAtTheEnd) {
    begin(3, 1, 2);
    // The level starts with 2 seconds. Both goods are placed 5 m up, one at 100 points along and
    // one at 700.
    const int32_t behind = pieces.addGoods({100, 32 * 5}, kPlainGoodsTag);
    const int32_t near = pieces.addGoods({700, 32 * 5}, kPlainGoodsTag);
    // Within the first window width nothing is left behind.
    pieces.truckAt = {400, 100};
    // A truck at 400 is still within the 480-point window, so this tick only counts time.
    EXPECT_TRUE(rules.clockTick(480));
    EXPECT_EQ(rules.timeLeft(), 1);
    EXPECT_EQ(rules.goods().present(), 2);
    // Past it, goods more than two truck widths away are lost, once.
    pieces.truckAt = {800, 100};
    // With the truck at 800, the goods at 100 is 700 points behind, beyond two 100-point truck
    // widths, and is lost. The one at 700 is only 100 behind and stays.
    EXPECT_TRUE(rules.clockTick(480));
    EXPECT_EQ(rules.timeLeft(), 0);
    EXPECT_TRUE(rules.goods().lost(behind));
    EXPECT_FALSE(rules.goods().lost(near));
    EXPECT_EQ(rules.goods().present(), 1);
    // The next frame ends the level by time out; the clock then stands at 0.
    ASSERT_TRUE(rules.testEndConditions());
    EXPECT_EQ(kinds(), (Kinds{TimeOut, Failed}));
    // After the end, a tick still returns true, but time stays at 0 and no more goods are lost.
    EXPECT_TRUE(rules.clockTick(480));
    EXPECT_EQ(rules.timeLeft(), 0);
    EXPECT_EQ(rules.goods().present(), 1);
    // A clock run below 0 while the level ran shows nothing.
    LevelRules early;
    ScriptedPieces parts{early.world(), early.goods()};
    early.begin({.seconds = 0}, parts, saved);
    EXPECT_FALSE(early.clockTick(480));
}

TEST_F(LevelRulesTest, TheMotorFollowsThePedalsAndAFrameRunsItsFixedSteps) {
    begin(3, 1, 60);
    rules.advance(1.0 / 60, false, true);
    // After one accelerated frame, the motor stands at -0.2205, and the rules hand the same value
    // to the pieces.
    EXPECT_FLOAT_EQ(rules.motorSpeed(), -0.2205f);
    EXPECT_EQ(pieces.motorSpeed, rules.motorSpeed());
    // 0.05 s from an empty backlog runs two steps and carries the rest.
    resetPhysicsStepBacklog();
    const b2Vec2 before = pieces.chassis->GetPosition();
    rules.advance(0.05, false, false);
    EXPECT_LT(pieces.chassis->GetPosition().y, before.y);
    // Two fixed steps fit in 0.05 s, and the remainder stays in the global backlog for the next
    // advance.
    EXPECT_NEAR(physicsStepBacklog(), 0.05 - 2 * kPhysicsStepSeconds, 1e-9);
    // After the end the truck is slowed by half each frame.
    rules.setExited(true);
    pieces.chassis->SetLinearVelocity({4, 0});
    rules.advance(0, false, false);
    // Even an advance of 0 s halves the speed once the level has exited: 4 m/s becomes 2.
    EXPECT_FLOAT_EQ(pieces.chassis->GetLinearVelocity().x, 2);
}

TEST_F(LevelRulesTest, APressedPedalRevsKicksANearlyStillTruckOffAndBrakesAgainstTheMotor) {
    struct Case {
        const char* name;
        // A frame driven first: +1 braking, -1 accelerating, 0 none.
        int driven;
        float speed;
        bool brake;
        bool accelerator;
        Kinds expected;
        // The chassis's change of speed (m/s): its mass, 2 kg, per kick of the truck's mass.
        float kick;
    };
    // From a stand, each pressed pedal revs and kicks: the accelerator +1 m/s, the brake -1, and
    // both together two Revved and +2. At 10 m/s nothing kicks. Pressing against the motor's
    // driven direction brakes instead, with no kick.
    const Case cases[] = {
        {"accelerator from a stand", 0, 0, false, true, {Revved}, 1},
        {"brake from a stand", 0, 0, true, false, {Revved}, -1},
        {"both from a stand", 0, 0, true, true, {Revved, Revved}, 2},
        {"accelerator while rolling fast", 0, 10, false, true, {Revved}, 0},
        {"brake while the motor drives forward", -1, 0, true, false, {Braked}, 0},
        {"accelerator while the motor drives backward", 1, 0, false, true, {Braked}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPhysicsStepBacklog();
        LevelRules level;
        ScriptedPieces parts{level.world(), level.goods()};
        ScriptedSavedGame purse;
        level.begin({.seconds = 60}, parts, purse);
        // One frame driven with the brake (positive) or the accelerator (negative) sets the
        // motor's direction before the press.
        if (c.driven != 0) level.advance(1.0 / 60, c.driven > 0, c.driven < 0);
        parts.chassis->SetLinearVelocity({c.speed, 0});
        level.pressPedals(c.brake, c.accelerator);
        std::vector<LevelEventKind> seen;
        for (const LevelEvent& event : level.events()) {
            seen.push_back(event.kind);
            if (event.kind == Revved) {
                // A Revved event's value marks whether a kick came with it.
                EXPECT_EQ(event.value == kRevvedWithAKick, c.kick != 0);
            }
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_FLOAT_EQ(parts.chassis->GetLinearVelocity().x, c.speed + c.kick);
    }
}

TEST_F(LevelRulesTest, AKickOnTheRoadThrowsDirtAndAWreckedTruckNeitherSteersNorReacts) {
    begin(3, 1, 60);
    // The road under the chassis's bottom (2.5 m, 80 points).
    BoundedTable<CGPoint> road{"road", 2};
    road.append({0, 80});
    road.append({1000, 80});
    rules.terrain().rebuildTerrain(road);
    // The road at 80 points (2.5 m) is built first, and ten frames let the chassis come down to it
    // before the kick, so the kick also throws dirt.
    for (int frame = 0; frame < 10; ++frame) rules.advance(1.0 / 60, false, false);
    pieces.chassis->SetLinearVelocity({0, 0});
    rules.pressPedals(false, true);
    EXPECT_EQ(kinds(), (Kinds{Revved, DirtThrown}));

    rules.tilt(0.5, false);
    EXPECT_NE(pieces.chassis->GetAngularVelocity(), 0);
    // The next end test wrecks the truck. Wrecked is raised on that advance only, not on the one
    // after.
    pieces.wreckOnNextTest = true;
    rules.advance(1.0 / 60, false, false);
    EXPECT_EQ(kinds(), Kinds{Wrecked});
    rules.advance(1.0 / 60, false, false);
    EXPECT_TRUE(kinds().empty()) << "wrecked once";

    // With the spin and speed cleared, a wrecked truck's pedals, tilt and spin raise no events and
    // leave the chassis still.
    pieces.chassis->SetAngularVelocity(0);
    pieces.chassis->SetLinearVelocity({0, 0});
    rules.pressPedals(false, true);
    rules.tilt(0.5, false);
    rules.spin(1);
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(pieces.chassis->GetAngularVelocity(), 0);
    EXPECT_EQ(pieces.chassis->GetLinearVelocity().x, 0);
}

}  // namespace
