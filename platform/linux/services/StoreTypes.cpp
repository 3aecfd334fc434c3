/*
 * Factories for the store's value objects: each makes an autoreleased object and copies the given
 * fields into it without checking their values.
 */
#include "platform/linux/services/StoreTypes.h"

StoreProduct* StoreProduct::productWithIdentifier(const std::string& identifier, const std::string& title,
                                                  const std::string& description,
                                                  const std::string& localizedPrice) {
    StoreProduct* product = createAutoreleased<StoreProduct>();
    product->productIdentifier_ = identifier;
    product->localizedTitle_ = title;
    product->localizedDescription_ = description;
    product->localizedPrice_ = localizedPrice;
    return product;
}

StoreTransaction* StoreTransaction::transaction(const std::string& identifier, const std::string& productIdentifier,
                                                StoreTransactionState state, StoreError error,
                                                StoreTransaction* original) {
    // Every field is set before the object is returned; the state and error are stored as given,
    // without checking that they agree.
    StoreTransaction* transaction = createAutoreleased<StoreTransaction>();
    transaction->transactionIdentifier_ = identifier;
    transaction->productIdentifier_ = productIdentifier;
    transaction->state_ = state;
    transaction->error_ = std::move(error);
    transaction->original_ = Ref<StoreTransaction>(original);
    return transaction;
}

// Wraps one identifier string in an autoreleased object, keeping the string exactly as given.
StoreProductIdentifier* StoreProductIdentifier::identifierWithString(const std::string& identifier) {
    StoreProductIdentifier* object = createAutoreleased<StoreProductIdentifier>();
    object->identifier_ = identifier;
    return object;
}
