/*
 * Maps each garage tab position, counted from 1, to a product number, an image and a price text,
 * and turns ownership and the current truck and wheel into button text. Trucks and wheels share
 * one image table, trucks first; coin packs take their images and shown amounts from the coin pack
 * table.
 */
#include "game/screens/GarageCatalogue.h"

#include <array>
#include <cstdio>

#include "game/save/GameState.h"
#include "game/save/TimeCards.h"
#include "game/services/CoinPacks.h"

namespace {

// The first 10 images are the trucks; the next 11 line up with kWheelIds, whose first two entries
// are the time cards.
constexpr std::array<const char*, 21> kProductImages = {
    "truck.png",   "truck2.png",  "truck3.png", "truck4.png", "truck5.png", "truck6.png",  "truck7.png",
    "truck8.png",  "truck9.png",  "truck10.png", "vipcard.png", "vipcard2.png", "wheel.png", "wheel2.png",
    "wheel3.png",  "wheel4.png",  "wheel5.png", "wheel6.png", "wheel7.png", "wheel8.png",  "wheel9.png",
};
constexpr std::array<int, 10> kTruckIds = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
// The wheel tab opens with the two time cards, then wheels 1 to 8, then 29.
constexpr std::array<int, 11> kWheelIds = {32, 33, 1, 2, 3, 4, 5, 6, 7, 8, 29};
constexpr int kFirstTruckId = 9;
constexpr int kLastTruckId = 18;
constexpr int kLastNumberedWheelId = 8;
constexpr int kNinthWheelId = 29;
constexpr int kNinthWheelIndex = 8;

bool inCatalogue(int category, int position) {
    return position >= 1 && position <= garageProductCount(category);
}

}  // namespace

int garageProductCount(int category) {
    switch (category) {
        case kGarageTrucks: return static_cast<int>(kTruckIds.size());
        case kGarageWheels: return static_cast<int>(kWheelIds.size());
        case kGarageCoinPacks: return static_cast<int>(kCoinPacks.size());
        default: return 0;
    }
}

std::string garageProductImage(int category, int position) {
    if (!inCatalogue(category, position)) return {};
    if (category == kGarageCoinPacks) return "coins" + std::to_string(position) + ".png";
    // Wheel positions start after the 10 truck images: wheel position 3 reads index 12,
    // "wheel.png", the image of product 1.
    const int offset = category == kGarageTrucks ? 0 : static_cast<int>(kTruckIds.size());
    return kProductImages[static_cast<std::size_t>(offset + position - 1)];
}

int garageProductId(int category, int position) {
    if (!inCatalogue(category, position)) return 0;
    if (category == kGarageTrucks) return kTruckIds[static_cast<std::size_t>(position - 1)];
    if (category == kGarageWheels) return kWheelIds[static_cast<std::size_t>(position - 1)];
    return 0;
}

bool garageProductIsActive(int productId, const GameState& state) {
    // Wheel products 1 to 8 are wheel indices 0 to 7 and product 29 is index 8; truck products 9
    // to 18 are truck indices 0 to 9.
    if (productId >= 1 && productId <= kLastNumberedWheelId) return state.wheelindex() == productId - 1;
    if (productId == kNinthWheelId) return state.wheelindex() == kNinthWheelIndex;
    if (productId >= kFirstTruckId && productId <= kLastTruckId) return state.truckindex() == productId - kFirstTruckId;
    // The time cards always count as active, so an owned card shows "Selected"; any other number
    // is inactive.
    return productId == kTimeCardId || productId == kLongTimeCardId;
}

bool chooseGarageProduct(int productId, GameState& state) {
    if (productId >= 1 && productId <= kLastNumberedWheelId) {
        state.setWheelindex(productId - 1);
    } else if (productId == kNinthWheelId) {
        state.setWheelindex(kNinthWheelIndex);
    } else if (productId >= kFirstTruckId && productId <= kLastTruckId) {
        state.setTruckindex(productId - kFirstTruckId);
    } else {
        // Time cards and unknown numbers change nothing.
        return false;
    }
    return true;
}

BuyButtonState garageButtonState(bool owned, bool active, int balance, int price) {
    // The second value is true for an owned product only when it is not active, and for an unowned
    // one only when the balance covers the price; the third is true only for an unowned product
    // the balance does not cover.
    if (owned) return {active ? "Selected" : "Choose", !active, false};
    const bool affordable = balance >= price;
    return {"Buy", affordable, !affordable};
}

std::string garagePriceText(int category, int position, int price) {
    int shown = price;
    // A coin pack shows the coins it gives, not the price passed in.
    if (category == kGarageCoinPacks) {
        if (!inCatalogue(category, position)) return {};
        shown = kCoinPacks[static_cast<std::size_t>(position - 1)].coins;
    }
    // A zero or negative amount shows no text.
    if (shown < 1) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d coins", shown);
    return text;
}
