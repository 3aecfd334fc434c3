#pragma once
// The six coin packs sold in the store: the store's product identifier and the
// coins a purchase credits (the shop shows the same amounts).

#include <array>
#include <string>

struct CoinPack {
    const char* productIdentifier;
    int coins;
};

inline constexpr std::array<CoinPack, 6> kCoinPacks = {{
    {"com.quindoral.kestrova.coins1", 1000},
    {"com.quindoral.kestrova.coins2", 2000},
    {"com.quindoral.kestrova.coins3", 5000},
    {"com.quindoral.kestrova.coins4", 10000},
    {"com.quindoral.kestrova.coins5", 20000},
    {"com.quindoral.kestrova.coins6", 50000},
}};

// The coins of the pack with exactly this identifier; 0 for any other product.
int coinsForProduct(const std::string& productIdentifier);
