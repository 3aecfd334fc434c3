#pragma once
// What the store hands the game: products for sale, payment transactions with
// their state and error, and the product identifier as an object (the
// notifications of purchases carry it).

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

// Error codes of the store; a cancelled payment is not a fault.
enum StoreErrorCode : int64_t {
    kStoreErrorUnknown = 0,
    kStoreErrorClientInvalid = 1,
    kStoreErrorPaymentCancelled = 2,
    kStoreErrorPaymentInvalid = 3,
    kStoreErrorPaymentNotAllowed = 4,
};

struct StoreError {
    int64_t code = kStoreErrorUnknown;
    std::string localizedDescription;
};

class StoreProduct : public Object {
public:
    static StoreProduct* productWithIdentifier(const std::string& identifier, const std::string& title,
                                               const std::string& description, const std::string& localizedPrice);
    const char* className() const override { return "SKProduct"; }

    const std::string& productIdentifier() const { return productIdentifier_; }
    const std::string& localizedTitle() const { return localizedTitle_; }
    const std::string& localizedDescription() const { return localizedDescription_; }
    // The price as money in the store's locale ("$0.99").
    const std::string& localizedPrice() const { return localizedPrice_; }

private:
    std::string productIdentifier_;
    std::string localizedTitle_;
    std::string localizedDescription_;
    std::string localizedPrice_;
};

enum StoreTransactionState : int32_t {
    StoreTransactionStatePurchasing = 0,
    StoreTransactionStatePurchased = 1,
    StoreTransactionStateFailed = 2,
    StoreTransactionStateRestored = 3,
    StoreTransactionStateDeferred = 4,
};

// One payment as the store reports it. A restored transaction refers to the
// earlier purchase it restores; a failed one carries its error.
class StoreTransaction : public Object {
public:
    static StoreTransaction* transaction(const std::string& identifier, const std::string& productIdentifier,
                                         StoreTransactionState state, StoreError error = {},
                                         StoreTransaction* original = nullptr);
    const char* className() const override { return "SKPaymentTransaction"; }

    // Unique per transaction; a restore has an identifier of its own.
    const std::string& transactionIdentifier() const { return transactionIdentifier_; }
    // The product of the transaction's payment.
    const std::string& productIdentifier() const { return productIdentifier_; }
    StoreTransactionState transactionState() const { return state_; }
    const StoreError& error() const { return error_; }
    StoreTransaction* originalTransaction() const { return original_.get(); }

private:
    std::string transactionIdentifier_;
    std::string productIdentifier_;
    StoreTransactionState state_ = StoreTransactionStatePurchasing;
    StoreError error_;
    Ref<StoreTransaction> original_;
};

// A product identifier as an object; its description is the identifier itself.
class StoreProductIdentifier : public Object {
public:
    static StoreProductIdentifier* identifierWithString(const std::string& identifier);
    const char* className() const override { return "NSString"; }
    std::string description() const override { return identifier_; }
    const std::string& string() const { return identifier_; }

private:
    std::string identifier_;
};
