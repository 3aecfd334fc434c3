#pragma once
// What the garage sells: trucks (category 0), time cards and wheels (category
// 1) for coins, and coin packs (category 2) through the store. Positions in a
// category count from 1. A product is "active" when it is the chosen one: the
// saved truck or wheel, or an owned time card, which always counts.

#include <string>

class GameState;

enum GarageCategory : int {
    kGarageTrucks = 0,
    kGarageWheels = 1,
    kGarageCoinPacks = 2,
};
inline constexpr int kGarageCategoryCount = 3;

// Products in the category: 10, 11 and 6.
int garageProductCount(int category);
// The product's image; empty outside the catalogue.
std::string garageProductImage(int category, int position);
// The product id at the position; 0 for coin packs and outside the catalogue.
int garageProductId(int category, int position);
bool garageProductIsActive(int productId, const GameState& state);
// Makes an owned truck or wheel the chosen one; answers false for any other
// product (time cards always count as chosen).
bool chooseGarageProduct(int productId, GameState& state);

struct BuyButtonState {
    std::string text;  // "Selected", "Choose" or "Buy"
    bool enabled;
    bool padlock;  // shown when the player cannot afford the product
};
BuyButtonState garageButtonState(bool owned, bool active, int balance, int price);
// The price under the product: "%d coins" (a coin pack's coins), empty for a free product.
std::string garagePriceText(int category, int position, int price);
