// The saved game ("GameState": scores, coins, products, choices and the
// store's credited transactions) as the game loads it at start. What loads
// is played with and saved; the save must load again.

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/save/GameState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeDocumentsFile("GameState", data, size);
    GameState* state = GameState::sharedInstance();
    state->getTotalScores();
    for (int level = 0; level <= GameState::kLevelCount + 1; ++level) state->getScore(level);
    for (int product = 0; product <= GameState::kProductCount + 1; ++product) state->havingProduct(product);
    state->hasCreditedStoreTransaction("1000000000000001");
    state->incCoins(250);
    state->decCoins(100);
    state->creditStoreTransaction("fuzz-transaction", 500);
    state->setScore(1, 1234);
    GameState::purgeSharedInstance();

    GameState* reloaded = GameState::sharedInstance();
    if (!reloaded->hasCreditedStoreTransaction("fuzz-transaction") || reloaded->getScore(1) != 1234) {
        fuzzFailure("the saved game written does not load again");
    }
    GameState::purgeSharedInstance();
    finishInput();
    return 0;
}
