#pragma once
// The player's saved progress: the stored score of every level, the coin
// balance, the owned shop products, the chosen truck and wheel and the game
// mode. One object for the process, loaded from the documents folder's
// "GameState" archive on first use and written back whole, atomically, at every
// change of scores, coins or products.
//
// Each save first copies the file it replaces, known good, to
// "GameState.last-good". A save that cannot be read, or lacks one of the keys
// every save holds, is set aside and the game starts from the last good copy;
// a new player starts only when neither is there to read.
//
// Values that would break the state are refused with a log line and change
// nothing: a level outside 1..60, a product outside 1..128, a truck outside 0..9,
// a wheel outside 0..8, a negative coin amount.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/foundation/Archivable.h"

class GameState : public Archivable {
public:
    // The game's level count, written here only; the level tables share it into chapters.
    static constexpr int kLevelCount = 60;
    static constexpr int kProductCount = 128;
    static constexpr int kTruckCount = 10;
    static constexpr int kWheelCount = 9;
    // Stored level scores other than a best score.
    static constexpr int32_t kScoreLocked = 0;
    static constexpr int32_t kScoreOpen = 65535;
    // The save, and the copy of the one before it.
    static constexpr char kFileName[] = "GameState";
    static constexpr char kLastGoodFileName[] = "GameState.last-good";

    // The saved state (or its last good copy), or a new player's state (saved
    // at once) when neither file can be read.
    static GameState* sharedInstance();
    // Forgets the shared state; the next sharedInstance reads the file again.
    static void purgeSharedInstance();

    const char* className() const override { return "GameState"; }
    // A new player's state: level 1 open, 100 coins, the first truck and wheel.
    bool initForNewPlayer();
    void encodeWithCoder(KeyedArchiver& coder) const override;
    bool initWithCoder(KeyedUnarchiver& coder) override;

    // Writes the whole state to the "GameState" file; answers whether it was written.
    bool save();

    void setScore(int level, int score);
    // A passed level: its score when it beats the best (an open, unplayed
    // level counts 0) and the next level opened when locked, in one save, so
    // no crash keeps the score without the next level.
    void recordLevelPassed(int level, int score);
    // Locks every level but the first, which is open and unplayed again, in
    // one save, so a crash half-way cannot leave every level locked.
    void clearLevelScores();
    // 0 for a level outside 1..60.
    int getScore(int level) const;
    // The sum of the stored scores, leaving out open-but-unplayed levels.
    uint32_t getTotalScores() const;

    int getCoins() const { return coins_; }
    void setCoins(int coins);
    // Adds the amount (the balance stops at the largest 32-bit value); answers
    // the new balance.
    int incCoins(int amount);
    // Takes the amount when the balance covers it and answers the new balance;
    // otherwise answers -1 and changes nothing.
    int decCoins(int amount);

    // Credits a completed store transaction once: the coins and the
    // transaction's identifier go into the same save, so neither a replay of
    // the transaction nor a restart credits it again. Answers false, changing
    // nothing, for a transaction credited before or an identifier that is empty
    // or longer than kMaxStoreTransactionIdBytes.
    bool creditStoreTransaction(const std::string& transactionId, int coins);
    bool hasCreditedStoreTransaction(const std::string& transactionId) const;
    // The most recent credited transactions are remembered.
    static constexpr std::size_t kMaxStoreTransactions = 1024;
    static constexpr std::size_t kMaxStoreTransactionIdBytes = 256;

    bool havingProduct(int productId) const;
    void buyProduct(int productId);
    // Takes the price and marks the product owned in one save, so coins are
    // never spent without the product. Answers false, changing nothing, when
    // the balance does not cover the price or the product or price is refused.
    bool buyProductWithCoins(int productId, int price);

    // Plain settings: the shop saves after choosing.
    int wheelindex() const { return wheelindex_; }
    void setWheelindex(int index);
    int truckindex() const { return truckindex_; }
    void setTruckindex(int index);
    int gamemode() const { return gamemode_; }
    void setGamemode(int mode) { gamemode_ = mode; }

private:
    static GameState* loadSaved(bool& anyFileFound);
    void addCoins(int amount);
    void readStoreTransactions(KeyedUnarchiver& coder);

    std::array<int32_t, kLevelCount> scores_{};
    int32_t wheelindex_ = 0;
    int32_t truckindex_ = 0;
    int32_t gamemode_ = 0;
    int32_t coins_ = 0;
    std::array<int32_t, kProductCount> products_{};
    std::deque<std::string> storeTransactions_;  // oldest first

    // Not saved: the keys the archive read lacked, and the bytes of the save
    // file as last read or written when it was complete.
    std::vector<std::string> missingKeys_;
    std::vector<uint8_t> lastGoodSave_;
};
