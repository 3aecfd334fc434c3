#pragma once
// Shared by the tests in which the bot drives: the sixty levels registered,
// each level played as from a new launch by a new player, and frames that
// hand the bot's controls to the level (the pedal keys, a tilt sample when
// one is due) before they run, drawn or with the scheduler stepped alone.

#include "tests/game/world/LevelSceneTest.h"

class LevelBot;

class BotDrivenTest : public LevelSceneTest {
protected:
    static constexpr int kFramesPerSecond = 60;

    void SetUp() override;
    // Plays level `number` on the device from a new launch by a new player;
    // the level layer, or nothing.
    mainSceneLayer* playFresh(const DeviceProfile& device, int number);
    // One frame: drawn through the display, or the scheduler stepped alone.
    void frame(bool drawn);
    // One frame with the bot at the controls.
    void botFrame(LevelBot& bot, bool drawn);
};
