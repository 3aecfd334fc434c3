#include "tests/game/levels/BotDrivenTest.h"

#include <optional>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/levels/particleLevel.h"
#include "game/world/GameManager.h"
#include "game/world/GameRandom.h"
#include "game/world/LevelClasses.h"
#include "game/world/PhysicsStepClock.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/levels/LevelBot.h"

void BotDrivenTest::SetUp() {
    LevelSceneTest::SetUp();
    registerLevels();
}

mainSceneLayer* BotDrivenTest::playFresh(const DeviceProfile& device, int number) {
    freshPlayer();
    GameManager::purgeSharedGameManager();
    gameRandom().seed(static_cast<uint64_t>(number));
    resetPhysicsStepBacklog();
    return playOn(device, levelClassName(number).c_str(), number);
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
