#pragma once
// The store with no connection: every product request fails and every payment
// fails with an error, so nothing is ever credited. Calls are logged.

#include <cstdint>

#include "platform/linux/services/StoreService.h"

class OfflineStore : public StoreService {
public:
    void requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) override;
    void addPayment(const std::string& productIdentifier) override;
    void finishTransaction(StoreTransaction* transaction) override;
    void restoreCompletedTransactions() override;

private:
    uint64_t failedPayments_ = 0;
};
