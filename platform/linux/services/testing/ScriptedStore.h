#pragma once
// A store for tests. Product requests are answered with the products the test
// set (or fail when told to); payments are only recorded, and the test decides
// what the store reports for them, delivering any transactions it likes
// (twice, in batches, restored). Finished transactions are recorded.

#include <string>
#include <vector>

#include "platform/linux/services/StoreService.h"

class ScriptedStore : public StoreService {
public:
    void requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) override;
    void addPayment(const std::string& productIdentifier) override;
    void finishTransaction(StoreTransaction* transaction) override;
    void restoreCompletedTransactions() override;

    // Sends the transactions to the observers at the next drain of the main queue.
    void deliver(std::vector<Ref<StoreTransaction>> transactions) { deliverTransactions(std::move(transactions)); }
    // A purchased transaction for the product, delivered.
    Ref<StoreTransaction> completePurchase(const std::string& productIdentifier, const std::string& transactionId);
    // A failed transaction with the error code, delivered.
    Ref<StoreTransaction> failPurchase(const std::string& productIdentifier, const std::string& transactionId,
                                       int64_t errorCode, const std::string& description);
    // A restored transaction of an earlier purchase, delivered.
    Ref<StoreTransaction> restorePurchase(StoreTransaction* original, const std::string& transactionId);

    std::vector<Ref<StoreProduct>> products;
    bool failProductRequests = false;
    std::vector<std::set<std::string>> productRequests;
    std::vector<std::string> payments;
    std::vector<std::string> finishedTransactions;
    int restoreRequests = 0;
};
