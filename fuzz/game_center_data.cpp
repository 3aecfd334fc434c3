// The leaderboard report queue ("GameCenterData") as the game loads it at
// start, read by its strict schema. What loads is saved; the save must load
// again with its reports.

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/services/GCHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeDocumentsFile("GameCenterData", data, size);
    GCHelper* client = GCHelper::sharedInstance();
    const size_t scores = client->scoresToReport().size();
    const size_t achievements = client->achievementsToReport().size();
    client->save();
    GCHelper::purgeSharedInstance();

    GCHelper* reloaded = GCHelper::sharedInstance();
    if (reloaded->scoresToReport().size() != scores || reloaded->achievementsToReport().size() != achievements) {
        fuzzFailure("the report queue written does not load again");
    }
    GCHelper::purgeSharedInstance();
    finishInput();
    return 0;
}
