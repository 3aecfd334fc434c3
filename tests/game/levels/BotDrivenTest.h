#pragma once
// Shared by the tests in which the bot drives: each level played on its rules
// alone (RulesPlay, no scene), as from a new launch by a player who brings a
// truck, a wheel and time cards from the garage, and frames that hand the
// bot's controls to the level (the pedal keys, a tilt sample when one is due)
// before they run.

#include <memory>

#include "tests/game/levels/BotReport.h"
#include "tests/game/world/LevelSceneTest.h"

class LevelBot;
class RulesPlay;

struct BotProfile {
    const char* name;
    DeviceProfile device;
};

// The phone and the tablet, in that order.
const BotProfile* botProfiles();
inline constexpr int kBotProfileCount = 2;

// What the player brings from the garage.
struct BotGarage {
    int truck = 0;
    int wheel = 0;
    // The shop's time cards: 30 and 60 seconds more on every level.
    bool shortCard = false;
    bool longCard = false;
};

// How the bot plays a level.
struct BotPlay {
    BotGarage garage;
    // For stars it loads every goods; for the pass, what the pace allows.
    bool forStars = false;
    // Which of the level's goods draws (a player's retry); 0 is the first.
    int draw = 0;
};

class BotDrivenTest : public LevelSceneTest {
protected:
    static constexpr int kFramesPerSecond = 60;

    // A new launch on the device with the garage's truck, wheel and cards, the
    // game manager on level `number` and the random source on its goods draw.
    void launchFresh(const DeviceProfile& device, int number, const BotGarage& garage = {}, int draw = 0);
    // Starts level `number` on its rules after such a launch; nothing for a
    // level outside 1..60.
    std::unique_ptr<RulesPlay> playFresh(const DeviceProfile& device, int number, const BotGarage& garage = {},
                                         int draw = 0);
    // The bot plays the level to its end (and the pass sequence's count).
    BotRun drive(const BotProfile& profile, int number, const BotPlay& play);
};
