#pragma once
// The store-purchase handler. It asks the store for its products, puts
// payments on the store's queue and, once the application has made it the
// queue's observer, credits every completed or restored purchase to the saved
// game state. Each transaction is credited once: its identifier is kept with
// the coins in the saved state, so a transaction delivered again (twice in a
// row, or after a restart because it was never finished) credits nothing.
//
// It tells the shop through the default notification centre:
//   "ProductsLoaded"        object: the products (a CCArray of StoreProduct)
//   "ProductPurchased"      object: the product identifier (StoreProductIdentifier)
//   "ProductPurchaseFailed" object: the failed StoreTransaction
// Every purchase also sets the identifier's purchase flag in the user
// defaults; the flags only record, they never withhold anything.
//
// Main thread only: the store answers through the main queue.

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/services/StoreService.h"

class CCArray;

extern const char* const kProductsLoadedNotification;
extern const char* const kProductPurchasedNotification;
extern const char* const kProductPurchaseFailedNotification;

class IAPHelper : public Object, public StoreTransactionObserver {
public:
    IAPHelper();
    ~IAPHelper() override;
    const char* className() const override { return "IAPHelper"; }

    // Keeps the identifiers and reads back which of them were bought before.
    virtual bool initWithProductIdentifiers(const std::set<std::string>& identifiers);

    const std::set<std::string>& productIdentifiers() const { return productIdentifiers_; }
    // Whether a product request is waiting for the store's answer.
    bool requestInFlight() const { return requestInFlight_; }
    // The products of the store's answer; null until the store has answered.
    CCArray* products() const { return products_.get(); }
    const std::set<std::string>& purchasedProducts() const { return purchasedProducts_; }

    void requestProducts();
    void buyProductIdentifier(const std::string& productIdentifier);
    // Asks the store to deliver the earlier purchases again as restores.
    void checkPurchasedItems();

    void paymentQueueUpdatedTransactions(const std::vector<Ref<StoreTransaction>>& transactions) override;
    void completeTransaction(StoreTransaction* transaction);
    void restoreTransaction(StoreTransaction* transaction);
    void failedTransaction(StoreTransaction* transaction);
    void recordTransaction(StoreTransaction*) {}
    // Credits the product of a transaction not credited before: its coins
    // (for a coin pack) and its purchase flag, then "ProductPurchased".
    // Answers whether it credited.
    bool provideContent(const std::string& productIdentifier, const std::string& transactionIdentifier);

private:
    void productsRequestDidReceiveResponse(const StoreProductsResponse& response);

    std::set<std::string> productIdentifiers_;
    bool requestInFlight_ = false;
    Ref<CCArray> products_;
    std::set<std::string> purchasedProducts_;
};
