// The store-purchase handler over the offline and the scripted store: what is
// credited, when, and how often, and what the shop is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "game/save/ArchivedObject.h"
#include "game/services/CoinPacks.h"
#include "game/services/InAppIAPHelper.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/game/screens/ScriptedServices.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The tests below expect 1000 coins for kPack1, 5000 for kPack3 and 50000 for kPack6.
constexpr const char* kPack1 = "com.quindoral.kestrova.coins1";
constexpr const char* kPack3 = "com.quindoral.kestrova.coins3";
constexpr const char* kPack6 = "com.quindoral.kestrova.coins6";
constexpr int kStartCoins = 100;  // a new player's

class IAPHelperTest : public WorldFixture {
protected:
    // The handler as the application sets it up at launch: observing the store.
    InAppIAPHelper* launchHelper() {
        InAppIAPHelper* helper = InAppIAPHelper::sharedHelper();
        storeService()->addTransactionObserver(helper);
        return helper;
    }
    // As the next run of the game finds things.
    InAppIAPHelper* restart() {
        InAppIAPHelper::purgeSharedHelper();
        GameState::purgeSharedInstance();
        return launchHelper();
    }
    int coins() { return GameState::sharedInstance()->getCoins(); }
    // When no archive exists this gives an empty vector, so before/after comparisons still work.
    std::vector<uint8_t> savedState() { return readFileContents(archivePath("GameState")).value_or(std::vector<uint8_t>{}); }

    ScriptedServices services;
    // Records only these three notifications, in posting order; the tests read counts and each
    // entry's object.
    NotificationLog posts{{kProductsLoadedNotification, kProductPurchasedNotification,
                           kProductPurchaseFailedNotification}};
};

TEST_F(IAPHelperTest, TheOfflineStoreFailsEveryPaymentAndCreditsNothing) {
    setStoreService(nullptr);
    InAppIAPHelper* helper = launchHelper();
    ASSERT_EQ(coins(), kStartCoins);
    const std::vector<uint8_t> before = savedState();
    LogCapture log;
    helper->requestProducts();
    // The request stays in flight until the queue drains; the offline store's failure then clears
    // it without posting products.
    EXPECT_TRUE(helper->requestInFlight());
    // One payment per pack gives the six failure posts checked below; the last is kPack6, the last
    // one bought.
    for (const CoinPack& pack : kCoinPacks) helper->buyProductIdentifier(pack.productIdentifier);
    drainMainQueue();

    EXPECT_FALSE(helper->requestInFlight());
    EXPECT_EQ(helper->products(), nullptr);
    EXPECT_EQ(posts.count(kProductsLoadedNotification), 0);
    EXPECT_EQ(posts.count(kProductPurchasedNotification), 0);
    ASSERT_EQ(posts.count(kProductPurchaseFailedNotification), 6);
    auto* failed = dynamic_cast<StoreTransaction*>(posts.entries.back().object.get());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->productIdentifier(), kPack6);
    // The failure is not a cancel, which is why it is logged as a transaction error.
    EXPECT_NE(failed->error().code, kStoreErrorPaymentCancelled);
    EXPECT_TRUE(log.contains("Buying com.quindoral.kestrova.coins6..."));
    EXPECT_TRUE(log.contains("Transaction error: "));
    EXPECT_TRUE(log.contains("Product request failed"));

    EXPECT_EQ(coins(), kStartCoins);
    // A failure writes nothing: the saved state is byte for byte the same and the defaults flag
    // stays unset.
    EXPECT_EQ(savedState(), before);
    EXPECT_TRUE(helper->purchasedProducts().empty());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(kPack6));
}

TEST_F(IAPHelperTest, ACompletedPurchaseCreditsOnceEvenWhenDeliveredAgain) {
    InAppIAPHelper* helper = launchHelper();
    helper->buyProductIdentifier(kPack3);
    EXPECT_EQ(services.store->payments, std::vector<std::string>{kPack3});
    Ref<StoreTransaction> purchase = services.store->completePurchase(kPack3, "T-1");
    // With completePurchase's own delivery this makes three callbacks for T-1. Coins and the post
    // come once, but all three are finished, as finishedTransactions shows.
    services.store->deliver({purchase, purchase});  // the callback comes twice more, once in a batch
    drainMainQueue();

    // 100 start coins plus 5000 once, not 15100.
    EXPECT_EQ(coins(), kStartCoins + 5000);
    ASSERT_EQ(posts.count(kProductPurchasedNotification), 1);
    EXPECT_EQ(posts.entries[0].object->description(), kPack3);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(kPack3));
    EXPECT_EQ(helper->purchasedProducts(), std::set<std::string>{kPack3});
    EXPECT_EQ(services.store->finishedTransactions, std::vector<std::string>(3, "T-1"));

    // The next run: the store delivers the transaction once more, as it does
    // for one never finished; the saved state remembers it.
    helper = restart();
    EXPECT_EQ(helper->purchasedProducts(), std::set<std::string>{kPack3});
    // The restarted helper already counts kPack3 as bought, so the redelivery adds no coins and no
    // post.
    services.store->deliver({purchase});
    drainMainQueue();
    EXPECT_EQ(coins(), kStartCoins + 5000);
    EXPECT_EQ(posts.count(kProductPurchasedNotification), 1);
}

TEST_F(IAPHelperTest, EachTransactionKindDoesWhatItSays) {
    struct Case {
        const char* name;
        StoreTransactionState state;
        const char* product;
        int64_t errorCode;
        int coinsAdded;
        bool purchasedPost, failedPost, errorLogged, finished;
    };
    // Only a purchased state credits coins, and only for a known pack; another product still gets
    // a post and a defaults flag. A cancel posts a failure but logs nothing, while a refusal logs
    // it. Purchasing and deferred states are neither posted nor finished.
    const std::vector<Case> cases = {
        {"purchase of a pack", StoreTransactionStatePurchased, kPack1, 0, 1000, true, false, false, true},
        {"purchase of another product", StoreTransactionStatePurchased, "com.other.item", 0, 0, true, false, false, true},
        {"cancelled", StoreTransactionStateFailed, kPack6, kStoreErrorPaymentCancelled, 0, false, true, false, true},
        {"refused", StoreTransactionStateFailed, kPack6, kStoreErrorPaymentNotAllowed, 0, false, true, true, true},
        {"still purchasing", StoreTransactionStatePurchasing, kPack6, 0, 0, false, false, false, false},
        {"deferred", StoreTransactionStateDeferred, kPack6, 0, 0, false, false, false, false},
    };
    launchHelper();
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = coins();
        posts.entries.clear();
        services.store->finishedTransactions.clear();
        LogCapture log;
        // Ids K-1, K-2 and so on are fresh per case, so no case looks like a repeat of an earlier
        // one.
        services.store->deliver({Ref<StoreTransaction>(StoreTransaction::transaction(
            "K-" + std::to_string(++id), c.product, c.state, StoreError{c.errorCode, "Not allowed here."}))});
        drainMainQueue();
        EXPECT_EQ(coins(), before + c.coinsAdded);
        EXPECT_EQ(posts.count(kProductPurchasedNotification), c.purchasedPost ? 1 : 0);
        EXPECT_EQ(posts.count(kProductPurchaseFailedNotification), c.failedPost ? 1 : 0);
        EXPECT_EQ(log.contains("Transaction error: Not allowed here."), c.errorLogged);
        EXPECT_EQ(services.store->finishedTransactions.size(), c.finished ? 1u : 0u);
        // The defaults flag is set exactly when a purchased post is made.
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->boolForKey(c.product), c.purchasedPost);
    }
}

TEST_F(IAPHelperTest, RestoresCreditAgainAndBatchesCreditInOrder) {
    InAppIAPHelper* helper = launchHelper();
    Ref<StoreTransaction> first(StoreTransaction::transaction("B-1", kPack1, StoreTransactionStatePurchased));
    Ref<StoreTransaction> second(StoreTransaction::transaction("B-2", kPack6, StoreTransactionStatePurchased));
    services.store->deliver({first, second});
    drainMainQueue();
    // One batch credits both in delivery order: 100 + 1000 + 50000 = 51100.
    EXPECT_EQ(coins(), kStartCoins + 1000 + 50000);
    ASSERT_EQ(posts.entries.size(), 2u);
    EXPECT_EQ(posts.entries[0].object->description(), kPack1);
    EXPECT_EQ(posts.entries[1].object->description(), kPack6);

    // checkPurchasedItems sends one restore request; the restored R-1 credits kPack1 again, giving
    // 52100, even though B-1 was already credited.
    helper->checkPurchasedItems();
    EXPECT_EQ(services.store->restoreRequests, 1);
    services.store->restorePurchase(first.get(), "R-1");
    drainMainQueue();
    EXPECT_EQ(coins(), kStartCoins + 1000 + 50000 + 1000);
}

TEST_F(IAPHelperTest, TheStoresProductsAreKeptAndAnnounced) {
    // The store offers one known pack and one foreign product; the helper asks for every
    // kCoinPacks identifier and keeps only the known one.
    services.store->products = {Ref<StoreProduct>(StoreProduct::productWithIdentifier(kPack1, "1000 coins", "", "$0.99")),
                                Ref<StoreProduct>(StoreProduct::productWithIdentifier("x.y", "Other", "", "$1"))};
    InAppIAPHelper* helper = launchHelper();
    helper->requestProducts();
    drainMainQueue();
    ASSERT_EQ(services.store->productRequests.size(), 1u);
    EXPECT_EQ(services.store->productRequests[0].size(), kCoinPacks.size());
    ASSERT_NE(helper->products(), nullptr);
    ASSERT_EQ(helper->products()->count(), 1u);
    EXPECT_FALSE(helper->requestInFlight());
    ASSERT_EQ(posts.count(kProductsLoadedNotification), 1);
    // The loaded notification carries the helper's own products array.
    EXPECT_EQ(posts.entries[0].object.get(), helper->products());
}

TEST_F(IAPHelperTest, EarlierPurchasesAreReadBackAtStart) {
    // A flag set before launch is read back as an earlier purchase; the log names each pack as
    // purchased or not.
    NSUserDefaults::standardUserDefaults()->setBool(true, kPack3);
    LogCapture log;
    InAppIAPHelper* helper = launchHelper();
    EXPECT_EQ(helper->purchasedProducts(), std::set<std::string>{kPack3});
    EXPECT_TRUE(log.contains("Previously purchased: com.quindoral.kestrova.coins3"));
    EXPECT_TRUE(log.contains("Not purchased: com.quindoral.kestrova.coins1"));
}

}  // namespace
