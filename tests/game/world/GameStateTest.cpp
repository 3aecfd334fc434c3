/*
 * Tests GameState's save file. It covers first-run defaults, exact round trips, recovery from
 * incomplete, unreadable, damaged or non-regular saves through a last-good copy, writes that fail
 * before the rename, coin arithmetic at int32 limits, range checks and store transaction
 * crediting. Fake saves are written through StoredValues and StoredTransactions, archivables named
 * "GameState" that hold only chosen keys. reloaded() purges the shared instance, so the next
 * access reads the file again as a new launch would. Each test then compares the log captured
 * around that read, the bytes on disk and the analytics new-user count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/save/ArchivedObject.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/game/world/FileCallFaults.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/SaveCounter.h"

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// An archive of class "GameState" holding only the given keys, as an older or
// damaged save might.
class StoredValues : public Archivable {
public:
    // Keys are written in the order given. initWithCoder refuses because these objects are only
    // ever written.
    explicit StoredValues(std::vector<std::pair<std::string, int32_t>> values) : values_(std::move(values)) {}
    const char* className() const override { return "GameState"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        for (const auto& [key, value] : values_) coder.encodeInt(value, key);
    }
    bool initWithCoder(KeyedUnarchiver&) override { return false; }

private:
    std::vector<std::pair<std::string, int32_t>> values_;
};

// The right key under the wrong class name, so a load must reject it by class.
class OtherClass : public Archivable {
public:
    const char* className() const override { return "Other"; }
    void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeInt(1, "Coins"); }
    bool initWithCoder(KeyedUnarchiver&) override { return false; }
};

class GameStateTest : public WorldFixture {
protected:
    GameState* state() { return GameState::sharedInstance(); }

    // The state as the next launch sees it.
    GameState* reloaded() {
        GameState::purgeSharedInstance();
        return GameState::sharedInstance();
    }

    std::string path(const std::string& name = "GameState") { return archivePath(name); }

    std::vector<uint8_t> fileBytes(const std::string& name = "GameState") {
        // A missing or unreadable file reads as no bytes, the same as an empty file.
        return readFileContents(path(name)).value_or(std::vector<uint8_t>{});
    }

    // A failed ASSERT here returns only from this helper; the test goes on.
    void writeFile(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(writeFileAtomically(path(), bytes)); }

    int newUserEvents() const { return analytics->eventCount("/Kestrova/app", "newuser"); }
};

// On first run, the file is created by the first access. Level 1 is open, every other level reads
// 0, coins are 100, and only products 1 and 9 are owned.
TEST_F(GameStateTest, FirstRunMakesANewPlayerAndReportsItOnce) {
    ASSERT_FALSE(std::filesystem::exists(path()));
    GameState* player = state();
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_EQ(player->getScore(1), GameState::kScoreOpen);
    for (int level = 2; level <= GameState::kLevelCount; ++level) EXPECT_EQ(player->getScore(level), 0);
    EXPECT_EQ(player->getCoins(), 100);
    EXPECT_EQ(player->gamemode(), 1);
    EXPECT_EQ(player->truckindex(), 0);
    EXPECT_EQ(player->wheelindex(), 0);
    for (int product = 1; product <= GameState::kProductCount; ++product)
        EXPECT_EQ(player->havingProduct(product), product == 1 || product == 9) << "product " << product;
    EXPECT_EQ(newUserEvents(), 1);

    // Reading the saved player back raises no second new-user event.
    EXPECT_EQ(reloaded()->getCoins(), 100);
    EXPECT_EQ(newUserEvents(), 1);
}

TEST_F(GameStateTest, WrittenStateReadsBackIdentically) {
    GameState* player = state();
    player->setScore(1, 420);
    player->setScore(2, GameState::kScoreOpen);
    player->setScore(60, 77);
    player->buyProduct(33);
    player->buyProduct(128);
    player->setTruckindex(9);
    player->setWheelindex(8);
    player->setGamemode(1);
    player->setCoins(kInt32Max);
    // The reloaded state must encode to the same bytes, so every field survives a save and a load,
    // coins at INT32_MAX included.
    const std::vector<uint8_t> written = archivedDataWithRootObject(*player, "Data");

    GameState* again = reloaded();
    EXPECT_EQ(archivedDataWithRootObject(*again, "Data"), written);
    EXPECT_EQ(again->getScore(1), 420);
    EXPECT_EQ(again->truckindex(), 9);
    EXPECT_EQ(again->wheelindex(), 8);
    EXPECT_TRUE(again->havingProduct(128));
    EXPECT_EQ(again->getCoins(), kInt32Max);
}

// With no complete save to go back to, what a save lacks reads as 0, said in
// the log, and the incomplete file is kept.
TEST_F(GameStateTest, MissingKeysReadAsZeroAndBadChoicesAreRefused) {
    // A full save has 60 scores, 4 choices and coins, and 128 product flags, 192 keys in all. With
    // these 5 present, 187 are lacking.
    ASSERT_TRUE(saveArchivedObject(
        StoredValues({{"Scores1", 300}, {"Coins", 7}, {"TruckIndex", -1}, {"WheelIndex", 12}, {"GetProducts5", 2}}),
        "GameState"));
    const std::vector<uint8_t> incomplete = fileBytes();
    LogCapture log;
    GameState* player = state();
    EXPECT_TRUE(log.contains("GameState lacks 187 keys (Scores2, Scores3, Scores4, Scores5, ...); kept as GameState.unreadable"));
    EXPECT_TRUE(log.contains("no complete save; started from GameState, what it lacks as 0"));
    EXPECT_EQ(fileBytes("GameState.unreadable"), incomplete);
    EXPECT_EQ(player->getScore(1), 300);
    EXPECT_EQ(player->getScore(2), 0);
    EXPECT_EQ(player->getCoins(), 7);
    // The missing GameMode reads 0. Truck -1 and wheel 12 are out of range and fall back to 0.
    // Product 9 is missing, so it is not owned even though new players get it.
    EXPECT_EQ(player->gamemode(), 0);
    EXPECT_EQ(player->truckindex(), 0);
    EXPECT_EQ(player->wheelindex(), 0);
    EXPECT_FALSE(player->havingProduct(5)) << "only a flag of 1 means owned";
    EXPECT_FALSE(player->havingProduct(9));
    EXPECT_TRUE(log.contains("stored truck -1 refused"));
    EXPECT_TRUE(log.contains("stored wheel 12 refused"));
    // A save existed, so this player is not reported as new.
    EXPECT_EQ(newUserEvents(), 0);
}

TEST_F(GameStateTest, UnreadableFileIsKeptAsideBeforeAFreshStateIsWritten) {
    // Half of an archive, plain text, an empty file, and a well-formed archive of another class.
    std::vector<uint8_t> archive = archivedDataWithRootObject(StoredValues({{"Coins", 5000}}), "Data");
    std::vector<uint8_t> truncated(archive.begin(), archive.begin() + archive.size() / 2);
    const std::string text = "not an archive";
    const std::vector<std::vector<uint8_t>> badFiles = {
        truncated,
        std::vector<uint8_t>(text.begin(), text.end()),
        {},
        archivedDataWithRootObject(OtherClass(), "Data"),
    };
    // The earlier aside files stay, so each case takes the next free suffix.
    const std::vector<std::string> asideNames = {"GameState.unreadable", "GameState.unreadable-2",
                                                 "GameState.unreadable-3", "GameState.unreadable-4"};
    for (std::size_t i = 0; i < badFiles.size(); ++i) {
        writeFile(badFiles[i]);
        LogCapture log;
        GameState* player = reloaded();
        EXPECT_EQ(player->getCoins(), 100) << "case " << i;
        EXPECT_TRUE(std::filesystem::exists(path(asideNames[i]))) << "case " << i;
        EXPECT_EQ(fileBytes(asideNames[i]), badFiles[i]) << "case " << i;
        EXPECT_TRUE(log.contains("kept as " + asideNames[i])) << "case " << i;
        // The fresh state was written at once, so the next launch reads 100 from it.
        EXPECT_EQ(reloaded()->getCoins(), 100) << "the fresh state was written, case " << i;
    }
    // Because each start followed an existing file, none of them counts as a new user.
    EXPECT_EQ(newUserEvents(), 0);
}

TEST_F(GameStateTest, WriteThatNeverReachesTheRenameLeavesTheOldFileWhole) {
    state()->setCoins(500);
    const std::vector<uint8_t> before = fileBytes();
    // A temporary file left by an earlier crash is not mistaken for the state.
    std::ofstream(path("GameState.tmp-abc123")) << "partial";

    // The change to 501 holds in memory, and the failure is consumed, but the file keeps the 500
    // save.
    failNextRenameOnto(path());
    EXPECT_EQ(state()->incCoins(1), 501);
    EXPECT_FALSE(renameFailurePending());
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(reloaded()->getCoins(), 500);

    // The next change saves normally, building on the 500 that was reloaded.
    EXPECT_EQ(state()->incCoins(2), 502);
    EXPECT_EQ(reloaded()->getCoins(), 502);
}

TEST_F(GameStateTest, CoinCreditsAndDebitsAtTheEdges) {
    enum Op { Credit, Debit };
    struct Case {
        int32_t balance;
        Op op;
        int32_t amount;
        int32_t answer;
        int32_t after;
    };
    // Debits of the full balance succeed. Debits above the balance, negative debits, INT32_MIN,
    // and any debit from a negative balance answer -1 and change nothing. Credits stop at
    // INT32_MAX. A negative or zero credit answers the unchanged balance.
    const std::vector<Case> cases = {
        {100, Debit, 100, 0, 0},
        {100, Debit, 101, -1, 100},
        {0, Debit, 0, 0, 0},
        {100, Debit, -5, -1, 100},
        {100, Debit, std::numeric_limits<int32_t>::min(), -1, 100},
        {kInt32Max, Debit, kInt32Max, 0, 0},
        {-3, Debit, 0, -1, -3},
        {kInt32Max - 1, Credit, 1, kInt32Max, kInt32Max},
        {kInt32Max, Credit, 1, kInt32Max, kInt32Max},
        {kInt32Max, Credit, kInt32Max, kInt32Max, kInt32Max},
        {100, Credit, -50, 100, 100},
        {100, Credit, 0, 100, 100},
    };
    for (const Case& c : cases) {
        state()->setCoins(c.balance);
        const std::vector<uint8_t> before = fileBytes();
        int32_t answer = c.op == Debit ? state()->decCoins(c.amount) : state()->incCoins(c.amount);
        EXPECT_EQ(answer, c.answer) << c.balance << (c.op == Debit ? " - " : " + ") << c.amount;
        EXPECT_EQ(state()->getCoins(), c.after);
        // For example, a refused debit of 101 must leave the file bytes exactly as they were.
        if (c.after == c.balance) {
            EXPECT_EQ(fileBytes(), before) << "a refused change saves nothing";
        }
        EXPECT_EQ(reloaded()->getCoins(), c.after);
    }
}

TEST_F(GameStateTest, LevelsProductsAndChoicesOutsideTheirRangesAreRefused) {
    GameState* player = state();
    const std::vector<uint8_t> before = fileBytes();
    // Levels outside 1 to 60 ignore writes and read 0. Products 0 and 129 and truck 10 and wheel 9
    // are refused in the same way, and none of them saves.
    for (int level : {0, 61, -1}) {
        player->setScore(level, 5);
        EXPECT_EQ(player->getScore(level), 0);
    }
    player->buyProduct(0);
    player->buyProduct(129);
    EXPECT_FALSE(player->havingProduct(0));
    EXPECT_FALSE(player->havingProduct(129));
    player->setTruckindex(-1);
    player->setTruckindex(10);
    player->setWheelindex(-1);
    player->setWheelindex(9);
    EXPECT_EQ(player->truckindex(), 0);
    EXPECT_EQ(player->wheelindex(), 0);
    EXPECT_EQ(fileBytes(), before);

    // setWheelindex changes only memory; the explicit save() writes it.
    player->setWheelindex(3);
    EXPECT_EQ(fileBytes(), before) << "choosing a wheel alone does not save";
    player->save();
    EXPECT_EQ(reloaded()->wheelindex(), 3);
}

TEST_F(GameStateTest, TotalScoreLeavesOutOpenLevels) {
    GameState* player = state();
    EXPECT_EQ(player->getTotalScores(), 0u);
    // Open levels add nothing, so a fully open game totals 0. The total then adds 250 and 65534,
    // and a score of 0 adds nothing.
    for (int level = 1; level <= GameState::kLevelCount; ++level) player->setScore(level, GameState::kScoreOpen);
    EXPECT_EQ(player->getTotalScores(), 0u);
    player->setScore(3, 250);
    player->setScore(60, 65534);
    player->setScore(7, 0);
    EXPECT_EQ(player->getTotalScores(), 250u + 65534u);
}

// The keys and values of the state's save, in the order a save writes them.
std::vector<std::pair<std::string, int32_t>> savedValues(GameState& state) {
    std::vector<std::pair<std::string, int32_t>> values;
    for (int level = 1; level <= GameState::kLevelCount; ++level)
        values.emplace_back("Scores" + std::to_string(level), state.getScore(level));
    values.emplace_back("WheelIndex", state.wheelindex());
    values.emplace_back("TruckIndex", state.truckindex());
    values.emplace_back("GameMode", state.gamemode());
    values.emplace_back("Coins", state.getCoins());
    for (int product = 1; product <= GameState::kProductCount; ++product)
        values.emplace_back("GetProducts" + std::to_string(product), state.havingProduct(product) ? 1 : 0);
    return values;
}

// The position of a key's string in a save file: its one-byte length marker
// (an ASCII string of that length) then its letters.
std::size_t keyPosition(const std::vector<uint8_t>& bytes, const std::string& key) {
    // The marker ORs the length into its low four bits, so this only matches keys shorter than 16
    // characters. When the key is absent, the result equals bytes.size().
    std::vector<uint8_t> stored{static_cast<uint8_t>(0x50 | key.size())};
    stored.insert(stored.end(), key.begin(), key.end());
    return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end()) - bytes.begin());
}

// After two saves the current one is damaged; the next start comes back with
// the state of the first save, says what it set aside and what it restored,
// keeps the damaged file and saves the restored state at once.
TEST_F(GameStateTest, ADamagedSaveStartsFromTheLastGoodOne) {
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* what;
        std::function<std::optional<Bytes>(Bytes)> damage;  // nothing: the file is gone
        const char* setAside;
    };
    const std::vector<Case> cases = {
        {"truncated", [](Bytes b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)); },
         "GameState could not be read; kept as GameState.unreadable"},
        {"empty", [](Bytes) { return Bytes{}; }, "GameState could not be read; kept as GameState.unreadable"},
        {"a flipped byte in the header",
         [](Bytes b) {
             // Flips the lowest bit of the first byte.
             b[0] ^= 0x01;
             return b;
         },
         "GameState could not be read; kept as GameState.unreadable"},
        {"a flipped byte in the key of level 5",
         [](Bytes b) {
             const std::size_t at = keyPosition(b, "Scores5");
             // at + 1 is the key's first letter, and the guard skips the change when the key was
             // not found.
             if (at < b.size()) b[at + 1] ^= 0x20;  // "scores5"
             return b;
         },
         "GameState lacks Scores5; kept as GameState.unreadable"},
        {"without the coins",
         [this](Bytes) {
             // Rebuilds a complete save of the current state except for the Coins key.
             std::vector<std::pair<std::string, int32_t>> values = savedValues(*state());
             std::erase_if(values, [](const auto& value) { return value.first == "Coins"; });
             return archivedBytes(StoredValues(values));
         },
         "GameState lacks Coins; kept as GameState.unreadable"},
        {"deleted", [](Bytes) { return std::nullopt; }, nullptr},
    };
    const std::string folder = documentsDirectory();
    // Each case gets its own folder, so set-aside names from earlier cases do not change this
    // case's names.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        setDocumentsDirectory(folder + "/" + std::to_string(i));
        GameState::purgeSharedInstance();
        // Two saves: passing level 1 with 420 opens level 2, then buying product 33 for 60 coins
        // saves again. The restart must return to the first save, with 100 coins and product 33
        // not owned.
        state()->recordLevelPassed(1, 420);
        ASSERT_TRUE(state()->buyProductWithCoins(33, 60));
        const std::optional<Bytes> damaged = c.damage(fileBytes());
        if (damaged) writeFile(*damaged);
        else std::filesystem::remove(path());
        const int newUsers = newUserEvents();

        LogCapture log;
        GameState* restarted = reloaded();
        EXPECT_EQ(restarted->getScore(1), 420);
        EXPECT_EQ(restarted->getScore(2), GameState::kScoreOpen);
        EXPECT_EQ(restarted->getScore(3), GameState::kScoreLocked);
        EXPECT_EQ(restarted->getCoins(), 100);
        EXPECT_FALSE(restarted->havingProduct(33));
        EXPECT_TRUE(restarted->havingProduct(9));
        if (c.setAside) {
            EXPECT_TRUE(log.contains(c.setAside));
        }
        EXPECT_TRUE(log.contains("GameState: started from the last good save, GameState.last-good"));
        if (damaged) {
            EXPECT_EQ(fileBytes("GameState.unreadable"), *damaged);
        }
        // A restore is not a new player, so the count does not change.
        EXPECT_EQ(newUserEvents(), newUsers);

        LogCapture next;
        EXPECT_EQ(reloaded()->getScore(1), 420);
        // If the restored state had not been written back, this second launch would log the
        // recovery again.
        EXPECT_TRUE(next.lines().empty()) << "the restored state was saved: " << next.lines().front();
    }
}

TEST_F(GameStateTest, ANewPlayerStartsOnlyWhenNeitherSaveCanBeRead) {
    // Two saves leave a last-good copy beside the current save.
    state()->setCoins(300);
    state()->setCoins(200);
    ASSERT_TRUE(std::filesystem::exists(path(GameState::kLastGoodFileName)));
    const std::vector<uint8_t> garbage{'n', 'o', 'p', 'e'};
    writeFile(garbage);
    ASSERT_TRUE(writeFileAtomically(path(GameState::kLastGoodFileName), garbage));

    LogCapture log;
    GameState* player = reloaded();
    // Both files hold garbage, so a new player starts, with 100 coins and level 1 open.
    EXPECT_EQ(player->getCoins(), 100);
    EXPECT_EQ(player->getScore(1), GameState::kScoreOpen);
    EXPECT_TRUE(log.contains("GameState could not be read; kept as GameState.unreadable"));
    EXPECT_TRUE(log.contains("GameState.last-good could not be read; kept as GameState.last-good.unreadable"));
    EXPECT_EQ(fileBytes("GameState.last-good.unreadable"), garbage);
    // The count stays at the one event from the fixture's first run; this fresh start adds none.
    EXPECT_EQ(newUserEvents(), 1) << "only the first run is a new user";
}

// A passed level's score, stars and the next level's opening are one save.
TEST_F(GameStateTest, APassedLevelIsOneSave) {
    struct Case {
        int level;
        int32_t stored;  // the level's score before
        int32_t next;    // the next level's score before
        int score;
        int32_t storedAfter;
        int32_t nextAfter;
        int saves;
    };
    // Passing with a score stores it if it is higher and opens a locked next level. A score of 0
    // leaves the level open, but the next level still opens. A lower score keeps 300. A next level
    // that already holds 250 is kept. Nothing to change means no save. Level 60 has no next level.
    const std::vector<Case> cases = {
        {1, GameState::kScoreOpen, GameState::kScoreLocked, 121, 121, GameState::kScoreOpen, 1},
        {1, GameState::kScoreOpen, GameState::kScoreLocked, 0, GameState::kScoreOpen, GameState::kScoreOpen, 1},
        {4, 300, GameState::kScoreLocked, 200, 300, GameState::kScoreOpen, 1},
        {4, 300, 250, 400, 400, 250, 1},
        {4, 300, GameState::kScoreOpen, 300, 300, GameState::kScoreOpen, 0},
        {60, 300, 0, 500, 500, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " score " << c.score);
        GameState* player = state();
        player->setScore(c.level, c.stored);
        // Level 60 is the last, so no next score is set.
        if (c.level < GameState::kLevelCount) player->setScore(c.level + 1, c.next);
        // The counter starts after the setup writes, so it sees only the writes of
        // recordLevelPassed.
        SaveCounter saves(GameState::kFileName);
        ASSERT_TRUE(saves.watching());
        player->recordLevelPassed(c.level, c.score);
        EXPECT_EQ(saves.saves(), c.saves);
        GameState* next = reloaded();
        EXPECT_EQ(next->getScore(c.level), c.storedAfter);
        // For level 60, level 61 is out of range and reads 0.
        EXPECT_EQ(next->getScore(c.level + 1), c.nextAfter);
    }
}

// A save that is not a regular file is set aside like a damaged one, without
// a wait: the last good copy is used, or a new player starts when that is not
// a regular file either.
TEST_F(GameStateTest, ASaveThatIsNotARegularFileIsSetAside) {
    const std::string folder = documentsDirectory();
    const std::vector<NotRegularFile>& things = notRegularFiles();
    for (std::size_t i = 0; i < things.size(); ++i) {
        const NotRegularFile& thing = things[i];
        for (const bool lastGoodToo : {false, true}) {
            SCOPED_TRACE(testing::Message() << thing.kind << (lastGoodToo ? " at both saves" : " at the save"));
            setDocumentsDirectory(folder + "/" + std::to_string(i) + (lastGoodToo ? "-both" : ""));
            GameState::purgeSharedInstance();
            state()->recordLevelPassed(1, 420);
            state()->setCoins(500);  // a second save, so that the last good copy has the level
            std::vector<std::string> names = {GameState::kFileName};
            if (lastGoodToo) names.push_back(GameState::kLastGoodFileName);
            for (const std::string& name : names) {
                // The save is removed, and a non-regular thing is made at its path.
                std::filesystem::remove(path(name));
                ASSERT_TRUE(thing.make(path(name)));
            }
            // The kind is recorded to check later that the aside file is the same thing, moved
            // rather than copied.
            const std::filesystem::file_type type = std::filesystem::symlink_status(path()).type();
            const int newUsers = newUserEvents();

            LogCapture log;
            GameState* restarted = reloaded();
            for (const std::string& name : names) {
                EXPECT_TRUE(log.contains("Not a regular file: " + path(name))) << name;
                EXPECT_TRUE(log.contains(name + " could not be read; kept as " + name + ".unreadable")) << name;
                EXPECT_EQ(std::filesystem::symlink_status(path(name + ".unreadable")).type(), type) << name;
            }
            // The last good copy is used only while it is still a regular file.
            EXPECT_EQ(log.contains("GameState: started from the last good save"), !lastGoodToo);
            // Either way the coins are 100, because the last good copy predates setCoins(500).
            const int32_t score = lastGoodToo ? GameState::kScoreOpen : 420;
            EXPECT_EQ(restarted->getScore(1), score);
            EXPECT_EQ(restarted->getCoins(), 100);
            EXPECT_EQ(newUserEvents(), newUsers) << "the player had a save";
            EXPECT_EQ(reloaded()->getScore(1), score) << "the state was saved again";
        }
    }
}

// A save kept elsewhere through a link leaves its temporary files beside the
// file the link leads to; they go when the state is read.
TEST_F(GameStateTest, TemporaryFilesBesideALinkedSaveGoWhenTheStateIsRead) {
    state()->setCoins(300);
    // The save is moved to another folder, and a link is left at its usual path.
    const std::filesystem::path elsewhere = std::filesystem::path(documentsDirectory()) / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::rename(path(), elsewhere / "kept");
    std::filesystem::create_symlink(elsewhere / "kept", path());
    // A "tmp-" suffix with six letters or digits is taken as an interrupted save. The
    // four-character one is left alone.
    std::ofstream(elsewhere / "kept.tmp-Ab12Cd") << "partial";
    std::ofstream(elsewhere / "kept.tmp-Ab12") << "not ours";

    LogCapture log;
    EXPECT_EQ(reloaded()->getCoins(), 300);
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "kept.tmp-Ab12Cd"));
    EXPECT_TRUE(log.contains("Removed " + (elsewhere / "kept.tmp-Ab12Cd").string() + ", left by an interrupted save"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "kept.tmp-Ab12"));
    // The link itself is kept; only the temporary file beside its target goes.
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
}

TEST_F(GameStateTest, TemporaryFilesOfInterruptedSavesGoWhenTheStateIsRead) {
    state()->setCoins(300);
    state()->setCoins(200);
    // Only files named after one of the two saves with a six-character tmp suffix are removed. A
    // shorter suffix, another base name, or another extension stays.
    const std::vector<std::string> ours = {"GameState.tmp-Ab12Cd", "GameState.last-good.tmp-zZ0099"};
    const std::vector<std::string> others = {"GameState.tmp-Ab12", "Notes.tmp-Ab12Cd", "GameState.bak"};
    for (const std::string& name : ours) std::ofstream(path(name)) << "partial";
    for (const std::string& name : others) std::ofstream(path(name)) << "not ours";

    LogCapture log;
    EXPECT_EQ(reloaded()->getCoins(), 200);
    for (const std::string& name : ours) {
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
        EXPECT_TRUE(log.contains("Removed " + path(name) + ", left by an interrupted save")) << name;
    }
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(path(name))) << name;
}

}  // namespace

namespace {

TEST_F(GameStateTest, AStoreTransactionCreditsOnceAcrossRestarts) {
    state()->setCoins(100);
    // The first credit of an id adds its coins and remembers the id.
    EXPECT_TRUE(state()->creditStoreTransaction("T-1", 1000));
    EXPECT_EQ(state()->getCoins(), 1100);
    EXPECT_TRUE(state()->hasCreditedStoreTransaction("T-1"));
    const std::vector<uint8_t> saved = fileBytes();
    // A replay is refused, and the file is not rewritten.
    EXPECT_FALSE(state()->creditStoreTransaction("T-1", 1000));
    EXPECT_EQ(fileBytes(), saved) << "a replay saves nothing";

    GameState* next = reloaded();
    EXPECT_EQ(next->getCoins(), 1100);
    EXPECT_FALSE(next->creditStoreTransaction("T-1", 1000));
    // An id is recorded even when it credits no coins.
    EXPECT_TRUE(next->creditStoreTransaction("T-2", 0));  // a product without coins is still recorded
    EXPECT_TRUE(reloaded()->hasCreditedStoreTransaction("T-2"));

    LogCapture log;
    const std::string tooLong(GameState::kMaxStoreTransactionIdBytes + 1, 'x');
    // An empty id, an id one byte over the limit, and a negative amount are all refused, with a
    // log line, and the balance does not change.
    for (const std::string& refused : {std::string(), tooLong}) EXPECT_FALSE(state()->creditStoreTransaction(refused, 5));
    EXPECT_FALSE(state()->creditStoreTransaction("T-3", -5));
    EXPECT_EQ(state()->getCoins(), 1100);
    EXPECT_TRUE(log.contains("store credit refused"));
}

// A save whose transaction list is damaged keeps everything else.
class StoredTransactions : public Archivable {
public:
    // Writes coins of 777 and the given value as the transaction list; every other key is absent.
    explicit StoredTransactions(PlistValue list) : list_(std::move(list)) {}
    const char* className() const override { return "GameState"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt(777, "Coins");
        coder.encodeValue(list_, "StoreTransactions");
    }
    bool initWithCoder(KeyedUnarchiver&) override { return false; }

private:
    PlistValue list_;
};

TEST_F(GameStateTest, OnlyTheLatestStoreTransactionsAreRemembered) {
    PlistArray full;
    // Fills the list to its limit with T-0, T-1 and so on.
    for (std::size_t i = 0; i < GameState::kMaxStoreTransactions; ++i) full.emplace_back("T-" + std::to_string(i));
    ASSERT_TRUE(saveArchivedObject(StoredTransactions(PlistValue(std::move(full))), "GameState"));
    EXPECT_TRUE(reloaded()->hasCreditedStoreTransaction("T-0"));
    // Adding one more drops the oldest id, T-0, but keeps T-1 and the new one. Coins become 777 +
    // 1.
    EXPECT_TRUE(state()->creditStoreTransaction("T-new", 1));
    GameState* next = reloaded();
    EXPECT_FALSE(next->hasCreditedStoreTransaction("T-0"));
    EXPECT_TRUE(next->hasCreditedStoreTransaction("T-1"));
    EXPECT_TRUE(next->hasCreditedStoreTransaction("T-new"));
    EXPECT_EQ(next->getCoins(), 778);
}

TEST_F(GameStateTest, ADamagedTransactionListIsDroppedWithALogLine) {
    const std::string tooLong(GameState::kMaxStoreTransactionIdBytes + 1, 'x');
    // In every case the whole list is dropped, so even the valid T-1 is forgotten, while the coins
    // of 777 are kept.
    const std::vector<std::pair<const char*, PlistValue>> cases = {
        {"not a list", PlistValue(std::string("T-1"))},
        {"a number in the list", PlistValue(PlistArray{PlistValue(std::string("T-1")), PlistValue(int64_t{7})})},
        {"an id too long", PlistValue(PlistArray{PlistValue(std::string("T-1")), PlistValue(tooLong)})},
        {"an empty id", PlistValue(PlistArray{PlistValue(std::string("T-1")), PlistValue(std::string())})},
        {"too many ids", PlistValue(PlistArray(GameState::kMaxStoreTransactions + 1, PlistValue(std::string("T"))))},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(saveArchivedObject(StoredTransactions(list), "GameState"));
        LogCapture log;
        GameState* next = reloaded();
        EXPECT_EQ(next->getCoins(), 777);
        EXPECT_FALSE(next->hasCreditedStoreTransaction("T-1"));
        EXPECT_TRUE(log.contains("stored store transactions refused"));
    }
}

}  // namespace
