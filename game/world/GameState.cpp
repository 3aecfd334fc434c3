/*
 * Keeps the player's progress as one shared object stored in a keyed archive: level scores, coins,
 * owned products and the chosen truck, wheel and game mode. sharedInstance builds it once, under a
 * recursive lock, from the archive when that loads; otherwise it builds a new player and saves it
 * at once. setScore, setCoins, buyProduct and the coin changes that take effect save the whole
 * object straight away, while setWheelindex and setTruckindex change only memory until the next
 * save. Levels and products are numbered from 1, while trucks and wheels are numbered from 0.
 */
#include "game/world/GameState.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

#include "game/world/ArchivedObject.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/services/Analytics.h"

namespace {

constexpr const char* kFileName = "GameState";
constexpr int kFirstTruckProduct = 9;
constexpr int kFirstWheelProduct = 1;
constexpr int32_t kNewPlayerCoins = 100;

// Being recursive, the lock lets a thread that already holds it call sharedInstance or
// purgeSharedInstance again without deadlocking.
std::recursive_mutex sharedStateLock;
SharedInstance<GameState> sharedState;

bool inRange(int value, int first, int last) { return value >= first && value <= last; }

std::string numberedKey(const char* prefix, int number) { return prefix + std::to_string(number); }

}  // namespace

GameState* GameState::sharedInstance() {
    std::lock_guard<std::recursive_mutex> lock(sharedStateLock);
    if (GameState* state = sharedState.existing()) return state;
    ArchiveLoad outcome = ArchiveLoad::Missing;
    if (GameState* loaded = loadArchivedObject<GameState>(kFileName, &outcome)) {
        // The loaded object becomes the shared instance as it is and is not saved again here.
        return sharedState.get([loaded] { return Ref<GameState>(loaded); });
    }
    GameState* state =
        sharedState.get([] { return newObject<GameState>([](GameState* made) { return made->initForNewPlayer(); }); });
    // Saved at once, so once the save succeeds the next launch loads this file instead of building
    // a new player again.
    state->save();
    // An unreadable file was a player's before; only a first run is a new user.
    if (outcome == ArchiveLoad::Missing) sendAnalyticsEvent("/Kestrova/app", "newuser");
    return state;
}

void GameState::purgeSharedInstance() {
    std::lock_guard<std::recursive_mutex> lock(sharedStateLock);
    sharedState.purge();
}

bool GameState::initForNewPlayer() {
    // Every level starts locked except level 1. Products are numbered from 1, so products 9 and 1
    // occupy slots 8 and 0.
    scores_.fill(kScoreLocked);
    scores_[0] = kScoreOpen;
    gamemode_ = 1;
    coins_ = kNewPlayerCoins;
    products_.fill(0);
    products_[kFirstTruckProduct - 1] = 1;
    products_[kFirstWheelProduct - 1] = 1;
    wheelindex_ = 0;
    truckindex_ = 0;
    return true;
}

void GameState::encodeWithCoder(KeyedArchiver& coder) const {
    // The keys run Scores1..ScoresN and GetProducts1..N, numbered from 1 while the arrays index
    // from 0. initWithCoder must read exactly these keys.
    for (int level = 1; level <= kLevelCount; ++level) coder.encodeInt(scores_[level - 1], numberedKey("Scores", level));
    coder.encodeInt(wheelindex_, "WheelIndex");
    coder.encodeInt(truckindex_, "TruckIndex");
    coder.encodeInt(gamemode_, "GameMode");
    coder.encodeInt(coins_, "Coins");
    for (int product = 1; product <= kProductCount; ++product)
        coder.encodeInt(products_[product - 1], numberedKey("GetProducts", product));
}

bool GameState::initWithCoder(KeyedUnarchiver& coder) {
    if (!init()) return false;
    // A key the archive lacks reads as 0.
    auto read = [&coder](const std::string& key) { return coder.decodeInt(key).value_or(0); };
    // Only the truck and wheel choices are range-checked below. Scores, coins, game mode and
    // product flags are kept exactly as read.
    for (int level = 1; level <= kLevelCount; ++level) scores_[level - 1] = read(numberedKey("Scores", level));
    wheelindex_ = read("WheelIndex");
    truckindex_ = read("TruckIndex");
    gamemode_ = read("GameMode");
    coins_ = read("Coins");
    for (int product = 1; product <= kProductCount; ++product)
        products_[product - 1] = read(numberedKey("GetProducts", product));
    // A choice outside the tables would select a missing truck or wheel: the
    // first one, which every player owns, stands in for it.
    if (!inRange(truckindex_, 0, kTruckCount - 1)) {
        systemLog("GameState: stored truck %d refused, using truck 0", truckindex_);
        truckindex_ = 0;
    }
    if (!inRange(wheelindex_, 0, kWheelCount - 1)) {
        systemLog("GameState: stored wheel %d refused, using wheel 0", wheelindex_);
        wheelindex_ = 0;
    }
    return true;
}

bool GameState::save() { return saveArchivedObject(*this, kFileName); }

void GameState::setScore(int level, int score) {
    if (!inRange(level, 1, kLevelCount)) {
        systemLog("GameState: score for level %d refused", level);
        return;
    }
    scores_[level - 1] = score;
    save();
}

int GameState::getScore(int level) const { return inRange(level, 1, kLevelCount) ? scores_[level - 1] : 0; }

// Adds every stored score except those equal to kScoreOpen.
uint32_t GameState::getTotalScores() const {
    uint32_t total = 0;
    for (int32_t score : scores_)
        if (score != kScoreOpen) total += static_cast<uint32_t>(score);
    return total;
}

// Unlike incCoins and decCoins, this takes any value, negative included, and saves it.
void GameState::setCoins(int coins) {
    coins_ = coins;
    save();
}

int GameState::incCoins(int amount) {
    if (amount < 0) {
        systemLog("GameState: negative credit of %d coins refused", amount);
        return coins_;
    }
    // Summed in 64 bits so it cannot overflow before the clamp. For example, 2,147,483,600 + 100
    // is stored as 2,147,483,647.
    const int64_t balance = int64_t{coins_} + amount;
    coins_ = static_cast<int32_t>(std::min<int64_t>(balance, std::numeric_limits<int32_t>::max()));
    save();
    return coins_;
}

int GameState::decCoins(int amount) {
    // Returns -1 both for a negative amount and for too few coins, leaving the balance and the
    // file unchanged. Any non-negative result, 0 included, means the debit was made.
    if (amount < 0) {
        systemLog("GameState: negative debit of %d coins refused", amount);
        return -1;
    }
    if (coins_ < amount) return -1;
    coins_ -= amount;
    save();
    return coins_;
}

bool GameState::havingProduct(int productId) const {
    // A product counts as owned only when its stored flag is exactly 1, so any other value read
    // from the archive means not owned.
    return inRange(productId, 1, kProductCount) && products_[productId - 1] == 1;
}

void GameState::buyProduct(int productId) {
    if (!inRange(productId, 1, kProductCount)) {
        systemLog("GameState: product %d refused", productId);
        return;
    }
    products_[productId - 1] = 1;
    save();
}

// Not saved here; the choice reaches the file with the next call that saves.
void GameState::setWheelindex(int index) {
    if (!inRange(index, 0, kWheelCount - 1)) {
        systemLog("GameState: wheel %d refused", index);
        return;
    }
    wheelindex_ = index;
}

void GameState::setTruckindex(int index) {
    if (!inRange(index, 0, kTruckCount - 1)) {
        systemLog("GameState: truck %d refused", index);
        return;
    }
    truckindex_ = index;
}
