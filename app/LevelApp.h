#pragma once
// The launcher's level player: one level of the game played at once, as the
// level list will open it, in tilt steering (screen halves, tilt, the pedal
// keys). The life cycle reaches the level: coming back to the window marks
// the game as resumed, so a running level pauses. Escape pauses a running
// level and resumes a paused one; once the level has ended it quits.

#include <cstdint>

#include "app/DirectorApp.h"

class mainSceneLayer;

class LevelApp : public DirectorApp {
public:
    explicit LevelApp(int32_t level) : level_(level) {}

    // Whether the level (1..60) has a level class to be played with.
    static bool levelAvailable(int32_t level);

    void applicationDidBecomeActive() override;
    bool applicationDidRequestBack() override;

protected:
    void didLaunch() override;
    // The level scene; nothing when the level cannot be built.
    CCScene* firstScene(CGSize window) override;

private:
    static mainSceneLayer* runningLevel();

    int32_t level_;
};
