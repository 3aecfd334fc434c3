/*
 * Runs the level list screen through the ScreenTest harness and checks the LevelPages functions
 * directly. The fixture opens a levelScene, keeps its levelLayer and finds level buttons and
 * chapter total labels beneath it. firstChapterWith seeds scores so the chapter gate can be tried
 * at a chosen star count. Looping tests call TearDown and SetUp between passes. The last two tests
 * call pagePositions, nearestPage and pageMoveSeconds with no screen at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/CCLabelTTF.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/LevelPages.h"
#include "game/screens/LevelScene.h"
#include "game/screens/kit/BackKey.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/mainSceneHud.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/support/SaveCounter.h"

namespace {

// Scores these tests treat as three and one stars; firstChapterWith uses 301 for two and 100 for
// none.
constexpr int kThreeStars = 401;
constexpr int kOneStar = 151;

class LevelList : public ScreenTest {
protected:
    void openList() {
        start([] { return levelScene::node(); });
        list = running<levelScene>() ? running<levelScene>()->layer() : nullptr;
        ASSERT_NE(list, nullptr);
    }
    ZoomButton* levelButton(int level) const {
        std::vector<CCMenuItem*> items;
        visibleMenuItems(list, items);
        // Only items whose grandparent is the list count, so other menus with the same tag are
        // skipped.
        for (CCMenuItem* item : items)
            if (item->tag() == level && item->parent() && item->parent()->parent() == list)
                return dynamic_cast<ZoomButton*>(item);
        return nullptr;
    }
    std::vector<std::string> chapterTotals() const {
        std::vector<std::string> totals;
        for (CCNode* child : list->children()->objectsAs<CCNode>())
            if (auto* label = dynamic_cast<CCLabelTTF*>(child)) totals.push_back(label->string());
        return totals;
    }
    // Stores scores for levels 1 to 10 worth the stars, and opens level 11.
    static void firstChapterWith(int stars) {
        GameState* state = GameState::sharedInstance();
        for (int level = 1; level <= 10; ++level) {
            // Three stars a level until the count runs out. For 20 stars, levels 1 to 6 get 3 (18
            // in all), level 7 gets 2, and levels 8 to 10 get none.
            const int earned = std::min(3, std::max(0, stars - 3 * (level - 1)));
            state->setScore(level, earned == 3 ? kThreeStars : earned == 1 ? kOneStar : earned == 2 ? 301 : 100);
        }
        state->setScore(11, GameState::kScoreOpen);
    }

    levelLayer* list = nullptr;
};

}  // namespace

TEST_F(LevelList, FirstRunOpensOnChapterOneWithOnlyLevelOneOpen) {
    openList();
    EXPECT_EQ(list->markedPage(), 0);
    EXPECT_EQ(list->position().x, 0);
    ASSERT_NE(levelButton(1), nullptr);
    EXPECT_TRUE(levelButton(1)->isEnabled());
    EXPECT_EQ(levelButton(1)->uplabel()->string(), "1");
    for (int level = 2; level <= 60; ++level) {
        ASSERT_NE(levelButton(level), nullptr) << level;
        EXPECT_FALSE(levelButton(level)->isEnabled()) << level;
        EXPECT_FALSE(levelButton(level)->uplabel()->visible()) << level;
    }
    // Six chapters, each showing its total out of 20 after a leading space.
    EXPECT_EQ(chapterTotals(), std::vector<std::string>(6, " 0/20"));
    EXPECT_TRUE(GameManager::sharedGameManager()->chooseSteer());
}

TEST_F(LevelList, ChapterGateOpensWithTwentyStars) {
    struct Case {
        int stars;
        bool open;
        int page;  // the page the list opens on
    };
    // 19 stars keep level 11 shut and the list on page 0; 20 open it and the list opens on page 1.
    for (const Case& c : {Case{19, false, 0}, Case{20, true, 1}}) {
        SCOPED_TRACE(c.stars);
        firstChapterWith(c.stars);
        openList();
        EXPECT_EQ(chapterTotals().front(), " " + std::to_string(c.stars) + "/20");
        EXPECT_EQ(list->markedPage(), c.page);
        EXPECT_EQ(levelButton(11)->isEnabled(), c.open);
        // Page two through its dot, then a tap on level 11.
        tap(list->dot(1));
        frames(40);
        EXPECT_EQ(list->position().x, -window().width);
        tap(levelButton(11));
        settle();
        // An open level 11 leads on to the steering choice, so the list stops running and the
        // level becomes 11; a shut one leaves it at 0.
        EXPECT_EQ(running<levelScene>() == nullptr, c.open);
        EXPECT_EQ(GameManager::sharedGameManager()->level(), c.open ? 11 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelList, SteeringChoiceStoresTheModeAndOpensTheLevel) {
    for (const char* image : {"choose_steer_tilt.png", "choose_steer_touch.png"}) {
        SCOPED_TRACE(image);
        const PlayableLevels levels;
        openList();
        tap(levelButton(1));
        settle();
        ASSERT_EQ(running<levelScene>(), nullptr) << "the steering choice shows";
        tap(itemShowing(director()->runningScene(), image));
        settle();
        GameManager* manager = GameManager::sharedGameManager();
        EXPECT_EQ(manager->level(), 1);
        const bool buttons = std::string(image) == "choose_steer_touch.png";
        EXPECT_EQ(manager->buttonSteer(), buttons);
        EXPECT_FALSE(manager->chooseSteer());
        mainSceneLayer* level = runningLevel();
        ASSERT_NE(level, nullptr) << "the level scene runs";
        // Only touch steering gives the HUD an accelerator button.
        EXPECT_EQ(level->hud()->accelButton() != nullptr, buttons);
        TearDown();
        SetUp();
    }
}

TEST_F(LevelList, BackFromTheSteeringChoiceReturnsToTheList) {
    openList();
    tap(levelButton(1));
    settle();
    ASSERT_NE(firstNodeOf<ChooseSteerLayer>(director()->runningScene()), nullptr);
    EXPECT_TRUE(pressBackOnRunningScene());
    settle();
    ASSERT_NE(running<levelScene>(), nullptr);
    EXPECT_TRUE(GameManager::sharedGameManager()->chooseSteer()) << "the choice is still to come";
}

TEST_F(LevelList, ClearingLocksEveryLevelButTheFirstInOneSaveAndKeepsTheCoins) {
    firstChapterWith(30);
    GameState::sharedInstance()->setCoins(1234);
    openList();
    SaveCounter saves("GameState");
    ASSERT_TRUE(saves.watching());
    tap(itemShowing(list, "clearscores.png"));
    // The clear writes once before the rebuild. After a reload only level 1 is open, at
    // kScoreOpen, and the 1234 coins remain.
    EXPECT_EQ(saves.saves(), 1);
    settle();
    GameState::purgeSharedInstance();
    GameState* saved = GameState::sharedInstance();
    EXPECT_EQ(saved->getScore(1), GameState::kScoreOpen);
    for (int level = 2; level <= 60; ++level) EXPECT_EQ(saved->getScore(level), 0) << level;
    EXPECT_EQ(saved->getCoins(), 1234);
    levelScene* rebuilt = running<levelScene>();
    ASSERT_NE(rebuilt, nullptr);
    // A new layer replaces the old one, back on page 0.
    EXPECT_NE(rebuilt->layer(), list);
    EXPECT_EQ(rebuilt->layer()->markedPage(), 0);
}

TEST_F(LevelList, SwipeSettlesOnTheNearestPage) {
    struct Case {
        double drag;  // in window widths, leftwards
        int page;
    };
    openList();
    const double w = window().width;
    // Drags run in order, each from where the last settled. 0.4 of a width stays on 0, 0.6 reaches
    // 1, 0.3 stays on 1, 0.8 reaches 2, and a full width rightwards returns to 1.
    for (const Case& c : {Case{0.4, 0}, Case{0.6, 1}, Case{0.3, 1}, Case{0.8, 2}, Case{-1.0, 1}}) {
        const CGPoint from{0.75 * w, 0.55 * window().height};  // between the rows of buttons
        swipe(from, {from.x - c.drag * w, from.y});
        frames(40);
        EXPECT_EQ(list->markedPage(), c.page) << c.drag;
        EXPECT_EQ(list->position().x, -w * c.page) << c.drag;
    }
}

TEST_F(LevelList, DraggingAlongTheDotsMovesTheMarkerAndThenThePages) {
    openList();
    const CGRect dots = list->dotsRect();
    const double y = dots.origin.y + dots.size.height * 0.9;  // beside the dots, inside the area
    touchDown({dots.origin.x + 1, y});
    // Dragging along the dots moves the marked page at once, before the pages themselves move.
    touchMove({list->dot(3)->convertToWorldSpace({0, 0}).x + 2, y});
    EXPECT_EQ(list->markedPage(), 3);
    touchMove({dots.origin.x + dots.size.width - 1, y});
    EXPECT_EQ(list->markedPage(), 5);
    touchUp({dots.origin.x + dots.size.width - 1, y});
    frames(60);
    // Five pages take pageMoveSeconds(0, 5) = 2 s: after 60 frames the list is still moving, and
    // after 125 it has arrived.
    EXPECT_NE(list->position().x, list->possibleX()[5]) << "five pages take the 2 s cap";
    frames(65);
    EXPECT_EQ(list->position().x, list->possibleX()[5]);
    EXPECT_EQ(list->markedPage(), 5);
}

TEST(LevelPages, NearestPageTruncatesAndPrefersTheLowerPage) {
    const PagePositions pages = pagePositions(480);
    struct Case {
        double x;
        int page;
    };
    // With 480-point pages, -2.4 pages gives 2 and -2.6 gives 3. Exactly -2.5 takes the lower
    // page, 2, as does a point 0.7 to its right. -6 pages gives 5, and 300 gives 0.
    for (const Case& c : {Case{-2 * 480 - 0.4 * 480, 2}, Case{-2 * 480 - 0.6 * 480, 3}, Case{-2.5 * 480, 2},
                          Case{-2.5 * 480 + 0.7, 2}, Case{-6 * 480, 5}, Case{300, 0}, Case{-1e9, 0}})
        EXPECT_EQ(nearestPage(c.x, pages, 480), c.page) << c.x;
}

TEST(LevelPages, PageMovesTakeHalfASecondAPageUpToTwo) {
    // Half a second a page, capped at 2: five pages would take 2.5 s and take 2.0, one takes 0.5,
    // none takes 0.
    EXPECT_EQ(pageMoveSeconds(0, 5), 2.0);
    EXPECT_EQ(pageMoveSeconds(4, 5), 0.5);
    EXPECT_EQ(pageMoveSeconds(3, 3), 0.0);
}
