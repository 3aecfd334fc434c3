// The offline store, leaderboard and the link opener and reachability that
// stand in for the phone's services: what they answer, and how the store's
// answers reach its observers through the main queue.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/MainQueue.h"
#include "platform/linux/services/LeaderboardService.h"
#include "platform/linux/services/NetworkReachability.h"
#include "platform/linux/services/OfflineStore.h"
#include "platform/linux/services/UrlOpener.h"
#include "tests/support/LogCapture.h"

namespace {

// Keeps every transaction and restore error it is given, in arrival order, so the tests can count
// deliveries.
class CollectingObserver : public StoreTransactionObserver {
public:
    void paymentQueueUpdatedTransactions(const std::vector<Ref<StoreTransaction>>& transactions) override {
        received.insert(received.end(), transactions.begin(), transactions.end());
    }
    void paymentQueueRestoreCompletedTransactionsFailed(const StoreError& error) override {
        restoreErrors.push_back(error);
    }
    std::vector<Ref<StoreTransaction>> received;
    std::vector<StoreError> restoreErrors;
};

TEST(OfflineStoreTest, RequestsAndPaymentsFailWithAnError) {
    auto store = std::make_shared<OfflineStore>();
    CollectingObserver observer;
    store->addTransactionObserver(&observer);
    std::optional<StoreProductsResponse> answer;
    LogCapture log;
    // All three calls queue their answers. Nothing should reach the callback or the observer until
    // drainMainQueue runs the queue.
    store->requestProducts({"com.quindoral.kestrova.coins1"}, [&](const StoreProductsResponse& r) { answer = r; });
    store->addPayment("com.quindoral.kestrova.coins6");
    store->restoreCompletedTransactions();
    EXPECT_FALSE(answer) << "answers come through the main queue";
    EXPECT_TRUE(observer.received.empty());

    drainMainQueue();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->products.empty());
    ASSERT_TRUE(answer->error);
    // The payment gives one failed transaction carrying the product identifier, a non-empty
    // transaction identifier and description, and an error code other than cancellation. The
    // restore gives one restore error.
    ASSERT_EQ(observer.received.size(), 1u);
    const StoreTransaction* payment = observer.received[0].get();
    EXPECT_EQ(payment->transactionState(), StoreTransactionStateFailed);
    EXPECT_EQ(payment->productIdentifier(), "com.quindoral.kestrova.coins6");
    EXPECT_NE(payment->error().code, kStoreErrorPaymentCancelled);
    EXPECT_FALSE(payment->error().localizedDescription.empty());
    EXPECT_FALSE(payment->transactionIdentifier().empty());
    EXPECT_EQ(observer.restoreErrors.size(), 1u);
    EXPECT_TRUE(log.contains("store (offline): payment for com.quindoral.kestrova.coins6 fails"));
}

TEST(OfflineStoreTest, ObserversThatLeaveOrGoGetNothingMore) {
    auto store = std::make_shared<OfflineStore>();
    CollectingObserver staying;
    auto going = std::make_unique<CollectingObserver>();
    CollectingObserver removed;
    store->addTransactionObserver(&staying);
    store->addTransactionObserver(going.get());
    store->addTransactionObserver(&removed);
    // Registration is by pointer and ignores a repeat, so staying receives one transaction, not
    // two.
    store->addTransactionObserver(&staying);  // once is enough
    store->addPayment("com.quindoral.kestrova.coins1");
    going.reset();  // unregisters itself before the delivery
    // Removal after the payment was queued still stops delivery, so observers are looked up when
    // the queue runs, not when the payment is made.
    store->removeTransactionObserver(&removed);
    drainMainQueue();
    EXPECT_EQ(staying.received.size(), 1u);
    EXPECT_TRUE(removed.received.empty());

    // A store that goes first leaves its observers nothing to undo.
    auto shortLived = std::make_shared<OfflineStore>();
    shortLived->addTransactionObserver(&staying);
    shortLived->addPayment("com.quindoral.kestrova.coins2");
    shortLived.reset();
    drainMainQueue();
    EXPECT_EQ(staying.received.size(), 1u);
}

TEST(OfflineStoreTest, IsTheStoreUntilAnotherIsInstalled) {
    // The default store service is an OfflineStore. Setting nullptr brings back a default instead
    // of keeping the store installed before.
    EXPECT_NE(dynamic_cast<OfflineStore*>(storeService().get()), nullptr);
    auto other = std::make_shared<OfflineStore>();
    setStoreService(other);
    EXPECT_EQ(storeService(), other);
    setStoreService(nullptr);
    EXPECT_NE(storeService(), other);
}

TEST(OfflineLeaderboardTest, IsUnavailableAndRefusesReports) {
    std::shared_ptr<LeaderboardService> service = leaderboardService();
    EXPECT_FALSE(service->isAvailable());
    EXPECT_FALSE(service->isLocalPlayerAuthenticated());
    std::optional<std::string> error;
    // The callback runs before reportScore returns, so the error is checked without draining the
    // main queue.
    service->reportScore("com.quindoral.kestrova.leaderboard.highscore", 10, [&](auto& e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
}

TEST(UrlOpenerTest, OpensOnlyPlainHttpsLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://store.example/app/id123", true},
        {"https://example.org", true},
        {"https://example.org?q=1#top", true},
        {"http://example.org", false},
        {"HTTPS://example.org", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/`id`", false},
        {"https://example.org/'x'", false},
        {"https://example.org/\n", false},
        {"https://exämple.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url;

    // Overriding the protected open shows whether openURL's check let a link through. A refused
    // link never reaches open and is logged.
    class Counting : public UrlOpener {
    protected:
        bool open(const std::string&) override { return ++opened, true; }

    public:
        int opened = 0;
    } opener;
    LogCapture log;
    EXPECT_FALSE(opener.openURL("javascript:alert(1)"));
    EXPECT_EQ(opener.opened, 0);
    EXPECT_TRUE(log.contains("Refused to open"));
    EXPECT_TRUE(opener.openURL("https://example.org"));
    EXPECT_EQ(opener.opened, 1);
}

TEST(ReachabilityTest, InterfacesAnswerAtMostTheReachableFlag) {
    // The flags may be zero or the reachable bit, and no other bit.
    const std::optional<uint32_t> flags = InterfaceReachability().flagsForAnyAddress();
    ASSERT_TRUE(flags) << "the interfaces of this machine can be listed";
    EXPECT_EQ(*flags & ~uint32_t{kReachabilityReachable}, 0u);
}

// The scripted store can complete purchases: only the test programs may
// reach it, never the game's own code or its build.
TEST(ScriptedServicesTest, OnlyTheTestProgramsReachThem) {
    namespace fs = std::filesystem;
    // The source root comes from the environment. Each listed top-level folder that exists is
    // walked, and files under the scripted folder are skipped.
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path root(source);
    const fs::path scripted = root / "platform" / "linux" / "services" / "testing";
    std::vector<std::string> offenders;
    for (const char* folder : {"app", "engine", "game", "platform", "tools"}) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            // rfind with position 0 only matches at the start, so this tests whether the path
            // begins with the scripted folder's path.
            if (!entry.is_regular_file() || entry.path().string().rfind(scripted.string(), 0) == 0) continue;
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            const bool code = extension == ".h" || extension == ".cpp";
            if (!code && name != "CMakeLists.txt") continue;
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            // A header or source file offends by naming the testing folder in its text. A
            // CMakeLists.txt offends by naming the testing target, unless it sits directly in
            // platform/linux.
            const bool reaches = code ? text.str().find("services/testing/") != std::string::npos
                                      : text.str().find("platform_linux_testing") != std::string::npos &&
                                            entry.path().parent_path() != root / "platform" / "linux";
            if (reaches) offenders.push_back(entry.path().string());
        }
    }
    // gtest streams the message only when the expectation fails, so front() is called only when
    // offenders is non-empty.
    EXPECT_TRUE(offenders.empty()) << offenders.front();
}

}  // namespace
