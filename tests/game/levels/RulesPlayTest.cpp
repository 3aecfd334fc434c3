// The level played on its rules alone moves exactly as the level scene: the
// same level, device, goods draw and controls give the same truck and goods,
// bit for bit, frame after frame. The bot's proofs on the rules alone hold
// for the game as played.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/levels/LevelTables.h"
#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/screens/level/particleLevel.h"
#include "game/world/GoodsRecord.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/game/levels/BotDrivenTest.h"
#include "tests/game/levels/RulesPlay.h"

namespace {

constexpr int kFrames = 40 * 60;

// The controls of a frame: the goods come down for 6 s, then the accelerator,
// a tap of the brake now and then, and a tilt sample every tenth of a second.
PedalKeys keysAt(int frame) {
    if (frame < 360) return {};
    return {.accelerator = frame % 400 < 360, .brake = frame % 400 >= 380};
}

bool tiltDue(int frame) { return frame % 6 == 0 && frame >= 360; }
double tiltAt(int frame) { return 0.3 * std::sin(frame / 50.0); }

// What a frame leaves: the chassis's place, angle and speed and every goods'
// place, as bits, and the score and time left.
std::vector<float> snapshot(const LevelRules& rules) {
    const b2Body* chassis = rules.level().truck().chassis();
    std::vector<float> values{chassis->GetPosition().x, chassis->GetPosition().y, chassis->GetAngle(),
                              chassis->GetLinearVelocity().x, static_cast<float>(rules.score()),
                              static_cast<float>(rules.timeLeft())};
    for (int32_t i = 0; i < rules.goods().totalgoods(); ++i) {
        const CGPoint at = rules.goods().position(i);
        values.push_back(static_cast<float>(at.x));
        values.push_back(static_cast<float>(at.y));
    }
    return values;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class RulesPlayTest : public BotDrivenTest {
protected:
    std::vector<std::vector<float>> playTheScene(const DeviceProfile& device, int number) {
        launchFresh(device, number);
        std::vector<std::vector<float>> frames;
        if (!play(levelClassName(number).c_str(), number)) return frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            keys = keysAt(frame);
            if (tiltDue(frame)) Accelerometer::sharedAccelerometer().accelerate({0, tiltAt(frame), 0, 0});
            director->scheduler()->update(1.0 / kFramesPerSecond);
            AutoreleasePool::drainCurrent();
            frames.push_back(snapshot(*level->rules()));
        }
        keys = {};
        return frames;
    }

    std::vector<std::vector<float>> playTheRules(const DeviceProfile& device, int number) {
        const std::unique_ptr<RulesPlay> alone = playFresh(device, number);
        std::vector<std::vector<float>> frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (tiltDue(frame)) alone->tilt(tiltAt(frame));
            alone->frame(keysAt(frame));
            frames.push_back(snapshot(alone->rules()));
        }
        return frames;
    }
};

TEST_F(RulesPlayTest, TheRulesAloneMoveTheTruckAndGoodsBitForBitAsTheLevelScene) {
    registerLevels();
    int withModules = 0;
    for (int number = 1; number <= kLevelCount && withModules == 0; ++number)
        if (!levelDefinition(number)->modules.empty()) withModules = number;
    ASSERT_NE(withModules, 0);
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        for (int number : {7, withModules}) {
            SCOPED_TRACE(testing::Message() << "level " << number << (device.idiom == kDeviceIdiomPad ? " tablet" : " phone"));
            const std::vector<std::vector<float>> scene = playTheScene(device, number);
            const std::vector<std::vector<float>> alone = playTheRules(device, number);
            ASSERT_EQ(scene.size(), alone.size());
            for (std::size_t frame = 0; frame < scene.size(); ++frame)
                ASSERT_TRUE(sameBits(scene[frame], alone[frame])) << "frame " << frame;
        }
    }
}

}  // namespace
