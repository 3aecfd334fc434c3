/*
 * Keeps one store helper for the whole game, built on first request, and starts it with the store
 * identifier of every coin pack so the store knows which products to ask about.
 */
#include "game/screens/InAppIAPHelper.h"

#include "game/screens/CoinPacks.h"

namespace {
Ref<InAppIAPHelper>& shared() {
    static Ref<InAppIAPHelper> helper;
    return helper;
}
}  // namespace

InAppIAPHelper* InAppIAPHelper::sharedHelper() {
    if (!shared()) shared() = Ref<InAppIAPHelper>::adopt(newObject<InAppIAPHelper>());
    return shared().get();
}

// The next sharedHelper call builds a fresh helper.
void InAppIAPHelper::purgeSharedHelper() { shared() = nullptr; }

bool InAppIAPHelper::init() {
    std::set<std::string> identifiers;
    for (const CoinPack& pack : kCoinPacks) identifiers.insert(pack.productIdentifier);
    return initWithProductIdentifiers(identifiers);
}
