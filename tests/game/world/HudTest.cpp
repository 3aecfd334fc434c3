// The level's HUD over a running test level: boards and their texts, the
// route marker, pop-ups, the gas and brake notices, and the pause and
// level-end screens it opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScheduler.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameState.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"

namespace {

// Frames in one second of play; every wait below is counted in frames.
constexpr int kSecond = 60;

class HudTest : public LevelSceneTest {
protected:
    // A board's text is the string of its upper label.
    static std::string text(ZoomButton* board) { return board->uplabel()->string(); }
    // A board's centre: the position of the menu that holds it alone.
    static CGPoint centre(ZoomButton* board) { return board->parent()->position(); }
    // Scans only the HUD's direct children, by class name, so it finds the pause and level-end
    // screens the HUD opens on itself.
    std::vector<CCNode*> screensOfClass(const char* name) const {
        std::vector<CCNode*> found;
        for (Object* child : *hud()->children())
            if (std::string(child->className()) == name) found.push_back(static_cast<CCNode*>(child));
        return found;
    }
    // Positions come from float fractions of the window, so they are compared to within 1e-4
    // rather than exactly.
    static void expectPoint(CGPoint actual, CGPoint expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
    }

    // Each draw answers 0, which places no trees or rewards, so the level's children hold only
    // what the tests expect.
    ScriptedGameRandom noDecorations{{0}};
};

TEST_F(HudTest, TheBoardsReadTheirFirstTextsForASecondThenTheClocksTexts) {
    ASSERT_NE(play(kFlatTestLevel, 3), nullptr);
    mainSceneHud* shown = hud();
    // Level 3 on the flat test level; these are the first texts, shown before the clock's first
    // second has passed.
    EXPECT_EQ(text(shown->levelBtn()), "Level 3");
    EXPECT_EQ(text(shown->coinsBtn()), "0");
    EXPECT_EQ(text(shown->cargoBtn()), "5 / 3");
    EXPECT_EQ(text(shown->clockBtn()), "0:31");
    EXPECT_EQ(text(shown->pauseBtn()), "II");
    // Fails unless the time left drops below 90 within two seconds of frames, which is when the
    // boards switch to their running texts.
    ASSERT_TRUE(runUntil([&] { return level->timeLeft() < 90; }, 2 * kSecond));
    // The running texts carry six leading spaces, so the comparisons include them.
    EXPECT_EQ(text(shown->coinsBtn()), "      100");
    EXPECT_EQ(text(shown->cargoBtn()), "      0 / 2");
    EXPECT_EQ(text(shown->clockBtn()), "      89");
    EXPECT_EQ(text(shown->levelBtn()), "Level 3");
}

TEST_F(HudTest, BoardsAndTheRouteStandOnTheirFractionsOfTheWindow) {
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        SCOPED_TRACE(device.windowSize.width);
        ASSERT_NE(playOn(device, kFlatTestLevel), nullptr);
        const CGSize w = director->winSize();
        mainSceneHud* shown = hud();
        // The four boards sit at 0.1, 0.3, 0.5 and 0.7 of the width, all at 0.948 of the height,
        // on phone and tablet alike.
        expectPoint(centre(shown->levelBtn()), {0.1 * w.width, 0.948 * w.height});
        expectPoint(centre(shown->coinsBtn()), {0.3 * w.width, 0.948 * w.height});
        expectPoint(centre(shown->cargoBtn()), {0.5 * w.width, 0.948 * w.height});
        expectPoint(centre(shown->clockBtn()), {0.7 * w.width, 0.948 * w.height});
        // The pause board's right edge, not its centre, lies at 0.99 of the width.
        expectPoint(centre(shown->pauseBtn()),
                    {0.99 * w.width - shown->pauseBtn()->contentSize().width / 2, 0.948 * w.height});
        expectPoint(shown->board()->position(), {0.5 * w.width, 0.05 * w.height});
        // The route board lies behind its siblings.
        EXPECT_EQ(shown->board()->zOrder(), -1);
        // The marker starts at the route board's left end.
        const double start = shown->board()->position().x - shown->board()->contentSize().width / 2 +
                             shown->smalltruck()->contentSize().width / 2;
        expectPoint(shown->smalltruck()->position(), {start, shown->board()->position().y});
    }
}

TEST_F(HudTest, TheClockBoardShowsTheTimeCardIconWhenEitherCardIsOwned) {
    struct Case {
        int product;
        const char* icon;
    };
    // Product 0 buys nothing and keeps the plain clock; buying either 32 or 33 gives the time-card
    // icon.
    for (const Case& c : {Case{0, "clock.png"}, Case{32, "clockvip.png"}, Case{33, "clockvip.png"}}) {
        SCOPED_TRACE(c.product);
        freshPlayer();
        if (c.product) GameState::sharedInstance()->buyProduct(c.product);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        ZoomButton* clock = hud()->clockBtn();
        CCSprite* icon = nullptr;
        for (Object* child : *clock->children())
            if (auto* sprite = dynamic_cast<CCSprite*>(child); sprite && !dynamic_cast<CCLabelTTF*>(child))
                icon = sprite;
        ASSERT_NE(icon, nullptr);
        // The texture cache hands back its cached texture for a file, so equality means the icon
        // uses exactly that image.
        EXPECT_EQ(icon->texture(), CCTextureCache::sharedTextureCache()->addImage(c.icon));
        // Flush with the board's left edge, centred on its height.
        expectPoint(icon->position(), {icon->contentSize().width / 2, clock->contentSize().height / 2});
    }
}

TEST_F(HudTest, TheTruckMarkerMovesAlongTheRouteUnheldAtItsEnds) {
    struct Case {
        DeviceProfile device;
        double route;
    };
    for (const Case& c : {Case{DeviceProfile::phone(), 250}, Case{DeviceProfile::tablet(), 500}}) {
        ASSERT_NE(playOn(c.device, kFlatTestLevel), nullptr);
        mainSceneHud* shown = hud();
        const double middle = shown->board()->position().x;
        // Progress is not clamped: on the phone, 1.05 puts the marker at middle + 137.5 and -0.1
        // at middle - 150, past the route's ends.
        for (float progress : {0.0f, 1.0f, 1.05f, -0.1f}) {
            SCOPED_TRACE(testing::Message() << c.route << " " << progress);
            shown->setWay(progress);
            EXPECT_NEAR(shown->smalltruck()->position().x, middle - c.route / 2 + c.route * progress, 1e-3);
        }
    }
}

TEST_F(HudTest, ACoinPopupStaysWhollyOnScreenAtItsFullGrowthAndGrowsAndFadesForTwoSeconds) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    const CGSize w = director->winSize();
    mainSceneHud* shown = hud();
    // Where the centre goes, in grown half sizes (the pop-up doubles): kept,
    // or moved in from the edge it would cross.
    enum Edge { kKept, kLow, kHigh };
    struct Case {
        CGPoint at;
        Edge x;
        Edge y;
    };
    for (const Case& c : {Case{{w.width - 5, 100}, kHigh, kKept}, Case{{2, 100}, kLow, kKept},
                          Case{{200, w.height - 2}, kKept, kHigh}, Case{{200, 1}, kKept, kLow},
                          Case{{200, 100}, kKept, kKept}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        shown->ChangeCoins(c.at, 5);
        // The newest pop-up is the HUD's last child.
        auto* label = static_cast<CCLabelTTF*>(hud()->children()->lastObject());
        ASSERT_EQ(label->string(), "+5 COINS");
        // Where the pop-up lands is judged at its full growth, twice its starting size.
        const CGSize grown{2 * label->contentSize().width, 2 * label->contentSize().height};
        // Example: a pop-up asked for at width - 5 has its centre moved to width - grown width /
        // 2, so its right edge touches the window's right edge.
        auto place = [](Edge edge, double at, double grownSize, double extent) {
            return edge == kKept ? at : edge == kLow ? grownSize / 2 : extent - grownSize / 2;
        };
        expectPoint(label->position(),
                    {place(c.x, c.at.x, grown.width, w.width), place(c.y, c.at.y, grown.height, w.height)});
    }
    auto* last = static_cast<CCLabelTTF*>(hud()->children()->lastObject());
    // Two frames past two seconds, so the grow-and-fade has run to its end before scale and
    // opacity are read.
    runFrames(2 * kSecond + 2);
    EXPECT_NEAR(last->scale(), 2.0f, 1e-4);
    EXPECT_EQ(last->opacity(), 0);
    EXPECT_EQ(last->parent(), hud()) << "faded pop-ups stay until the scene goes";
}

TEST_F(HudTest, TheGasAndBrakeNoticesShowOnLevelOneInTiltSteeringAndFadeAtTheFirstTouchOnly) {
    ASSERT_NE(play(kFlatTestLevel, 1), nullptr);
    mainSceneHud* shown = hud();
    ASSERT_NE(shown->gasImg(), nullptr);
    ASSERT_NE(shown->brakeImg(), nullptr);
    const CGSize w = director->winSize();
    const CGSize gas = shown->gasImg()->contentSize();
    // The gas notice's centre is 0.75 of its width in from the right edge, and its bottom rests on
    // the window's bottom.
    expectPoint(shown->gasImg()->position(), {w.width - 0.75 * gas.width, 0.5 * gas.height});
    { LevelFinger first({300, 200}); }
    runFrames(kSecond / 2);
    { LevelFinger second({300, 200}); }
    // Only the first touch starts the fade; half a second later the notice still runs that single
    // action.
    EXPECT_EQ(shown->gasImg()->numberOfRunningActions(), 1u) << "the second touch starts no new fade";
    runFrames(kSecond);
    // Both notices are fully faded within one and a half seconds of the first touch.
    EXPECT_EQ(shown->gasImg()->opacity(), 0);
    EXPECT_EQ(shown->brakeImg()->opacity(), 0);

    for (bool buttons : {false, true}) {
        GameManager::sharedGameManager()->setButtonSteer(buttons);
        // Button steering on level 1 and tilt steering on level 2 both give a HUD with no notices.
        ASSERT_NE(play(kFlatTestLevel, buttons ? 1 : 2), nullptr);
        EXPECT_EQ(hud()->gasImg(), nullptr);
        EXPECT_EQ(hud()->brakeImg(), nullptr);
        // Called with both notices null, to show that hiding them then is harmless.
        hud()->hideGasBrake();
    }
}

TEST_F(HudTest, HidingTheBoardsHidesTheRouteTheNoticesAndTheControlButtonSkins) {
    ASSERT_NE(play(kFlatTestLevel, 1), nullptr);
    mainSceneHud* tilt = hud();
    const std::vector<CCNode*> route{tilt->board(), tilt->smalltruck(), tilt->gasImg(), tilt->brakeImg()};
    // In tilt steering, hiding the boards also hides the route board, the marker and both notices.
    tilt->enableButtons(false);
    for (CCNode* part : route) EXPECT_FALSE(part->visible());
    tilt->enableButtons(true);
    for (CCNode* part : route) EXPECT_TRUE(part->visible());

    GameManager::sharedGameManager()->setButtonSteer(true);
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    mainSceneHud* shown = hud();
    shown->enableButtons(false);
    for (ZoomButton* board : {shown->levelBtn(), shown->coinsBtn(), shown->cargoBtn(), shown->clockBtn(), shown->pauseBtn()})
        EXPECT_FALSE(board->visible());
    // In button steering the four control buttons are hidden through their skins.
    for (HoldableButton* button : {shown->accelButton(), shown->brakeButton(), shown->tiltLButton(), shown->tiltRButton()})
        EXPECT_FALSE(button->skin()->visible());
    EXPECT_FALSE(shown->board()->visible());
    shown->enableButtons(true);
    EXPECT_TRUE(shown->pauseBtn()->visible());
    EXPECT_TRUE(shown->tiltRButton()->skin()->visible());
}

TEST_F(HudTest, ThePauseOpensThePauseScreenOverTheHiddenBoardsOnceWhileTheLevelRuns) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    // One frame is run first, so the pause acts on a level that is already running.
    runFrames(1);
    hud()->actionPause();
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_TRUE(manager->paused());
    // The pause stops the level's own scheduled updates, not just the game manager's flag.
    EXPECT_TRUE(director->scheduler()->isTargetPaused(level));
    EXPECT_FALSE(hud()->levelBtn()->visible());
    std::vector<CCNode*> screens = screensOfClass("PauseLayer");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->zOrder(), 100);
    EXPECT_EQ(static_cast<PauseLayer*>(screens[0])->mainlayer(), level);
    // A second pause while paused opens no second screen.
    hud()->actionPause();
    EXPECT_EQ(screensOfClass("PauseLayer").size(), 1u) << "nothing while paused";

    ASSERT_NE(play(kFlatTestLevel), nullptr);
    manager = GameManager::sharedGameManager();
    manager->setPaused(false);
    // A level marked as exited ignores the pause, leaving the manager unpaused.
    level->setExited(true);
    hud()->actionPause();
    EXPECT_FALSE(manager->paused()) << "nothing once the level has ended";
    EXPECT_TRUE(screensOfClass("PauseLayer").empty());
}

TEST_F(HudTest, TheLevelEndScreenOpensOverTheHiddenBoardsWhileTheLevelRunsOn) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    hud()->showPassLayer();
    // Opening the level-end screen pauses the game manager, as the pause does.
    EXPECT_TRUE(GameManager::sharedGameManager()->paused());
    EXPECT_FALSE(hud()->clockBtn()->visible());
    ASSERT_EQ(screensOfClass("PassLevelLayer").size(), 1u);
    // Unlike the pause, the level's scheduled updates keep running under the level-end screen.
    EXPECT_FALSE(director->scheduler()->isTargetPaused(level));
}

TEST_F(HudTest, AResumedApplicationPausesARunningLevelAtItsNextDrawnFrame) {
    // The pause screen joins the HUD while the scene is being drawn.
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        ASSERT_NE(play(kFlatTestLevel), nullptr);
        GameManager* manager = GameManager::sharedGameManager();
        manager->setPaused(false);
        level->setExited(ended);
        // The resumed flag is set while the level is unpaused; the next drawn frame decides,
        // pausing unless the level has ended.
        manager->setGameResumed(true);
        runFrames(1);
        EXPECT_EQ(manager->paused(), !ended);
        EXPECT_EQ(screensOfClass("PauseLayer").size(), ended ? 0u : 1u);
        // The flag is cleared whether or not the level paused.
        EXPECT_FALSE(manager->gameResumed());
        runFrames(1);
    }
}

TEST_F(HudTest, TheRouteLineLiesLightOverTheRouteBoard) {
    ASSERT_NE(play(kFlatTestLevel), nullptr);
    runFrames(1);
    ASSERT_GT(level->wayPointsCount(), 1);
    const CGPoint start = level->getWayPoints()[0];
    // Well right of the marker: on the line, and the board below it.
    const std::array<int, 3> onLine = pixel(static_cast<int>(start.x + 150), static_cast<int>(start.y));
    const std::array<int, 3> board = pixel(static_cast<int>(start.x + 150), static_cast<int>(start.y) - 6);
    // The line must be brighter than the board 6 pixels below it by more than 60 in its summed
    // red, green and blue.
    EXPECT_GT(onLine[0] + onLine[1] + onLine[2], board[0] + board[1] + board[2] + 60);
}

}  // namespace
