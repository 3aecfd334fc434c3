/*
 * Makes the shared store handler on first use and registers every coin pack's product identifier
 * with it through init.
 */
#include "game/services/InAppIAPHelper.h"

#include "game/services/CoinPacks.h"
#include "platform/foundation/SharedInstance.h"

namespace {
SharedInstance<InAppIAPHelper> sharedStoreHelper;
}  // namespace

InAppIAPHelper* InAppIAPHelper::sharedHelper() { return sharedStoreHelper.get(); }

void InAppIAPHelper::purgeSharedHelper() { sharedStoreHelper.purge(); }

bool InAppIAPHelper::init() {
    std::set<std::string> identifiers;
    // The set keeps one copy of any repeated identifier.
    for (const CoinPack& pack : kCoinPacks) identifiers.insert(pack.productIdentifier);
    return initWithProductIdentifiers(identifiers);
}
