/*
 * Finds a product's coins by exact identifier match, and 0 for no match.
 */
#include "game/services/CoinPacks.h"

int coinsForProduct(const std::string& productIdentifier) {
    for (const CoinPack& pack : kCoinPacks)
        if (productIdentifier == pack.productIdentifier) return pack.coins;
    return 0;
}
