#include "tests/game/levels/BotDrivenTest.h"

#include <optional>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/save/GameState.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/screens/level/particleLevel.h"
#include "game/services/GameManager.h"
#include "game/world/GameRandom.h"
#include "game/world/PhysicsStepClock.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/levels/LevelBot.h"

namespace {

// The shop's time cards.
constexpr int kShortCard = 32;
constexpr int kLongCard = 33;
// The share of the level's time within which a pass is proven.
constexpr double kProvenShare = 0.8;
// The longest the pass sequence may take: 1.2 s a goods.
constexpr int kLevelEndSeconds = 15;
// Goods draws of one level lie this far apart among the seeds.
constexpr uint64_t kDrawSeedStep = 1000;

}  // namespace

const BotProfile* botProfiles() {
    static const BotProfile profiles[kBotProfileCount] = {{"phone", DeviceProfile::phone()},
                                                          {"tablet", DeviceProfile::tablet()}};
    return profiles;
}

void BotDrivenTest::SetUp() {
    LevelSceneTest::SetUp();
    registerLevels();
}

mainSceneLayer* BotDrivenTest::playFresh(const DeviceProfile& device, int number, const BotGarage& garage, int draw) {
    freshPlayer();
    GameState* state = GameState::sharedInstance();
    state->setTruckindex(garage.truck);
    state->setWheelindex(garage.wheel);
    if (garage.shortCard) state->buyProduct(kShortCard);
    if (garage.longCard) state->buyProduct(kLongCard);
    GameManager::purgeSharedGameManager();
    gameRandom().seed(static_cast<uint64_t>(number) + kDrawSeedStep * static_cast<uint64_t>(draw));
    resetPhysicsStepBacklog();
    return playOn(device, levelClassName(number).c_str(), number);
}

BotRun BotDrivenTest::drive(const BotProfile& profile, int number, const BotPlay& play, bool drawn) {
    BotRun result;
    result.level = number;
    result.profile = profile.name;
    if (!playFresh(profile.device, number, play.garage, play.draw)) {
        result.cause = "the level could not be built";
        return result;
    }
    GameManager* manager = GameManager::sharedGameManager();
    const LevelParam param = manager->getLevelParam(number);
    const bool tablet = profile.device.idiom == kDeviceIdiomPad;
    result.limit = level->timeLeft();
    result.needed = param.goodsNeeded;
    const int load =
        play.forStars ? LevelBot::everyGoods(level) : LevelBot::goodsForThePass(level, param.goodsNeeded, tablet);
    LevelBot bot(level, load, tablet, play.forStars);
    const int lastFrame = (result.limit + 10) * kFramesPerSecond;
    int frames = 0;
    for (; frames < lastFrame && !level->exited(); ++frames) botFrame(bot, drawn);
    keys = {};
    result.seconds = frames / static_cast<double>(kFramesPerSecond);
    result.delivered = level->reallyLeftGoods();
    if (!level->exited()) {
        result.cause = "still on the road";
        return result;
    }
    // The pass sequence counts the goods, then the level-end screen opens.
    for (int wait = 0; wait < kLevelEndSeconds * kFramesPerSecond && !manager->paused(); ++wait) frame(drawn);
    const bool passed = manager->passLevelType() != kPassLevelTypeFailed && manager->paused();
    result.score = passed ? manager->passLevelScore() : 0;
    result.stars = GameManager::GetStarsCount(result.score);
    if (!passed) {
        result.cause = manager->gameoverCause() == kGameoverCauseTruckDestroyed ? "the truck was wrecked"
                       : level->timeLeft() <= 0                                ? "out of time"
                                                                               : "too few goods at the end";
    } else if (result.seconds > kProvenShare * result.limit) {
        result.cause = "slower than 80 % of the time";
    } else if (result.delivered < result.needed) {
        result.cause = "too few goods at the end";
    } else {
        result.proven = true;
    }
    return result;
}

void BotDrivenTest::frame(bool drawn) {
    if (drawn) {
        runFrames(1);
    } else {
        director->scheduler()->update(1.0 / kFramesPerSecond);
    }
    AutoreleasePool::drainCurrent();
}

void BotDrivenTest::botFrame(LevelBot& bot, bool drawn) {
    keys = bot.pedals();
    if (const std::optional<BotTilt> tilt = bot.tilt()) Accelerometer::sharedAccelerometer().accelerate({0, tilt->y, 0, 0});
    frame(drawn);
    bot.frameDone();
}
