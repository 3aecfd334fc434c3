/*
 * Records every request in the public fields the test inspects; product answers and scripted
 * transactions go out through the base's deliverProducts and deliverTransactions. Purchases only
 * happen when the test calls completePurchase, failPurchase or restorePurchase, each of which
 * returns the delivered object.
 */
#include "platform/linux/services/testing/ScriptedStore.h"

void ScriptedStore::requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) {
    productRequests.push_back(identifiers);
    StoreProductsResponse response;
    if (failProductRequests) {
        // A refused request carries only the error, even when matching products are set.
        response.error = StoreError{kStoreErrorUnknown, "The scripted store refused the request."};
    } else {
        // Matches keep the order of products; a requested identifier with no product is left out,
        // and a product listed twice is answered twice.
        for (const Ref<StoreProduct>& product : products)
            if (identifiers.count(product->productIdentifier())) response.products.push_back(product);
    }
    deliverProducts(std::move(handler), std::move(response));
}

void ScriptedStore::addPayment(const std::string& productIdentifier) { payments.push_back(productIdentifier); }

void ScriptedStore::finishTransaction(StoreTransaction* transaction) {
    // A null transaction is ignored; finishing the same one twice records its identifier twice.
    if (transaction) finishedTransactions.push_back(transaction->transactionIdentifier());
}

// Only counted: nothing is restored until the test calls restorePurchase.
void ScriptedStore::restoreCompletedTransactions() { ++restoreRequests; }

Ref<StoreTransaction> ScriptedStore::completePurchase(const std::string& productIdentifier,
                                                      const std::string& transactionId) {
    Ref<StoreTransaction> transaction(
        StoreTransaction::transaction(transactionId, productIdentifier, StoreTransactionStatePurchased));
    // The caller gets the very object delivered, so it can compare it or pass it to
    // restorePurchase.
    deliver({transaction});
    return transaction;
}

Ref<StoreTransaction> ScriptedStore::failPurchase(const std::string& productIdentifier,
                                                  const std::string& transactionId, int64_t errorCode,
                                                  const std::string& description) {
    Ref<StoreTransaction> transaction(StoreTransaction::transaction(
        transactionId, productIdentifier, StoreTransactionStateFailed, StoreError{errorCode, description}));
    deliver({transaction});
    return transaction;
}

Ref<StoreTransaction> ScriptedStore::restorePurchase(StoreTransaction* original, const std::string& transactionId) {
    // The original must not be null; the restore takes its product from it but has its own
    // identifier.
    Ref<StoreTransaction> transaction(StoreTransaction::transaction(
        transactionId, original->productIdentifier(), StoreTransactionStateRestored, StoreError{}, original));
    deliver({transaction});
    return transaction;
}
