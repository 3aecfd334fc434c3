// Levels played headless from start to pass or fail, through the real
// director and scheduler at the display's 60 Hz.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/save/GameState.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GameEffects.h"
#include "game/world/GoodsRecord.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"
#include "tests/support/LogCapture.h"

namespace {

// Frames in one second of play at the director's 60 Hz.
constexpr int kSecond = 60;

// Fixture adding a finish-line helper and the shared manager and save. Each test sets both
// pointers after `play`, because some tests purge the shared manager between cases.
class LevelPlayTest : public LevelSceneTest {
protected:
    // The goods past the finish line now, as their places in the goods record.
    std::vector<int> goodsPastTheLine() const {
        // The line is set 1.5 truck widths short of the ground's end. For example, a `groundMaxX`
        // of 1204 and a truck 100 points wide would put it at 1054.
        const double line = level->groundMaxX() - 1.5 * level->truck()->contentSize().width;
        const GoodsRecord& goods = level->goods();
        std::vector<int> past;
        // Only goods strictly past the line count, and they are listed in the goods record's
        // order.
        for (int i = 0; i < goods.totalgoods(); ++i)
            if (goods.position(i).x > line) past.push_back(i);
        return past;
    }

    GameManager* manager = nullptr;
    GameState* state = nullptr;
};

TEST_F(LevelPlayTest, HoldingTheAcceleratorReachesTheEndAndPassesWithTheScoreOfTheRules) {
    ScriptedGameRandom noDecorations({0});
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    manager = GameManager::sharedGameManager();
    state = GameState::sharedInstance();
    runFrames(kSecond);
    // Three goods of types 1, 2 and 1 are put in the bed after a second, once the truck has
    // landed.
    for (int type : {1, 2, 1}) ASSERT_NE(loadIntoBed(type), nullptr);

    keys.accelerator = true;
    int coinsBeforeTheFinish = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (level->exited()) return true;
            // Coins are read on every frame until the level exits, so the value kept is the one
            // from the last frame before the finish.
            coinsBeforeTheFinish = state->getCoins();
            return false;
        },
        60 * kSecond));
    // The finish: three points a second left, then the goods past the line,
    // one by one, the first at once.
    EXPECT_GT(level->timeLeft(), 0);
    const std::vector<int> delivered = goodsPastTheLine();
    // At least as many goods must be past the line as level 1 needs, or the pass itself is not
    // being tested.
    ASSERT_GE(static_cast<int>(delivered.size()), manager->getLevelParam(1).goodsNeeded);
    // The score is 3 per second left, plus `getVgtScores` for each delivered type. The coins are
    // those before the finish, plus `getVgtCoins` for each delivered type.
    int32_t expectedScore = 3 * level->timeLeft();
    int expectedCoins = coinsBeforeTheFinish;
    for (int goods : delivered) {
        const int type = level->goods().type(goods);
        expectedScore += static_cast<int32_t>(manager->getVgtScores(type));
        expectedCoins += static_cast<int>(manager->getVgtCoins(type));
    }

    // The manager pausing marks the level-end screen opening after the finish.
    ASSERT_TRUE(runUntil([&] { return manager->paused(); }, 10 * kSecond));
    EXPECT_EQ(manager->passLevelType(), kPassLevelTypePassed);
    EXPECT_EQ(manager->passLevelScore(), expectedScore);
    EXPECT_EQ(level->score(), expectedScore);
    EXPECT_EQ(state->getScore(1), expectedScore);
    EXPECT_EQ(state->getScore(2), GameState::kScoreOpen);
    EXPECT_EQ(state->getCoins(), expectedCoins);
    EXPECT_EQ(GameManager::GetStarsCount(state->getScore(1)), GameManager::GetStarsCount(expectedScore));
    EXPECT_GE(GameManager::GetStarsCount(state->getScore(1)), 1);
    // Each delivered goods has had its body removed.
    for (int goods : delivered) EXPECT_EQ(level->goods().body(goods), nullptr);
    EXPECT_EQ(effectsPlayed("beep.mp3"), 1);
}

TEST_F(LevelPlayTest, TheClockRunsOutAndTheLevelFailsForTimeWithTheLevelEndTwoSecondsLater) {
    ScriptedGameRandom noDecorations({0});
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    manager = GameManager::sharedGameManager();
    // With two seconds left, the clock is read each frame and each new value recorded, giving 2,
    // 1, 0 before the level exits.
    level->setTimeLeft(2);
    std::vector<int32_t> counted{level->timeLeft()};
    ASSERT_TRUE(runUntil(
        [&] {
            if (level->timeLeft() != counted.back()) counted.push_back(level->timeLeft());
            return level->exited();
        },
        4 * kSecond));
    EXPECT_EQ(counted, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(manager->passLevelType(), kPassLevelTypeFailed);
    EXPECT_EQ(manager->gameoverCause(), kGameoverCauseGoodsOrTime);
    EXPECT_EQ(hudPopups(), std::vector<std::string>{"Time out!"});
    // 118 frames after the end, two frames short of two seconds, the level-end screen is not yet
    // open; it must open within the next 6 frames.
    runFrames(2 * kSecond - 2);
    EXPECT_FALSE(manager->paused());
    EXPECT_TRUE(runUntil([&] { return manager->paused(); }, 6)) << "the level-end screen opens 2 s after the end";
    runFrames(3 * kSecond);
    // The clock stays at 0 after the end.
    EXPECT_EQ(level->timeLeft(), 0);
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 100) << "no repair fee for running out of time";
}

TEST_F(LevelPlayTest, TheTruckComesToRestOnItsWheelsWhenTheLevelEndsUnderAHeldAccelerator) {
    // Held through the finish at the end wall, or through the time out at
    // full speed: the end lets go of the pedals and stops the motor, so the
    // slowed chassis is not reared up by the wheels turning under it.
    ScriptedGameRandom noDecorations({0});
    for (bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut ? "time out" : "finish");
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        runFrames(kSecond);
        for (int type : {1, 2}) ASSERT_NE(loadIntoBed(type), nullptr);
        keys.accelerator = true;
        // For the time-out case, the truck drives for two seconds to gain speed before the clock
        // is set to zero.
        if (timeOut) {
            runFrames(2 * kSecond);
            level->setTimeLeft(0);
        }
        ASSERT_TRUE(runUntil([&] { return level->exited(); }, 60 * kSecond));
        EXPECT_EQ(level->motorSpeed(), 0.0f);
        b2Body* chassis = level->truck()->body();
        double steepest = 0;
        for (int frame = 0; frame < 4 * kSecond; ++frame) {
            runFrames(1);
            // The angle is in radians, and 57.29578 converts it to degrees.
            steepest = std::max(steepest, std::fabs(chassis->GetAngle() * 57.29578));
        }
        EXPECT_LT(steepest, 10.0) << "degrees the chassis tilted after the end";
        EXPECT_EQ(level->motorSpeed(), 0.0f) << "the held pedal drives nothing";
        // The chassis must have come nearly to rest, within 0.05 in Box2D units.
        EXPECT_NEAR(chassis->GetLinearVelocity().x, 0.0f, 0.05f);
        EXPECT_FALSE(level->truck()->Destroyed());
        keys.accelerator = false;
        // Each case ends the scene and starts a new manager and player, so the second case starts
        // from the same state as the first.
        endScene();
        GameManager::purgeSharedGameManager();
        freshPlayer();
    }
}

TEST_F(LevelPlayTest, AWreckedTruckFailsTheLevelAndCostsTheRepairFeeOnce) {
    struct Case {
        int coins;
        int coinsAfter;
        bool popup;
    };
    ScriptedGameRandom noDecorations({0});
    // A fee of 10 is taken only when the player has at least 10 coins: 100 becomes 90, 10 becomes
    // 0, and 9 stays 9 with no popup and the repair log line instead.
    for (const Case& c : {Case{100, 90, true}, Case{10, 0, true}, Case{9, 9, false}}) {
        SCOPED_TRACE(c.coins);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        manager = GameManager::sharedGameManager();
        GameState::sharedInstance()->setCoins(c.coins);
        runFrames(kSecond);
        b2Body* chassis = level->truck()->body();
        // Turning the chassis by pi leaves it upside down, and the level must then fail within a
        // second with the truck-destroyed cause.
        chassis->SetTransform(chassis->GetPosition(), b2_pi);
        LogCapture log;
        ASSERT_TRUE(runUntil([&] { return level->exited(); }, kSecond));
        EXPECT_EQ(manager->passLevelType(), kPassLevelTypeFailed);
        EXPECT_EQ(manager->gameoverCause(), kGameoverCauseTruckDestroyed);
        // Three more seconds pass before the coins are read, so a second fee would already show.
        runFrames(3 * kSecond);
        EXPECT_TRUE(manager->paused());
        EXPECT_EQ(GameState::sharedInstance()->getCoins(), c.coinsAfter);
        EXPECT_EQ(hudPopups(), c.popup ? std::vector<std::string>{"-10 COINS"} : std::vector<std::string>{});
        EXPECT_EQ(log.contains("No nomey pay for repairing."), !c.popup);
        endScene();
        GameManager::purgeSharedGameManager();
    }
}

TEST_F(LevelPlayTest, GoodsTouchingTheGroundAreLostOnceAndLostGoodsPastTheLineStillCount) {
    ScriptedGameRandom noDecorations({0});
    // needed: level 1 needs 2 goods; `inBed` ride to the finish, one lost goods waits past the line.
    struct Case {
        int inBed;
        bool passes;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.inBed);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        manager = GameManager::sharedGameManager();
        runFrames(kSecond);
        const CGPoint truckAt = level->truck()->position();
        const int drops = effectsPlayed("drop.mp3");
        // Goods of type 1 are dropped 200 points ahead of the truck and 60 above it, so they fall
        // to the ground instead of into the bed.
        Ref<Box2DSprite> dropped(level->addGoodsEx({truckAt.x + 200, truckAt.y + 60}, 1));
        ASSERT_TRUE(dropped);
        EXPECT_EQ(level->present(), 1);
        runFrames(2 * kSecond);
        EXPECT_TRUE(level->goods().lost(level->goods().goodsOfBody(dropped->body())));
        EXPECT_EQ(level->present(), 0);
        EXPECT_EQ(effectsPlayed("drop.mp3"), drops + 1) << "lost once, however often it bounces";

        // The finish lies one truck width before the ground's end. The truck is placed 150 points
        // short of it, and the lost goods are moved 20 points past it.
        const double finish = level->groundMaxX() - level->truck()->contentSize().width;
        moveTruckTo(finish - 150);
        b2Body* lost = dropped->body();
        lost->SetTransform(metresFromPoints(CGPoint{finish + 20, truckAt.y}), 0);
        for (int i = 0; i < c.inBed; ++i) ASSERT_NE(loadIntoBed(2), nullptr);
        keys.accelerator = true;
        ASSERT_TRUE(runUntil([&] { return level->exited(); }, 10 * kSecond));
        // The goods left counts those ridden in the bed plus the one lost past the line. One in
        // the bed meets level 1's need of two; none leaves it one short, and the level fails.
        EXPECT_EQ(level->reallyLeftGoods(), c.inBed + 1);
        ASSERT_TRUE(runUntil([&] { return manager->paused(); }, 10 * kSecond));
        if (c.passes) {
            EXPECT_EQ(manager->passLevelType(), kPassLevelTypePassed);
            // Goods of type 1 score 50 and of type 2 score 30, lost or not.
            EXPECT_EQ(manager->passLevelScore(), 3 * level->timeLeft() + 50 + 30);
        } else {
            EXPECT_EQ(manager->passLevelType(), kPassLevelTypeFailed);
            EXPECT_EQ(manager->gameoverCause(), kGameoverCauseGoodsOrTime);
        }
        // Moving the lost goods and finishing plays no second drop sound.
        EXPECT_EQ(effectsPlayed("drop.mp3"), drops + 1);
        endScene();
        GameManager::purgeSharedGameManager();
        freshPlayer();
    }
}

TEST_F(LevelPlayTest, ARewardTouchedByTheTruckPaysItsCoinsOnceWithAStarBurst) {
    ScriptedGameRandom noDecorations({0});
    struct Case {
        int type;
        int coins;
    };
    // Type 1 rewards pay 2 coins and type 2 rewards pay 5.
    for (const Case& c : {Case{1, 2}, Case{2, 5}}) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        runFrames(kSecond);
        const CGPoint truckAt = level->truck()->position();
        // The reward is placed 250 points ahead of the truck at its height, so the accelerator
        // drives into it.
        Ref<Box2DSprite> reward(level->addReward({truckAt.x + 250, truckAt.y}, c.type));
        ASSERT_TRUE(reward);
        const int coins = GameState::sharedInstance()->getCoins();
        const int stars = effectsPlayed("star.mp3");
        keys.accelerator = true;
        // Touching it takes the reward out of the scene and removes its body.
        ASSERT_TRUE(runUntil([&] { return reward->parent() == nullptr; }, 10 * kSecond));
        EXPECT_EQ(reward->body(), nullptr);
        EXPECT_EQ(GameState::sharedInstance()->getCoins(), coins + c.coins);
        EXPECT_EQ(effectsPlayed("star.mp3"), stars + 1);
        ASSERT_NE(level->starsEmitter(), nullptr);
        // The star burst is placed at the reward's x.
        EXPECT_EQ(level->starsEmitter()->position().x, reward->position().x);
        runFrames(kSecond);
        // A further second pays nothing more and plays no second star sound.
        EXPECT_EQ(GameState::sharedInstance()->getCoins(), coins + c.coins);
        EXPECT_EQ(effectsPlayed("star.mp3"), stars + 1);
        keys.accelerator = false;
        endScene();
        GameManager::purgeSharedGameManager();
        freshPlayer();
    }
}

}  // namespace
