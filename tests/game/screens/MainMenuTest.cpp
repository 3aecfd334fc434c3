/*
 * Drives the title screen through the shared screen harness. Each test opens the menu scene with
 * openTitle, taps items by the image they show, and lets transitions settle. It then checks which
 * scene runs, which music and effects played, and which pages the opener received. Counted frames
 * cover the show truck and the promotion panel. openTitle must run before button or title is used,
 * because title holds the opened scene for later comparisons.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <numbers>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/nodes/CCMenuItemToggle.h"
#include "game/screens/AdLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuLayer.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/CrossPromotion.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/game/world/ScriptedGameRandom.h"

namespace {

class MainMenu : public ScreenTest {
protected:
    void openTitle() {
        start([] { return mainMenuScene::node(); });
        // Kept so a test can check that the very same scene instance still runs after a tap, as
        // the leaderboard test does.
        title = running<mainMenuScene>();
        // A failed ASSERT returns only from this helper, so the test body goes on with title still
        // null.
        ASSERT_NE(title, nullptr);
    }
    // Searches whatever scene runs now, not title, so it also finds buttons on the level list
    // after a transition.
    CCMenuItemSprite* button(const char* image) const { return itemShowing(director()->runningScene(), image); }

    mainMenuScene* title = nullptr;
};

}  // namespace

TEST_F(MainMenu, PlayOpensTheLevelListAndItsHomeButtonComesBack) {
    openTitle();
    EXPECT_EQ(music, std::vector<std::string>{"menubgaudio.mp3"});
    tap(button("play.png"));
    EXPECT_EQ(effects, std::vector<std::string>{"click.mp3"});
    // The tap only starts the transition; settle lets it finish before the running scene is
    // checked.
    settle();
    ASSERT_NE(running<levelScene>(), nullptr);
    tap(button("menu.png"));
    settle();
    EXPECT_NE(running<mainMenuScene>(), nullptr);
    // Still a single entry: coming back to the menu does not record the menu track a second time.
    EXPECT_EQ(music, std::vector<std::string>{"menubgaudio.mp3"}) << "the menu music plays on";
}

TEST_F(MainMenu, GarageButtonOpensTheGarage) {
    openTitle();
    tap(button("garage.png"));
    settle();
    EXPECT_NE(running<PurchaseScene>(), nullptr);
}

TEST_F(MainMenu, LeaderboardButtonOnlyClicksWhileTheServiceIsAway) {
    // With the service away the button only plays its click, and the title scene stays the same
    // instance.
    services->leaderboard->available = false;
    openTitle();
    tap(button("highscores.png"));
    settle();
    EXPECT_EQ(running<mainMenuScene>(), title);
    EXPECT_EQ(effects, std::vector<std::string>{"click.mp3"});
}

TEST_F(MainMenu, SoundSwitchStartsOffWhenTheMusicIsSilentAndTurnsBothVolumesUp) {
    // Silenced before the menu opens, so the toggle is built from a volume of zero and starts on
    // index 1.
    SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(0);
    openTitle();
    std::vector<CCMenuItem*> items;
    visibleMenuItems(title, items);
    CCMenuItemToggle* toggle = nullptr;
    // Keeps the last toggle found among the visible items.
    for (CCMenuItem* item : items)
        if (auto* found = dynamic_cast<CCMenuItemToggle*>(item)) toggle = found;
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->selectedIndex(), 1u);
    tap(toggle);
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    // Switching to index 0 sets both volumes to full; the second tap sets both back to zero.
    EXPECT_EQ(SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(SimpleAudioEngine::sharedEngine()->effectsVolume(), 1.0f);
    tap(toggle);
    EXPECT_EQ(SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(SimpleAudioEngine::sharedEngine()->effectsVolume(), 0.0f);
}

TEST_F(MainMenu, SocialButtonsOpenHttpsPlaceholderPages) {
    openTitle();
    tap(button("facebookNormal.png"));
    tap(button("twitterNormal.png"));
    ASSERT_EQ(services->opener->opened.size(), 2u);
    // rfind from position 0 can only match at index 0, so a result of 0 means the URL starts with
    // that prefix.
    for (const std::string& url : services->opener->opened) EXPECT_EQ(url.rfind("https://example.com/", 0), 0u) << url;
    EXPECT_NE(services->opener->opened[0], services->opener->opened[1]);
}

TEST_F(MainMenu, ShowTruckAppearsOnItsFirstFrameAndTurnsBeyondEitherEdge) {
    openTitle();
    Truck* truck = title->layer()->truck();
    ASSERT_NE(truck, nullptr);
    frames(1);
    EXPECT_TRUE(truck->visible());
    EXPECT_TRUE(truck->wheelL()->visible());
    // On its first frame the truck drives with motor speed -pi/2; the edge cases below reverse it.
    EXPECT_EQ(truck->getMotorSpeed(), -std::numbers::pi_v<float> / 2);

    struct Edge {
        double x;  // in window widths
        bool flipped;
        float speed;
    };
    // 1.31 window widths lies past the right edge and -0.31 past the left; the first flips the
    // truck and sets +pi/2, the second unflips it and sets -pi/2 again.
    for (const Edge& edge : {Edge{1.31, true, std::numbers::pi_v<float> / 2}, Edge{-0.31, false, -std::numbers::pi_v<float> / 2}}) {
        // The whole truck moves, wheels and all.
        const float dx = metresFromPoints(edge.x * window().width) - truck->body()->GetPosition().x;
        // Body and both wheels move by the same dx, keeping their relative offsets and angles, so
        // the joints are not pulled apart.
        for (b2Body* body : {truck->body(), truck->wheelLBody(), truck->wheelRBody()})
            body->SetTransform({body->GetPosition().x + dx, body->GetPosition().y}, body->GetAngle());
        frames(1);
        EXPECT_EQ(truck->flipX(), edge.flipped) << edge.x;
        EXPECT_EQ(truck->getMotorSpeed(), edge.speed) << edge.x;
    }
}

TEST_F(MainMenu, PanelDrawsOneCandidatePerSlotAndOpensTheirPages) {
    // The scripted random yields 0 to 4 in turn, which fixes the candidate each of the five drawn
    // slots receives.
    ScriptedGameRandom draws({0, 1, 2, 3, 4});
    openTitle();
    EXPECT_EQ(draws.drawCount(), 5u) << "one draw for each of the five drawn slots";
    // Only five slots are drawn; here the sixth carries the more-games tag.
    const std::array<int, kPromotionSlots> expected = {1, 8, 17, 13, 30, kMoreGamesTag};
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        ASSERT_NE(title->panel()->item(slot), nullptr);
        EXPECT_EQ(title->panel()->item(slot)->tag(), expected[static_cast<std::size_t>(slot)]);
    }
    tap(title->panel()->item(0));
    // Slot 0 opens the page of its drawn app and slot 5 the maker page.
    tap(title->panel()->item(5));
    EXPECT_EQ(services->opener->opened,
              (std::vector<std::string>{"https://example.com/apps/id1000000001",
                                        "https://example.com/apps/maker/quindoral"}));
}

TEST_F(MainMenu, PanelFoldsAwayEveryTenSecondsAndComesBack) {
    openTitle();
    adLayer* panel = title->panel();
    // The folded offset is 0.15 window widths, e.g. 144 points on a window 960 points wide.
    const double shift = 0.15 * window().width;
    // 600 frames for the ten-second clock plus 180 for the fold, the pause and the slide, at 60
    // frames a second.
    frames(60 * 10 + 60 * 3);  // the clock, the fold, the pause and the slide
    EXPECT_NEAR(panel->position().x, shift, 1e-6) << "folded past the right edge";
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        EXPECT_EQ(panel->item(slot)->position().y, 0) << slot;
        EXPECT_FALSE(panel->plate(slot)->visible()) << slot;
    }
    // Another ten seconds brings the panel back with its items unfolded and plates shown.
    frames(60 * 10);
    EXPECT_EQ(panel->position().x, 0) << "back on the screen";
    EXPECT_NE(panel->item(0)->position().y, 0) << "unfolded";
    EXPECT_TRUE(panel->plate(0)->visible());
}
