/*
 * Keeps one GameState for the process. sharedInstance loads it under a lock, trying the save first
 * and then the last good copy, and otherwise makes and saves a new player's state. initWithCoder
 * reads every fixed key and notes each one the archive lacks; loadSaved uses that list to tell a
 * complete save from one to set aside. Every change to scores, coins or products ends in save,
 * which first writes the previously saved bytes to the last-good file when they differ, then
 * writes the new bytes to the save. Store credits keep their transaction identifiers in the same
 * archive, so a credit and its record are written together.
 */
#include "game/save/GameState.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "game/save/ArchivedObject.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/services/Analytics.h"

namespace {

// Product numbers are 1-based while products_ is 0-based: truck product 9 sits at index 8, wheel
// product 1 at index 0.
constexpr int kFirstTruckProduct = 9;
constexpr int kFirstWheelProduct = 1;
constexpr int32_t kNewPlayerCoins = 100;
// A log line names at most this many missing keys.
constexpr std::size_t kKeysNamed = 4;

std::recursive_mutex sharedStateLock;
SharedInstance<GameState> sharedState;

// Both ends are included: inRange(60, 1, 60) is true and inRange(0, 1, 60) is false.
bool inRange(int value, int first, int last) { return value >= first && value <= last; }

// Builds archive keys such as "Scores5" from a 1-based number; level 5 is stored in scores_[4].
std::string numberedKey(const char* prefix, int number) { return prefix + std::to_string(number); }

constexpr const char* kStoreTransactionsKey = "StoreTransactions";

// size counts bytes, so an identifier is accepted from 1 up to kMaxStoreTransactionIdBytes (256)
// bytes.
bool validTransactionId(const std::string& id) {
    return !id.empty() && id.size() <= GameState::kMaxStoreTransactionIdBytes;
}

bool scoreLevelAccepted(int level) {
    if (inRange(level, 1, GameState::kLevelCount)) return true;
    systemLog("GameState: score for level %d refused", level);
    return false;
}

// "lacks Coins, Scores5" or "lacks 9 keys (Scores1, Scores2, Scores3, Scores4, ...)".
std::string lackingKeys(const std::vector<std::string>& keys) {
    std::string named;
    // Only the first kKeysNamed keys are joined, which keeps the log line short however many keys
    // are lacking.
    for (std::size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) named += (i ? ", " : "") + keys[i];
    if (keys.size() <= kKeysNamed) return "lacks " + named;
    return "lacks " + std::to_string(keys.size()) + " keys (" + named + ", ...)";
}

}  // namespace

GameState* GameState::sharedInstance() {
    // The lock is held across the whole load, so two threads asking at once cannot both read the
    // files and make two states.
    std::lock_guard<std::recursive_mutex> lock(sharedStateLock);
    if (GameState* state = sharedState.existing()) return state;
    // Set by loadSaved when either file existed, even if neither could be used.
    bool anyFileFound = false;
    if (GameState* loaded = loadSaved(anyFileFound)) {
        return sharedState.get([loaded] { return Ref<GameState>(loaded); });
    }
    // Reached only when neither file gave a state; the new state is saved before it is returned,
    // so the next start finds a file.
    GameState* state =
        sharedState.get([] { return newObject<GameState>([](GameState* made) { return made->initForNewPlayer(); }); });
    state->save();
    // An unreadable file was a player's before; only a first run is a new user.
    if (!anyFileFound) sendAnalyticsEvent("/Kestrova/app", "newuser");
    return state;
}

// The save when it is complete, else the last good copy when that is; else
// the first of them that could be read at all, its missing values 0. A file
// that is not used whole is set aside. A state not read from the save itself
// is saved at once.
GameState* GameState::loadSaved(bool& anyFileFound) {
    // Leftover temporary files next to the last-good file are removed before either file is read.
    removeLeftoverTemporaryFiles(archivePath(kLastGoodFileName));
    GameState* incomplete = nullptr;
    std::string incompleteName;
    // The save is tried before the last-good copy, so a complete save wins even when the copy is
    // also complete.
    for (const std::string name : {kFileName, kLastGoodFileName}) {
        ArchiveLoad outcome = ArchiveLoad::Missing;
        GameState* stored = loadArchivedObject<GameState>(name, &outcome);
        // Missing means there was no file; a file that exists but cannot be decoded still counts
        // as found, so its player is not reported as a new user.
        anyFileFound = anyFileFound || outcome != ArchiveLoad::Missing;
        if (!stored) continue;
        if (stored->missingKeys_.empty()) {
            // Setting lastGoodSave_ to the bytes just read lets the first later save copy them to
            // the last-good file before it replaces the save.
            stored->lastGoodSave_ = archivedBytes(*stored);
            if (name == kLastGoodFileName) {
                systemLog("GameState: started from the last good save, %s", name.c_str());
                // Writes the copy back as the save; its bytes equal lastGoodSave_, so the
                // last-good file itself is left as it is.
                stored->save();
            }
            return stored;
        }
        keepArchiveAside(name, lackingKeys(stored->missingKeys_));
        // Only the first incomplete file is kept, so an incomplete save is preferred over an
        // incomplete copy.
        if (!incomplete) {
            incomplete = stored;
            incompleteName = name;
        }
    }
    if (incomplete) {
        systemLog("GameState: no complete save; started from %s, what it lacks as 0", incompleteName.c_str());
        // lastGoodSave_ is still empty here, so this save writes only the save file; the last-good
        // file is filled by the next save whose bytes differ.
        incomplete->save();
    }
    return incomplete;
}

void GameState::purgeSharedInstance() {
    std::lock_guard<std::recursive_mutex> lock(sharedStateLock);
    sharedState.purge();
}

bool GameState::initForNewPlayer() {
    // Level 1 is open and unplayed and every other level is locked; no product is owned except the
    // first truck and the first wheel.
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
    // Levels are written under keys Scores1 to Scores60 and products under GetProducts1 to
    // GetProducts128, the same names initWithCoder reads back.
    for (int level = 1; level <= kLevelCount; ++level) coder.encodeInt(scores_[level - 1], numberedKey("Scores", level));
    coder.encodeInt(wheelindex_, "WheelIndex");
    coder.encodeInt(truckindex_, "TruckIndex");
    coder.encodeInt(gamemode_, "GameMode");
    coder.encodeInt(coins_, "Coins");
    for (int product = 1; product <= kProductCount; ++product)
        coder.encodeInt(products_[product - 1], numberedKey("GetProducts", product));
    // The transactions key is written only when a credit exists, which is why
    // readStoreTransactions accepts its absence without counting it as missing.
    if (!storeTransactions_.empty()) {
        PlistArray transactions;
        for (const std::string& id : storeTransactions_) transactions.push_back(PlistValue(id));
        coder.encodeValue(PlistValue(std::move(transactions)), kStoreTransactionsKey);
    }
}

bool GameState::initWithCoder(KeyedUnarchiver& coder) {
    if (!init()) return false;
    // A key the archive lacks reads as 0, and is noted.
    missingKeys_.clear();
    // Each fixed key that decodeInt cannot supply is pushed to missingKeys_ and reads as 0;
    // loadSaved treats any entry as an incomplete save.
    auto read = [this, &coder](const std::string& key) {
        std::optional<int32_t> value = coder.decodeInt(key);
        if (!value) missingKeys_.push_back(key);
        return value.value_or(0);
    };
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
    // Read last and outside the missing-key check, so a save with no transactions still counts as
    // complete.
    readStoreTransactions(coder);
    return true;
}

void GameState::readStoreTransactions(KeyedUnarchiver& coder) {
    if (!coder.containsValueForKey(kStoreTransactionsKey)) return;
    std::optional<PlistValue> stored = coder.decodeValue(kStoreTransactionsKey);
    const PlistArray* list = stored ? stored->arrayValue() : nullptr;
    // The list is taken whole or not at all: more than kMaxStoreTransactions entries, any entry
    // that is not a string, or any identifier refused by validTransactionId leaves
    // storeTransactions_ unchanged.
    bool readable = list && list->size() <= kMaxStoreTransactions;
    for (std::size_t i = 0; readable && i < list->size(); ++i) {
        const std::string* id = (*list)[i].stringValue();
        readable = id && validTransactionId(*id);
    }
    if (!readable) {
        systemLog("GameState: stored store transactions refused");
        return;
    }
    for (const PlistValue& id : *list) storeTransactions_.push_back(*id.stringValue());
}

bool GameState::save() {
    // When these bytes equal the last saved ones, the copy is not rewritten, so the last-good file
    // keeps the save from before that.
    std::vector<uint8_t> bytes = archivedBytes(*this);
    // The file about to be replaced held the last good save: it is kept.
    if (!lastGoodSave_.empty() && lastGoodSave_ != bytes) saveArchiveBytes(lastGoodSave_, kLastGoodFileName);
    if (!saveArchiveBytes(bytes, kFileName)) return false;
    // Updated only after a successful write, so after a failed write the next save still copies
    // the bytes actually in the file.
    lastGoodSave_ = std::move(bytes);
    return true;
}

void GameState::setScore(int level, int score) {
    if (!scoreLevelAccepted(level)) return;
    // Unlike recordLevelPassed, this stores the score as given, even when it is lower than the
    // best, and opens no further level.
    scores_[level - 1] = score;
    save();
}

void GameState::recordLevelPassed(int level, int score) {
    if (!scoreLevelAccepted(level)) return;
    int32_t& stored = scores_[level - 1];
    // An open level holds 65535, which would beat any score, so it counts as 0 here. Example:
    // level 3 is open and the score is 50; 50 > 0 stores 50, a locked level 4 (scores_[3]) becomes
    // open, and there is one save.
    const int32_t best = stored == kScoreOpen ? 0 : stored;
    bool changed = false;
    if (score > best) {
        stored = score;
        changed = true;
    }
    // scores_[level] is the next level, because scores_ is 0-based; level 60 has no next level.
    if (level < kLevelCount && scores_[level] == kScoreLocked) {
        scores_[level] = kScoreOpen;
        changed = true;
    }
    if (changed) save();
}

void GameState::clearLevelScores() {
    scores_.fill(kScoreLocked);
    scores_[0] = kScoreOpen;
    save();
}

// Returns the raw stored value, so an open level answers 65535 and a locked one answers 0.
int GameState::getScore(int level) const { return inRange(level, 1, kLevelCount) ? scores_[level - 1] : 0; }

uint32_t GameState::getTotalScores() const {
    uint32_t total = 0;
    for (int32_t score : scores_)
        if (score != kScoreOpen) total += static_cast<uint32_t>(score);
    return total;
}

void GameState::setCoins(int coins) {
    // There is no range or sign check: any balance is stored and saved as given.
    coins_ = coins;
    save();
}

int GameState::incCoins(int amount) {
    // A refused credit still answers the balance, unlike decCoins, which answers -1.
    if (amount < 0) {
        systemLog("GameState: negative credit of %d coins refused", amount);
        return coins_;
    }
    addCoins(amount);
    save();
    return coins_;
}

void GameState::addCoins(int amount) {
    // Summed in 64 bits so the addition cannot overflow; both callers pass only non-negative
    // amounts. Example: 2147483000 plus 1000 gives 2147484000, which is stored as 2147483647.
    const int64_t balance = int64_t{coins_} + amount;
    coins_ = static_cast<int32_t>(std::min<int64_t>(balance, std::numeric_limits<int32_t>::max()));
}

bool GameState::creditStoreTransaction(const std::string& transactionId, int coins) {
    if (!validTransactionId(transactionId) || coins < 0) {
        systemLog("GameState: store credit refused");
        return false;
    }
    // A repeated identifier answers false without touching the balance or saving.
    if (hasCreditedStoreTransaction(transactionId)) return false;
    addCoins(coins);
    storeTransactions_.push_back(transactionId);
    // Keeps at most kMaxStoreTransactions identifiers: the 1025th credit drops the oldest, which
    // hasCreditedStoreTransaction then no longer finds.
    if (storeTransactions_.size() > kMaxStoreTransactions) storeTransactions_.pop_front();
    save();
    return true;
}

bool GameState::hasCreditedStoreTransaction(const std::string& transactionId) const {
    return std::find(storeTransactions_.begin(), storeTransactions_.end(), transactionId) != storeTransactions_.end();
}

int GameState::decCoins(int amount) {
    if (amount < 0) {
        systemLog("GameState: negative debit of %d coins refused", amount);
        return -1;
    }
    // Example: with a balance of 30, an amount of 50 answers -1 and saves nothing, while an amount
    // of 30 leaves 0 and saves.
    if (coins_ < amount) return -1;
    coins_ -= amount;
    save();
    return coins_;
}

bool GameState::havingProduct(int productId) const {
    // Owned means a stored value of exactly 1; product numbers outside 1..128 are never owned.
    return inRange(productId, 1, kProductCount) && products_[productId - 1] == 1;
}

void GameState::buyProduct(int productId) {
    if (!inRange(productId, 1, kProductCount)) {
        systemLog("GameState: product %d refused", productId);
        return;
    }
    // Marks the product owned without taking any coins.
    products_[productId - 1] = 1;
    save();
}

bool GameState::buyProductWithCoins(int productId, int price) {
    if (!inRange(productId, 1, kProductCount) || price < 0) {
        systemLog("GameState: purchase of product %d for %d coins refused", productId, price);
        return false;
    }
    // Checked before anything changes, so a refused purchase neither spends coins nor saves.
    if (coins_ < price) return false;
    coins_ -= price;
    products_[productId - 1] = 1;
    save();
    return true;
}

void GameState::setWheelindex(int index) {
    if (!inRange(index, 0, kWheelCount - 1)) {
        systemLog("GameState: wheel %d refused", index);
        return;
    }
    // Not saved here; the value reaches the file with the next save.
    wheelindex_ = index;
}

void GameState::setTruckindex(int index) {
    if (!inRange(index, 0, kTruckCount - 1)) {
        systemLog("GameState: truck %d refused", index);
        return;
    }
    // As with the wheel, the choice is written only by the next save.
    truckindex_ = index;
}
