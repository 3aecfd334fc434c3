/*
 * Runs one level for the bot from a fresh launch and sums up the run as a BotRun. launchFresh
 * resets the device, the player and the garage's purchases before it builds a new game manager on
 * the level and seeds the goods draw. playFresh then builds the rules-only level, and drive plays
 * it frame by frame. drive first runs until the truck exits or the time plus 10 s is spent, then
 * waits for the pass sequence to end. It then names the first reason the run did not prove the
 * level.
 */
#include "tests/game/levels/BotDrivenTest.h"

#include <optional>

#include "game/levels/LevelTables.h"
#include "game/save/GameState.h"
#include "game/save/TimeCards.h"
#include "game/services/GameManager.h"
#include "game/world/GameRandom.h"
#include "game/world/PhysicsStepClock.h"
#include "tests/game/levels/LevelBot.h"
#include "tests/game/levels/RulesPlay.h"

namespace {

// The share of the level's time within which a pass is proven.
constexpr double kProvenShare = 0.8;
// The longest the pass sequence may take: 1.2 s a goods.
constexpr int kLevelEndSeconds = 15;
// Goods draws of one level lie this far apart among the seeds.
constexpr uint64_t kDrawSeedStep = 1000;

}  // namespace

// The table is built once, on the first call, and the same pointer is returned every time.
const BotProfile* botProfiles() {
    static const BotProfile profiles[kBotProfileCount] = {{"phone", DeviceProfile::phone()},
                                                          {"tablet", DeviceProfile::tablet()}};
    return profiles;
}

void BotDrivenTest::launchFresh(const DeviceProfile& device, int number, const BotGarage& garage, int draw) {
    takeDevice(device);
    freshPlayer();
    GameState* state = GameState::sharedInstance();
    state->setTruckindex(garage.truck);
    state->setWheelindex(garage.wheel);
    if (garage.shortCard) state->buyProduct(kTimeCardId);
    if (garage.longCard) state->buyProduct(kLongTimeCardId);
    // The manager is purged after the garage is set, so the one obtained next starts on the level
    // chosen below.
    GameManager::purgeSharedGameManager();
    GameManager::sharedGameManager()->setLevel(number);
    // Level 12 on draw 2 seeds 12 + 2000 = 2012. Draws of one level step by 1000, so levels below
    // 1000 never share a seed.
    gameRandom().seed(static_cast<uint64_t>(number) + kDrawSeedStep * static_cast<uint64_t>(draw));
    resetPhysicsStepBacklog();
}

std::unique_ptr<RulesPlay> BotDrivenTest::playFresh(const DeviceProfile& device, int number, const BotGarage& garage,
                                                    int draw) {
    const LevelDefinition* definition = levelDefinition(number);
    if (!definition) return nullptr;
    launchFresh(device, number, garage, draw);
    return std::make_unique<RulesPlay>(*definition);
}

BotRun BotDrivenTest::drive(const BotProfile& profile, int number, const BotPlay& play) {
    BotRun result;
    result.level = number;
    result.profile = profile.name;
    const std::unique_ptr<RulesPlay> level = playFresh(profile.device, number, play.garage, play.draw);
    // A level without a definition gives a run with only the level, the profile and this cause
    // filled in.
    if (!level) {
        result.cause = "the level could not be built";
        return result;
    }
    const LevelRules& rules = level->rules();
    const bool tablet = profile.device.idiom == kDeviceIdiomPad;
    result.limit = rules.timeLeft();
    result.needed = rules.terms().goodsNeeded;
    // For stars the bot waits for every goods. For the pass it waits only for the needed count
    // plus what goodsForThePass allows as spare.
    const int load = play.forStars ? LevelBot::everyGoods(rules) : LevelBot::goodsForThePass(rules, result.needed, tablet);
    LevelBot bot(rules, load, tablet, play.forStars);
    // A limit of 90 s allows (90 + 10) × 60 = 6000 frames.
    const int lastFrame = (result.limit + 10) * kFramesPerSecond;
    int frames = 0;
    for (; frames < lastFrame && !rules.exited(); ++frames) {
        // In each frame the bot's pedals and any due tilt reach the level before it runs.
        // frameDone comes after, so the bot's frame count and stuck check follow the frame just
        // played.
        const PedalKeys pedals = bot.pedals();
        if (const std::optional<BotTilt> tilt = bot.tilt()) level->tilt(tilt->y);
        level->frame(pedals);
        bot.frameDone();
    }
    // For example, 3000 frames at 60 per second is 50.0 s.
    result.seconds = frames / static_cast<double>(kFramesPerSecond);
    result.delivered = rules.reallyLeftGoods();
    if (!rules.exited()) {
        result.cause = "still on the road";
        return result;
    }
    // The pass sequence counts the goods, or the fail ends the level.
    for (int wait = 0; wait < kLevelEndSeconds * kFramesPerSecond && !level->ended(); ++wait) level->frame({});
    // A failed level scores 0, so its stars come from a score of 0.
    result.score = level->passed() ? level->score() : 0;
    result.stars = GameManager::GetStarsCount(result.score);
    if (!level->passed()) {
        // A wreck is named before running out of time. Any other fail is put down to too few
        // goods.
        result.cause = level->failCause() == kFailedForTheWreck ? "the truck was wrecked"
                       : rules.timeLeft() <= 0                 ? "out of time"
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
