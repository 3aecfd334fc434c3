#pragma once
// The store through which coin packs are sold: product requests, a payment
// queue whose transactions go to the observers until they are finished, and
// the restore of earlier purchases. Every answer arrives on the main thread
// through the main queue. The game calls the store from the main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/linux/services/StoreTypes.h"

class StoreService;

class StoreTransactionObserver {
public:
    // An observer leaves every store it still observes when it goes.
    virtual ~StoreTransactionObserver();
    virtual void paymentQueueUpdatedTransactions(const std::vector<Ref<StoreTransaction>>& transactions) = 0;
    virtual void paymentQueueRestoreCompletedTransactionsFinished() {}
    virtual void paymentQueueRestoreCompletedTransactionsFailed(const StoreError&) {}

private:
    friend class StoreService;
    std::vector<std::weak_ptr<StoreService>> observedStores_;
};

struct StoreProductsResponse {
    std::vector<Ref<StoreProduct>> products;
    std::vector<std::string> invalidProductIdentifiers;
    std::optional<StoreError> error;  // set when the request failed
};

class StoreService : public std::enable_shared_from_this<StoreService> {
public:
    using ProductsHandler = std::function<void(const StoreProductsResponse& response)>;

    virtual ~StoreService() = default;

    // Asks for the products; the handler runs once, later, on the main thread.
    virtual void requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) = 0;
    // Queues a payment for one unit of the product; its transactions reach the observers.
    virtual void addPayment(const std::string& productIdentifier) = 0;
    // Takes a transaction off the queue: it is not delivered again.
    virtual void finishTransaction(StoreTransaction* transaction) = 0;
    // Delivers the completed purchases again as restored transactions.
    virtual void restoreCompletedTransactions() = 0;

    void addTransactionObserver(StoreTransactionObserver* observer);
    void removeTransactionObserver(StoreTransactionObserver* observer);

protected:
    // Hands transactions to the observers at the next drain of the main queue;
    // an observer removed meanwhile gets nothing.
    void deliverTransactions(std::vector<Ref<StoreTransaction>> transactions);
    void deliverRestoreFinished(std::optional<StoreError> error);
    // Runs a product request's handler at the next drain of the main queue.
    static void deliverProducts(ProductsHandler handler, StoreProductsResponse response);

private:
    // Calls each observer still registered when its turn comes.
    void notifyObservers(const std::function<void(StoreTransactionObserver*)>& call);

    std::vector<StoreTransactionObserver*> observers_;
};

// The installed store, or the offline one when none is installed.
std::shared_ptr<StoreService> storeService();
// Installs a store (nothing: back to the offline default).
void setStoreService(std::shared_ptr<StoreService> store);
