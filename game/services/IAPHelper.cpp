/*
 * Bridges the store service to the game: it records product identifiers, asks the store for
 * product details, submits payments, and turns transaction updates into credited coins and
 * purchase flags. Store answers come back through a callback (products) or through
 * paymentQueueUpdatedTransactions, which sends each transaction by state to completeTransaction,
 * restoreTransaction or failedTransaction. Each of these ends by finishing the transaction with
 * the store. Crediting goes through GameState's creditStoreTransaction, which decides whether a
 * transaction identifier has already been paid out.
 */
#include "game/services/IAPHelper.h"

#include "engine/core/CCArray.h"
#include "game/save/GameState.h"
#include "game/services/CoinPacks.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"

const char* const kProductsLoadedNotification = "ProductsLoaded";
const char* const kProductPurchasedNotification = "ProductPurchased";
const char* const kProductPurchaseFailedNotification = "ProductPurchaseFailed";

IAPHelper::IAPHelper() = default;

IAPHelper::~IAPHelper() = default;

// The purchased set is rebuilt from the user-default flags; identifiers outside the given set are
// never looked up.
bool IAPHelper::initWithProductIdentifiers(const std::set<std::string>& identifiers) {
    if (!Object::init()) return false;
    productIdentifiers_ = identifiers;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (const std::string& identifier : productIdentifiers_) {
        if (defaults->boolForKey(identifier)) {
            purchasedProducts_.insert(identifier);
            systemLog("Previously purchased: %s", identifier.c_str());
        } else {
            systemLog("Not purchased: %s", identifier.c_str());
        }
    }
    return true;
}

void IAPHelper::requestProducts() {
    systemLog("requestProducts");
    requestInFlight_ = true;
    // The Ref keeps this helper alive until the store's answer has been handled, even if every
    // other owner lets go first.
    Ref<IAPHelper> self(this);
    storeService()->requestProducts(productIdentifiers_, [self](const StoreProductsResponse& response) {
        self->productsRequestDidReceiveResponse(response);
    });
}

void IAPHelper::productsRequestDidReceiveResponse(const StoreProductsResponse& response) {
    requestInFlight_ = false;
    if (response.error) {
        // The products stay unknown; the shop asks again on its next visit.
        systemLog("Product request failed: %s", response.error->localizedDescription.c_str());
        return;
    }
    systemLog("Received products results...");
    // Each successful answer replaces the product array, so the shop always sees the latest list.
    products_ = Ref<CCArray>(CCArray::arrayWithCapacity(response.products.size()));
    for (const Ref<StoreProduct>& product : response.products) products_->addObject(product.get());
    NSNotificationCenter::defaultCenter()->postNotificationName(kProductsLoadedNotification, products_.get());
}

void IAPHelper::buyProductIdentifier(const std::string& productIdentifier) {
    systemLog("Buying %s...", productIdentifier.c_str());
    storeService()->addPayment(productIdentifier);
}

void IAPHelper::checkPurchasedItems() { storeService()->restoreCompletedTransactions(); }

void IAPHelper::paymentQueueUpdatedTransactions(const std::vector<Ref<StoreTransaction>>& transactions) {
    for (const Ref<StoreTransaction>& transaction : transactions) {
        switch (transaction->transactionState()) {
            case StoreTransactionStatePurchased: completeTransaction(transaction.get()); break;
            case StoreTransactionStateFailed: failedTransaction(transaction.get()); break;
            case StoreTransactionStateRestored: restoreTransaction(transaction.get()); break;
            default: break;  // still purchasing, or deferred
        }
    }
}

// The transaction is finished whether or not provideContent credits, so a repeated delivery is
// cleared from the store's queue without crediting twice.
void IAPHelper::completeTransaction(StoreTransaction* transaction) {
    systemLog("completeTransaction...");
    recordTransaction(transaction);
    provideContent(transaction->productIdentifier(), transaction->transactionIdentifier());
    storeService()->finishTransaction(transaction);
}

void IAPHelper::restoreTransaction(StoreTransaction* transaction) {
    systemLog("restoreTransaction...");
    recordTransaction(transaction);
    const StoreTransaction* original = transaction->originalTransaction();
    // A restore names its product through the original purchase when there is one, but is credited
    // under the restore's own transaction identifier.
    provideContent(original ? original->productIdentifier() : transaction->productIdentifier(),
                   transaction->transactionIdentifier());
    storeService()->finishTransaction(transaction);
}

void IAPHelper::failedTransaction(StoreTransaction* transaction) {
    // A cancelled payment is not logged, but the shop is still told and the transaction is still
    // finished.
    if (transaction->error().code != kStoreErrorPaymentCancelled)
        systemLog("Transaction error: %s", transaction->error().localizedDescription.c_str());
    NSNotificationCenter::defaultCenter()->postNotificationName(kProductPurchaseFailedNotification, transaction);
    storeService()->finishTransaction(transaction);
}

bool IAPHelper::provideContent(const std::string& productIdentifier, const std::string& transactionIdentifier) {
    // Coins and the transaction's identifier are saved together, before anything else.
    if (!GameState::sharedInstance()->creditStoreTransaction(transactionIdentifier, coinsForProduct(productIdentifier))) {
        systemLog("Transaction %s not credited: credited before or without identifier", transactionIdentifier.c_str());
        return false;
    }
    systemLog("Toggling flag for: %s", productIdentifier.c_str());
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, productIdentifier);
    defaults->synchronize();
    purchasedProducts_.insert(productIdentifier);
    NSNotificationCenter::defaultCenter()->postNotificationName(
        kProductPurchasedNotification, StoreProductIdentifier::identifierWithString(productIdentifier));
    return true;
}
