#pragma once
// Levels a test can play through the game's screens: while it lives, the flat
// test level stands in for the game's first levels, the screens over a level
// are registered and connected to the screens around it, and the pedal keys read as the test holds them. Helpers find
// the level that runs and load goods into its truck.

#include <box2d/b2_body.h>

#include "engine/core/CCDirector.h"
#include "game/screens/LevelConnections.h"
#include "game/screens/kit/BackKey.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/LevelExit.h"
#include "game/screens/level/PedalKeys.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/Truck.h"
#include "platform/linux/ui/Keyboard.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/world/TestLevels.h"

class PlayableLevels {
public:
    static constexpr int kCount = 12;

    PlayableLevels() {
        connectLevelToScreens();
        for (int level = 1; level <= kCount; ++level) registerLevelClass<FlatTestLevel>(levelClassName(level));
        setKeyHeldReader([this](char key) {
            return (key == kAcceleratorKey && keys.accelerator) || (key == kBrakeKey && keys.brake);
        });
    }
    ~PlayableLevels() {
        setKeyHeldReader({});
        setLevelExitScenes({});
        setBackKeyFallback({});
        for (int level = 1; level <= kCount; ++level) registerClass(levelClassName(level), nullptr);
    }
    PlayableLevels(const PlayableLevels&) = delete;
    PlayableLevels& operator=(const PlayableLevels&) = delete;

    PedalKeys keys;
};

// The level layer of the running scene; null when no level runs.
inline mainSceneLayer* runningLevel() { return firstNodeOf<mainSceneLayer>(CCDirector::sharedDirector()->runningScene()); }

// Goods of the type dropped into the truck's bed; they settle over the next frames.
inline void dropIntoBed(mainSceneLayer* level, int type) {
    const CGPoint bed = pointsFromMetres(level->truck()->body()->GetWorldPoint(b2Vec2(-1.0f, 2.0f)));
    level->addGoodsEx(bed, type);
}
