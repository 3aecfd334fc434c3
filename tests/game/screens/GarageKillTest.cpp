// A player buying in the garage may be killed at any moment: whatever the
// moment, the saved state must read back, and the coins spent must be exactly
// the prices of the products owned.
//
// The test runs itself again as the buyer: a child process that buys
// everything it can through the garage's buttons and reports each purchase on
// a pipe. After a scripted number of purchases the child is killed with
// SIGKILL wherever it happens to be, and the saved state is checked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>

#include "engine/render/CCLabelTTF.h"
#include "game/save/ArchivedObject.h"
#include "game/screens/GarageCatalogue.h"
#include "game/screens/PurchaseLayer.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/ZoomButton.h"
#include "platform/foundation/Folders.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/screens/ScreenRun.h"
#include "tests/support/KillableChild.h"

namespace {

constexpr const char* kBuyerVariable = "KESTROVA_GARAGE_BUYER";
constexpr int kKills = 100;
constexpr int kStartingCoins = 40000;  // more than everything costs

class GarageKill : public ScreenTest {
protected:
    // The child: buys every truck, time card and wheel it can, reporting each.
    void buyUntilKilled(const KillableChildRole& parent) {
        start([] { return PurchaseScene::node(); });
        PurchaseLayer* garage = running<PurchaseScene>()->layer();
        for (const char* category : {"shop_truck.png", "shop_wheel.png"}) {
            tap(itemShowing(garage, category));
            for (;;) {
                frames(31);
                ZoomButton* buy = garage->chooseButton();
                if (buy->isEnabled() && buy->uplabel()->string() == "Buy") {
                    const int before = GameState::sharedInstance()->getCoins();
                    tap(buy);
                    if (GameState::sharedInstance()->getCoins() != before && !parent.report('p')) return;
                }
                if (garage->currentPosition() == garageProductCount(garage->currentCategory())) break;
                tap(itemShowing(garage, "shop_right.png"));
            }
        }
        if (!parent.report('d')) return;
        for (;;) pause();
    }

    // Runs the buyer on the documents folder; kills it after the purchases.
    // Answers false when it ended before that.
    static bool runBuyerAndKill(int purchases) {
        KillableChild buyer("GarageKill.*", kBuyerVariable, documentsDirectory());
        if (!buyer.started()) return false;
        int reported = 0;
        bool done = false;
        while (reported < purchases && !done) {
            std::optional<char> report = buyer.nextReport();
            if (!report) break;
            if (*report == 'd') done = true;
            else ++reported;
        }
        buyer.kill();
        return reported == purchases || done;
    }

    static int ownedValue(const GameState& state) {
        int value = 0;
        for (int category : {kGarageTrucks, kGarageWheels})
            for (int position = 1; position <= garageProductCount(category); ++position) {
                const int id = garageProductId(category, position);
                if (state.havingProduct(id))
                    value += static_cast<int>(GameManager::sharedGameManager()->getProductsPrice(id));
            }
        return value;
    }
};

}  // namespace

TEST_F(GarageKill, CoinsAreNeverSpentWithoutTheProduct) {
    if (std::optional<KillableChildRole> parent = killableChildRole(kBuyerVariable)) {
        std::filesystem::remove(documentsDirectory());  // this run's own empty folder
        setDocumentsDirectory(parent->setting);
        buyUntilKilled(*parent);
        return;
    }
    std::mt19937 seeds(18);
    int purchasesSeen = 0;
    for (int k = 0; k < kKills; ++k) {
        // Every run starts from a new player with coins for everything.
        std::filesystem::remove(archivePath(GameState::kFileName));
        std::filesystem::remove(archivePath(GameState::kLastGoodFileName));
        GameState::purgeSharedInstance();
        GameState::sharedInstance()->setCoins(kStartingCoins);
        GameState::purgeSharedInstance();
        const int purchases = 1 + static_cast<int>(seeds() % 3);
        ASSERT_TRUE(runBuyerAndKill(purchases)) << "kill " << k;

        ArchiveLoad outcome = ArchiveLoad::Missing;
        GameState* saved = loadArchivedObject<GameState>("GameState", &outcome);
        ASSERT_EQ(outcome, ArchiveLoad::Loaded) << "kill " << k;
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getCoins() + ownedValue(*saved), kStartingCoins) << "kill " << k;
        purchasesSeen += purchases;
    }
    EXPECT_GE(purchasesSeen, kKills);
}
