// The level scene as it is built: the level class found by name, the three
// layers, the time, the stretch, the truck's start, the goods queue, the
// camera, the step backlog carried into the next level, and the teardown.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneGround.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GoodsRecord.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/Truck.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/linux/services/RecordingAnalytics.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"
#include "tests/support/LogCapture.h"

namespace {

// Frames in one second of play: `runFrames` and `runUntil` count frames, and the backlog test
// below treats one frame as 1/60 s.
constexpr int kSecond = 60;

// Fixture over `LevelSceneTest` that clears the two level class names some tests register, so a
// name registered in one test cannot resolve in the next.
class LevelConstructionTest : public LevelSceneTest {
protected:
    void TearDown() override {
        // Both names are reset after every test, whether or not that test registered them.
        registerClass("particleLevel60", nullptr);
        registerClass("plainLevel", nullptr);
        // The base teardown runs only after the names are reset.
        LevelSceneTest::TearDown();
    }
    // A member, so the scripted values `{0}` are in place before each test body builds a level and
    // last until the fixture goes.
    ScriptedGameRandom noDecorations{{0}};
};

// Level 59 is in range but gives no scene here because only the level-60 name is registered, so an
// unregistered name fails the same way as the out-of-range numbers 0, -1 and 61.
TEST_F(LevelConstructionTest, TheLevelNumberPicksItsClassByNameAndOnlyLevelsOneToSixtyHaveOne) {
    registerLevelClass<FlatTestLevel>("particleLevel60");
    for (int number : {0, -1, 61, 59}) {
        SCOPED_TRACE(number);
        GameManager::sharedGameManager()->setLevel(number);
        // Captured anew for each number, so the count of one covers only that number's `scene2`
        // call.
        LogCapture log;
        EXPECT_EQ(mainSceneLayer::scene2(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << "no scene and one log line";
    }
    GameManager::sharedGameManager()->setLevel(60);
    CCScene* scene = mainSceneLayer::scene2();
    ASSERT_NE(scene, nullptr);
    // The children are expected in the order ground, level, HUD, and their z-orders 2, 5 and 6
    // draw the HUD above the level and the level above the ground.
    ASSERT_EQ(scene->children()->count(), 3u);
    auto* ground = dynamic_cast<mainSceneGround*>(scene->children()->objectAtIndex(0));
    auto* built = dynamic_cast<FlatTestLevel*>(scene->children()->objectAtIndex(1));
    auto* shown = dynamic_cast<mainSceneHud*>(scene->children()->objectAtIndex(2));
    ASSERT_TRUE(ground && built && shown);
    EXPECT_EQ(ground->zOrder(), 2);
    EXPECT_EQ(built->zOrder(), 5);
    EXPECT_EQ(shown->zOrder(), 6);
    EXPECT_EQ(built->anchorPoint(), CGPointZero);
    // The links are checked in both directions: ground and HUD point at the level, and the level
    // points back at each.
    EXPECT_EQ(ground->mainlayer(), built);
    EXPECT_EQ(shown->mainlayer(), built);
    EXPECT_EQ(built->hud(), shown);
    EXPECT_EQ(built->theGround(), ground);
}

TEST_F(LevelConstructionTest, TheTimeCardsAddThirtyAndSixtySeconds) {
    struct Case {
        std::vector<int> cards;
        int32_t seconds;
    };
    // The base time is 90 s, card 32 adds 30 and card 33 adds 60, so owning both gives 90 + 30 +
    // 60 = 180.
    for (const Case& c : {Case{{}, 90}, Case{{32}, 120}, Case{{33}, 150}, Case{{32, 33}, 180}}) {
        SCOPED_TRACE(c.seconds);
        // Each case starts from a fresh player, so cards bought in an earlier case do not add time
        // to this one.
        freshPlayer();
        for (int card : c.cards) GameState::sharedInstance()->buyProduct(card);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        EXPECT_EQ(level->timeLeft(), c.seconds);
    }
}

TEST_F(LevelConstructionTest, GameModeOneStretchesTheTerrainBeforeTheTruckStandsOnIt) {
    struct Case {
        int mode;
        DeviceProfile device;
        float groundMaxX;
        double groundLine;
        double truckAbove;
    };
    // In mode 1 the stretch ratio is 2, so `groundMaxX` goes from 1204 to 2408 and the ground line
    // from 50 to 75. The truck starts 80 points above the line on a phone and 160 on a tablet.
    for (const Case& c : {Case{1, DeviceProfile::phone(), 2408, 75, 80}, Case{0, DeviceProfile::phone(), 1204, 50, 80},
                          Case{1, DeviceProfile::tablet(), 2408, 75, 160}}) {
        // The window width tells apart the two mode-1 cases, which differ only in device.
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.device.windowSize.width);
        GameState::sharedInstance()->setGamemode(c.mode);
        ASSERT_NE(playOn(c.device, kFlatTestLevel), nullptr);
        EXPECT_EQ(level->groundMaxX(), c.groundMaxX);
        EXPECT_EQ(level->stretchXRatio(), c.mode == 1 ? 2.0f : 1.0f);
        EXPECT_EQ(level->hillKeyPoints()[1].y, c.groundLine);
        // Key point 0 and the last one are the side points.
        EXPECT_EQ(level->hillKeyPoints()[0], (CGPoint{0, c.groundLine}));
        EXPECT_EQ(level->hillKeyPoints().back(), (CGPoint{c.groundMaxX, c.groundLine}));
        // The chassis position is read in Box2D metres and turned into points, to be compared with
        // the ground line and the window width.
        const CGPoint start = pointsFromMetres(level->truck()->body()->GetPosition());
        // The truck starts a quarter of the window width in from the left.
        EXPECT_NEAR(start.x, director->winSize().width / 4, 1e-3);
        EXPECT_NEAR(start.y, c.groundLine + c.truckAbove, 1e-3);
    }
}

// `plainLevel` is the bare `mainSceneLayer`, so both build hooks only log and the hill holds just
// its two side points. After that, with an empty bundle, the flat level finds no truck and the
// scene is not built; an unknown class name gives no scene either.
TEST_F(LevelConstructionTest, ALevelWithoutAnyHooksBuildsEmptyAndLogsAndALevelWithoutATruckBuildsNone) {
    registerLevelClass<mainSceneLayer>("plainLevel");
    {
        LogCapture log;
        ASSERT_NE(play("plainLevel"), nullptr);
        EXPECT_TRUE(log.contains("mainscenelayer createlevel"));
        EXPECT_TRUE(log.contains("mainscenelayer createmodules"));
        EXPECT_EQ(level->hillKeyPoints().count(), 2) << "the two side points";
        // A second of frames is run on the level that has only its side points.
        runFrames(kSecond);
    }
    useEmptyBundle();
    LogCapture log;
    // Level 1 keeps the level number valid, so only the class name decides the outcome.
    GameManager::sharedGameManager()->setLevel(1);
    EXPECT_EQ(mainSceneLayer::sceneWithLevelClass(kFlatTestLevel), nullptr);
    EXPECT_TRUE(log.contains("no truck"));
    EXPECT_EQ(mainSceneLayer::sceneWithLevelClass("noSuchLevel"), nullptr);
}

TEST_F(LevelConstructionTest, TheLevelReportsItsScreenView) {
    // The cast yields null, and the assert fails, if the analytics service is not the recording
    // kind.
    auto recorder = std::dynamic_pointer_cast<RecordingAnalytics>(analyticsService());
    ASSERT_TRUE(recorder);
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    ASSERT_FALSE(recorder->hits().empty());
    EXPECT_EQ(recorder->hits().back().kind, AnalyticsHit::Kind::ScreenView);
    EXPECT_EQ(recorder->hits().back().screenName, "/Kestrova");
}

TEST_F(LevelConstructionTest, QueuedGoodsDropOntoTheShelfLastFirstOneAClockTick) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    // Three goods are queued at the origin; they come out newest first, one per clock tick, and
    // the created sprites carry tags 21, 16 and 12 in that order.
    for (int type : {3, 7, 12}) level->addGoods(CGPointZero, type);
    const CGPoint drop = shelfDropPoint(level->shelf()->position().y, isTabletDevice());
    std::vector<int64_t> tags;
    ASSERT_TRUE(runUntil(
        [&] {
            // A new goods body is counted each time `totalgoods` grows past the number of tags
            // seen, and the newest one sits at index `totalgoods - 1`.
            if (level->totalgoods() > static_cast<int>(tags.size())) {
                Box2DSprite* made = spriteOf(level->goods().body(level->totalgoods() - 1));
                tags.push_back(made->tag());
                // Each goods is made at or below the shelf's drop point, with one point of slack.
                EXPECT_LT(made->position().y, drop.y + 1);
            }
            // The loop ends once the queue is empty, which must happen within four seconds.
            return level->todoGoods().empty();
        },
        4 * kSecond));
    EXPECT_EQ(tags, (std::vector<int64_t>{21, 16, 12}));
    EXPECT_EQ(level->present(), 3);
    runFrames(2 * kSecond);
    EXPECT_EQ(level->totalgoods(), 3) << "an empty queue drops nothing";
}

TEST_F(LevelConstructionTest, TheCameraMovesTheBackgroundLayerWithTheLevelsUnscaledPosition) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    // The truck is moved to x 1000 and driven for a second, so the camera has to follow it well
    // away from the start.
    moveTruckTo(1000);
    keys.accelerator = true;
    runFrames(kSecond);
    const float scale = level->scale();
    EXPECT_EQ(scale, 1.0f);
    // The ground moves with the level's position divided by its scale. With a scale of 1 this is
    // simply the level's x.
    EXPECT_NEAR(level->theGround()->position().x, level->position().x / scale, 1e-3);
    // The camera keeps the truck a quarter of the window width from the left edge, to within one
    // point.
    EXPECT_NEAR(level->offsetX(), level->truck()->position().x - director->winSize().width / 4, 1.0);
    EXPECT_LT(level->theGround()->position().x, -600);
}

TEST_F(LevelConstructionTest, TheStepBacklogCarriesOverIntoTheNextLevel) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    // Seven frames leave a positive remainder of time not yet spent on physics steps.
    runFrames(7);
    const double carried = physicsStepBacklog();
    ASSERT_GT(carried, 0);
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    EXPECT_EQ(physicsStepBacklog(), carried) << "a new level starts from the backlog of the last";
    runFrames(1);
    // The next frame adds 1/60 s to the carried backlog and takes off one `kPhysicsStepSeconds`,
    // so exactly one physics step runs in that frame.
    EXPECT_NEAR(physicsStepBacklog(), carried + 1.0 / 60 - kPhysicsStepSeconds, 1e-8);
}

TEST_F(LevelConstructionTest, TheSceneGoesWithItsLayersAndTheLevelsWorldBeforeItsSprites) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    runFrames(kSecond);
    // These references keep the HUD and the truck alive after the scene's own hold on them is
    // released.
    Ref<mainSceneHud> shown(hud());
    Ref<Truck> truck(level->truck());
    LogCapture log;
    endScene();
    // The pool is drained so the autoreleased layers are deallocated before the log is read.
    AutoreleasePool::drainCurrent();
    EXPECT_TRUE(log.contains("mainSceneLayer dealloc"));
    EXPECT_TRUE(log.contains("mainSceneGround dealloc"));
    EXPECT_EQ(shown->mainlayer(), nullptr) << "the HUD's link to the level is cleared when the level goes";
    EXPECT_EQ(truck->parent(), nullptr);
    // The HUD is drawn once more with its level link already null.
    shown->visit();
}

}  // namespace
