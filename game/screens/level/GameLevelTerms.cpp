/*
 * Gathers a level's terms from the shared game manager and the saved state. gameLevelTerms starts
 * from the level's parameters and the device's truck size, adds time-card seconds, and copies each
 * prize type's scores and coins. gameBuildTerms reads the game mode and the saved truck index for
 * building the level.
 */
#include "game/screens/level/GameLevelTerms.h"

#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/save/TimeCards.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/services/GameManager.h"
#include "game/world/TruckModels.h"

namespace {

// The game mode whose terrain is stretched, and by how much.
constexpr int kStretchedMode = 1;
// Mode 1 builds a 100 by 100 span as 200 by 150; every other mode keeps 1 on both axes.
constexpr float kStretchX = 2.0f;
constexpr float kStretchY = 1.5f;

}  // namespace

LevelTerms gameLevelTerms(int32_t level) {
    GameManager* manager = GameManager::sharedGameManager();
    const GameState* state = GameState::sharedInstance();
    const LevelParam param = manager->getLevelParam(level);
    const bool tablet = isTabletDevice();
    const CGSize truck = truckSize(tablet);
    LevelTerms terms{.level = level,
                     .goodsNeeded = param.goodsNeeded,
                     .seconds = param.seconds,
                     .truckWidth = static_cast<float>(truck.width),
                     .truckHeight = static_cast<float>(truck.height),
                     .motor = WheelMotorTuning::current(),
                     .tablet = tablet};
    // The two cards add independently, so owning both adds both amounts.
    if (state->havingProduct(kTimeCardId)) terms.seconds += kTimeCardSeconds;
    if (state->havingProduct(kLongTimeCardId)) terms.seconds += kLongTimeCardSeconds;
    // Types run from 1 to VGT_TYPES_N inclusive, so prizes is indexed from 1 and slot 0 is left as
    // initialised.
    for (int type = 1; type <= VGT_TYPES_N; ++type)
        terms.prizes[static_cast<std::size_t>(type)] = {static_cast<int32_t>(manager->getVgtScores(type)),
                                                        static_cast<int32_t>(manager->getVgtCoins(type))};
    return terms;
}

LevelBuildTerms gameBuildTerms(int32_t level) {
    const GameState* state = GameState::sharedInstance();
    const bool stretched = state->gamemode() == kStretchedMode;
    return {.level = level,
            .tablet = isTabletDevice(),
            .window = screenSize(),
            .stretchX = stretched ? kStretchX : 1.0f,
            .stretchY = stretched ? kStretchY : 1.0f,
            .truck = static_cast<int>(state->truckindex())};
}
