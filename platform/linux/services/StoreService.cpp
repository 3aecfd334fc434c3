/*
 * Keeps the process-wide store and the observer bookkeeping shared by every store. A store lists
 * raw observer pointers, and each observer lists weak pointers to the stores it joined; removal
 * cleans both lists. Deliveries are queued on the main queue holding the store only weakly, and
 * when they run they reach only the observers still registered.
 */
#include "platform/linux/services/StoreService.h"

#include <algorithm>

#include "platform/foundation/MainQueue.h"
#include "platform/linux/services/OfflineStore.h"
#include "platform/linux/services/ServiceSlot.h"

namespace {
ServiceSlot<StoreService, OfflineStore>& slot() {
    static ServiceSlot<StoreService, OfflineStore> store;
    return store;
}
}  // namespace

StoreTransactionObserver::~StoreTransactionObserver() {
    // Each removal edits the list, so walk a list of one's own.
    const std::vector<std::weak_ptr<StoreService>> observed = std::move(observedStores_);
    for (const std::weak_ptr<StoreService>& link : observed)
        if (std::shared_ptr<StoreService> store = link.lock()) store->removeTransactionObserver(this);
}

void StoreService::addTransactionObserver(StoreTransactionObserver* observer) {
    // A null or already-listed observer is ignored, so adding it twice still gives one call per
    // delivery.
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
    // weak_from_this is empty when the store is not owned by a shared_ptr, and such a store cannot
    // be reached from the observer's destructor.
    observer->observedStores_.push_back(weak_from_this());
}

void StoreService::removeTransactionObserver(StoreTransactionObserver* observer) {
    if (std::erase(observers_, observer) == 0) return;
    // Drops the link to this store, together with any links whose store is gone.
    std::erase_if(observer->observedStores_, [this](const std::weak_ptr<StoreService>& observed) {
        std::shared_ptr<StoreService> store = observed.lock();
        return !store || store.get() == this;
    });
}

void StoreService::notifyObservers(const std::function<void(StoreTransactionObserver*)>& call) {
    // A copy, so that observers added or removed during a call do not disturb the loop; the find
    // skips any observer removed earlier in the same pass.
    const std::vector<StoreTransactionObserver*> observers = observers_;
    for (StoreTransactionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) call(observer);
}

void StoreService::deliverTransactions(std::vector<Ref<StoreTransaction>> transactions) {
    // Holds the store weakly so a queued delivery does not keep it alive; if the store is gone by
    // the drain, the transactions are dropped.
    enqueueOnMainThread([store = weak_from_this(), transactions = std::move(transactions)] {
        if (std::shared_ptr<StoreService> alive = store.lock())
            alive->notifyObservers([&](StoreTransactionObserver* o) { o->paymentQueueUpdatedTransactions(transactions); });
    });
}

void StoreService::deliverRestoreFinished(std::optional<StoreError> error) {
    enqueueOnMainThread([store = weak_from_this(), error = std::move(error)] {
        std::shared_ptr<StoreService> alive = store.lock();
        if (!alive) return;
        alive->notifyObservers([&](StoreTransactionObserver* o) {
            if (error) {
                o->paymentQueueRestoreCompletedTransactionsFailed(*error);
            } else {
                o->paymentQueueRestoreCompletedTransactionsFinished();
            }
        });
    });
}

void StoreService::deliverProducts(ProductsHandler handler, StoreProductsResponse response) {
    // Captures nothing of the store, so the handler still runs if the store has been replaced or
    // destroyed in the meantime.
    enqueueOnMainThread([handler = std::move(handler), response = std::move(response)] {
        if (handler) handler(response);
    });
}

std::shared_ptr<StoreService> storeService() { return slot().current(); }

void setStoreService(std::shared_ptr<StoreService> store) { slot().install(std::move(store)); }
