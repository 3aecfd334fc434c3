/*
 * An offline store: every request gets the same "cannot connect" error. The answers go through the
 * base class's delivery helpers, so they still arrive on the main thread as they would from a real
 * store.
 */
#include "platform/linux/services/OfflineStore.h"

#include "platform/foundation/Log.h"

namespace {

StoreError unreachable() { return {kStoreErrorUnknown, "Cannot connect to the store."}; }

}  // namespace

void OfflineStore::requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) {
    systemLog("store (offline): request for %zu products fails", identifiers.size());
    StoreProductsResponse response;
    response.error = unreachable();
    deliverProducts(std::move(handler), std::move(response));
}

void OfflineStore::addPayment(const std::string& productIdentifier) {
    systemLog("store (offline): payment for %s fails", productIdentifier.c_str());
    // The pre-increment names the first failed payment "offline-1" and the next "offline-2", so
    // each failed transaction of this store object has its own identifier.
    const std::string identifier = "offline-" + std::to_string(++failedPayments_);
    deliverTransactions({Ref<StoreTransaction>(StoreTransaction::transaction(
        identifier, productIdentifier, StoreTransactionStateFailed, unreachable()))});
}

// Nothing is ever queued here, so there is nothing to take off.
void OfflineStore::finishTransaction(StoreTransaction*) {}

void OfflineStore::restoreCompletedTransactions() {
    systemLog("store (offline): nothing to restore");
    // The restore reports failure rather than an empty success, so observers get the failed
    // callback.
    deliverRestoreFinished(unreachable());
}
