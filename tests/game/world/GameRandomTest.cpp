/*
 * Checks that GameRandom is deterministic per seed and spreads its draws over the full 32 bits.
 * Also checks that a ScriptedGameRandom replaces the global draws while it lives, then hands them
 * back to the reseedable global generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world/GameRandom.h"
#include "tests/game/world/ScriptedGameRandom.h"

TEST(GameRandom, TheSameSeedGivesTheSameDrawsAndCoversAllBits) {
    // a and b share seed 42, and c uses 43, so only c's sequence may differ.
    GameRandom a(42), b(42), c(43);
    std::vector<uint32_t> first, second, other;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
        other.push_back(c.next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Full 32-bit range: some draws use the top bit, and mod 16 reaches every residue.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](uint32_t v) { return v >> 31; }));
    std::vector<int> residues(16);
    for (uint32_t v : first) ++residues[v % 16];
    // 1000 draws over 16 residues average 62.5 each; more than 30 in every one requires them all
    // to be well filled.
    EXPECT_TRUE(std::all_of(residues.begin(), residues.end(), [](int n) { return n > 30; }));
}

TEST(GameRandom, AScriptAnswersInOrderAndCountsItsDraws) {
    {
        // The script answers in order and then repeats its last value. Every call counts, the
        // repeat included, so the count is 4.
        ScriptedGameRandom script({7, 9, 11});
        EXPECT_EQ(gameRandomNext(), 7u);
        EXPECT_EQ(gameRandomNext(), 9u);
        EXPECT_EQ(gameRandomNext(), 11u);
        EXPECT_EQ(gameRandomNext(), 11u);
        EXPECT_EQ(script.drawCount(), 4u);
    }
    // Once the script is gone, the global generator reseeded with 5 draws what a fresh
    // GameRandom(5) draws.
    gameRandom().seed(5);
    GameRandom reference(5);
    EXPECT_EQ(gameRandomNext(), reference.next());
}
