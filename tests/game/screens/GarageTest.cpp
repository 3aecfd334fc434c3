/*
 * Drives the garage screen through the ScreenTest harness. Each test sets a coin balance, opens a
 * PurchaseScene, taps or swipes its buttons, and steps frames so slides and swings finish. It then
 * checks the layer's labels, the saved GameState and what the store's answers do. The Garage
 * fixture keeps the PurchaseLayer found after start, so every helper reads straight from that
 * layer and works only after openGarage. Looping tests call TearDown and SetUp themselves between
 * cases and end on SetUp, so the harness's own closing TearDown still pairs up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/CCLabelTTF.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseLayer.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/InAppIAPHelper.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/services/StoreTypes.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/support/SaveCounter.h"

namespace {

class Garage : public ScreenTest {
protected:
    // The balance is set before the scene is built, so the coin sign starts from it; the default
    // 100 is why the first test expects the sign to read "100". ASSERT_NE returns only from this
    // helper, so on failure the caller goes on with garage null.
    void openGarage(int coins = 100) {
        GameState::sharedInstance()->setCoins(coins);
        start([] { return PurchaseScene::node(); });
        garage = running<PurchaseScene>() ? running<PurchaseScene>()->layer() : nullptr;
        ASSERT_NE(garage, nullptr);
        // The same 31 frames follow every product change below, so no label is read mid-slide.
        frames(31);  // the first truck slides in
    }
    // Looked up again on each call, so it reflects what the layer shows now.
    CCMenuItemSprite* button(const char* image) const { return itemShowing(garage, image); }
    std::string buttonText() const { return garage->chooseButton()->uplabel()->string(); }
    std::string price() const { return garage->priceLabel()->string(); }
    std::string sign() const { return garage->coinSign()->uplabel()->string(); }
    // The frames are needed between steps: ArrowsStopAtTheEndsAndWaitForASlide shows that a tap
    // during a slide is dropped.
    void next() {
        tap(button("shop_right.png"));
        frames(31);
    }
    void choose() { tap(garage->chooseButton()); }
    // Collects AlertView children of the running scene; an empty result means no alert is showing.
    std::vector<AlertView*> alerts() const {
        std::vector<AlertView*> shown;
        for (CCNode* child : director()->runningScene()->children()->objectsAs<CCNode>())
            if (auto* alert = dynamic_cast<AlertView*>(child)) shown.push_back(alert);
        return shown;
    }

    PurchaseLayer* garage = nullptr;
};

}  // namespace

// The default truck is already chosen, so its button reads Selected and is disabled, and its price
// label is empty.
TEST_F(Garage, OpensOnTheFirstTruckWhichShowsNoPrice) {
    openGarage();
    EXPECT_EQ(garage->currentCategory(), kGarageTrucks);
    EXPECT_EQ(garage->currentPosition(), 1);
    EXPECT_EQ(buttonText(), "Selected");
    EXPECT_FALSE(garage->chooseButton()->isEnabled());
    EXPECT_EQ(price(), "");
    EXPECT_EQ(sign(), "100");
    EXPECT_EQ(music, std::vector<std::string>{"menubgaudio.mp3"});
}

TEST_F(Garage, TheCoinSignSwingsOnItsPin) {
    openGarage();
    ZoomButton* sign = garage->coinSign();
    const double half = sign->contentSize().height / 2;
    EXPECT_NE(sign->rotation(), 0) << "the push swings it";
    const CGPoint at = sign->position();
    EXPECT_GT(std::abs(at.x), 0.5) << "it moves with its body";
    // The pin sits at (0, half) in the sign's parent, so any centre (x, y) on the swing keeps
    // hypot(x, y - half) equal to half, even with x off to one side.
    EXPECT_NEAR(std::hypot(at.x, at.y - half), half, 0.5) << "its centre stays half its height below the pin";
}

TEST_F(Garage, BuyingTakesTheCoinsOnceAndTheTruckStaysOwnedAfterARestart) {
    openGarage(2000);  // exactly the second truck's price
    next();
    EXPECT_EQ(price(), "2000 coins");
    EXPECT_EQ(buttonText(), "Buy");
    EXPECT_TRUE(garage->chooseButton()->isEnabled());
    EXPECT_FALSE(garage->padlock()->visible());

    // Counting starts after the screen is open, so only the purchase's writes are counted.
    SaveCounter saves("GameState");
    choose();
    EXPECT_EQ(saves.saves(), 1) << "coins and product go in one save";
    EXPECT_EQ(sign(), "0");
    EXPECT_EQ(buttonText(), "Choose") << "buying does not choose";
    // Buying leaves truck index 0 chosen; only the second tap, on the now owned truck, moves the
    // choice.
    EXPECT_EQ(GameState::sharedInstance()->truckindex(), 0);

    choose();
    EXPECT_EQ(buttonText(), "Selected");
    EXPECT_FALSE(garage->chooseButton()->isEnabled());
    // The choice adds no counted save, yet the purge below still finds truck index 1.
    EXPECT_EQ(saves.saves(), 1);

    GameState::purgeSharedInstance();
    GameState* restarted = GameState::sharedInstance();
    EXPECT_TRUE(restarted->havingProduct(10));
    EXPECT_EQ(restarted->getCoins(), 0);
    EXPECT_EQ(restarted->truckindex(), 1);
}

// One coin short of the 2000 price: the button still reads Buy but is disabled, so the tap must
// take no coins, save nothing and grant nothing.
TEST_F(Garage, TooFewCoinsLocksTheButtonAndTheTapCostsNothing) {
    openGarage(1999);
    next();
    EXPECT_EQ(buttonText(), "Buy");
    EXPECT_FALSE(garage->chooseButton()->isEnabled());
    EXPECT_TRUE(garage->padlock()->visible());
    SaveCounter saves("GameState");
    choose();
    EXPECT_EQ(saves.saves(), 0);
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 1999);
    EXPECT_FALSE(GameState::sharedInstance()->havingProduct(10));
}

// A left tap on the first truck does nothing. Two right taps with no frames between move one step,
// since the second lands mid-slide. Twelve more steps from 2 stop at position 10.
TEST_F(Garage, ArrowsStopAtTheEndsAndWaitForASlide) {
    openGarage();
    tap(button("shop_left.png"));
    EXPECT_EQ(garage->currentPosition(), 1) << "nothing before the first";
    tap(button("shop_right.png"));
    tap(button("shop_right.png"));
    EXPECT_EQ(garage->currentPosition(), 2) << "the second press came during the slide";
    for (int i = 0; i < 12; ++i) next();
    EXPECT_EQ(garage->currentPosition(), 10) << "nothing after the last";
    EXPECT_NE(button("shop_right.png"), nullptr) << "the arrows stay";
}

TEST_F(Garage, SwipesOfMoreThanAQuarterWidthChangeTheProduct) {
    openGarage();
    const double w = window().width;
    const double y = 0.5 * window().height;
    struct Case {
        double dx;  // finger movement in window widths
        int position;
    };
    // The cases run in order on one screen, and a leftward finger goes forward. -0.25 stays on 1,
    // since exactly a quarter is not enough, and -0.3 goes to 2. +0.25 stays on 2, and +0.3 goes
    // back to 1.
    for (const Case& c : {Case{-0.25, 1}, Case{-0.3, 2}, Case{0.25, 2}, Case{0.3, 1}}) {
        swipe({0.5 * w, y}, {0.5 * w + c.dx * w, y}, 1);
        frames(31);
        EXPECT_EQ(garage->currentPosition(), c.position) << c.dx;
    }
}

TEST_F(Garage, CategoriesAndTheCoinSignStartAtTheirFirstProduct) {
    openGarage();
    tap(button("shop_wheel.png"));
    frames(31);
    EXPECT_EQ(garage->currentCategory(), kGarageWheels);
    EXPECT_EQ(price(), "2000 coins");
    // After product 32 is owned, re-entering the wheels puts the first wheel back at position 1,
    // reading Selected.
    GameState::sharedInstance()->buyProduct(32);
    tap(button("shop_wheel.png"));
    frames(31);
    EXPECT_EQ(buttonText(), "Selected") << "an owned time card always counts as chosen";
    next();
    next();
    EXPECT_EQ(price(), "") << "the free wheel";
    frames(90);  // the sign swings wherever it likes
    // The sign opens the coin packs at their first product, whatever category was showing.
    tap(garage->coinSign());
    frames(31);
    EXPECT_EQ(garage->currentCategory(), kGarageCoinPacks);
    EXPECT_EQ(garage->currentPosition(), 1);
    EXPECT_EQ(price(), "1000 coins");
    EXPECT_EQ(buttonText(), "Buy");
}

TEST_F(Garage, GoBackAndMenuLeave) {
    // Both leave buttons are found by label text, and each pass runs on a fresh fixture.
    for (const char* text : {"Go Back", "Menu"}) {
        SCOPED_TRACE(text);
        openGarage();
        std::vector<CCMenuItem*> items;
        visibleMenuItems(garage, items);
        ZoomButton* leave = nullptr;
        for (CCMenuItem* item : items)
            if (auto* b = dynamic_cast<ZoomButton*>(item); b && b->uplabel() && b->uplabel()->string() == text) leave = b;
        tap(leave);
        settle();
        if (std::string(text) == "Menu")
            EXPECT_NE(running<mainMenuScene>(), nullptr);
        else
            EXPECT_NE(running<levelScene>(), nullptr);
        EXPECT_TRUE(effects.empty()) << "leaving the garage makes no sound";
        TearDown();
        SetUp();
    }
}

TEST_F(Garage, OfflineStoreEndsACoinPackInAnErrorAndCreditsNothing) {
    // The helper is dropped and fetched again after the store change, then attached so the offline
    // store's answers reach it; it is detached at the end.
    setStoreService(nullptr);  // the offline store
    InAppIAPHelper::purgeSharedHelper();
    storeService()->addTransactionObserver(InAppIAPHelper::sharedHelper());
    openGarage();
    tap(garage->coinSign());
    frames(31);
    choose();
    // Store answers come through the main queue; one frame after draining lets the alert show.
    drainMainQueue();
    frames(1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "Error!");
    EXPECT_EQ(GameState::sharedInstance()->getCoins(), 100);
    storeService()->removeTransactionObserver(InAppIAPHelper::sharedHelper());
}

TEST_F(Garage, StoreOutcomes) {
    struct Case {
        const char* name;
        std::function<void(ScriptedStore&)> answer;
        int coins;
        const char* alert;  // nullptr: none
    };
    const std::string pack = "com.quindoral.kestrova.coins1";
    // An unknown error alerts, a cancel ends silently, and both keep 100 coins. Only "completed
    // twice" credits: 100 plus one 1000-coin pack, despite the second delivery.
    const std::vector<Case> cases = {
        {"failed", [&](ScriptedStore& s) { s.failPurchase(pack, "t1", kStoreErrorUnknown, "The store is closed."); },
         100, "Error!"},
        {"cancelled", [&](ScriptedStore& s) { s.failPurchase(pack, "t1", kStoreErrorPaymentCancelled, "Cancelled"); },
         100, nullptr},
        {"completed twice",
         [&](ScriptedStore& s) {
             Ref<StoreTransaction> done = s.completePurchase(pack, "t1");
             s.deliver({done});
         },
         1100, "Success!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeService()->addTransactionObserver(InAppIAPHelper::sharedHelper());
        openGarage();
        tap(garage->coinSign());
        frames(31);
        choose();
        // Choosing sends exactly one payment, for the first pack, before any answer.
        EXPECT_EQ(services->store->payments, std::vector<std::string>{pack});
        c.answer(*services->store);
        drainMainQueue();
        frames(1);
        EXPECT_EQ(GameState::sharedInstance()->getCoins(), c.coins);
        EXPECT_EQ(sign(), std::to_string(c.coins));
        if (c.alert) {
            ASSERT_EQ(alerts().size(), 1u) << "one alert";
            EXPECT_EQ(alerts()[0]->title(), c.alert);
        } else {
            EXPECT_TRUE(alerts().empty());
        }
        // A purge and reload shows that the credit, or its absence, was saved.
        GameState::purgeSharedInstance();
        EXPECT_EQ(GameState::sharedInstance()->getCoins(), c.coins) << "after a restart";
        storeService()->removeTransactionObserver(InAppIAPHelper::sharedHelper());
        TearDown();
        SetUp();
    }
}
