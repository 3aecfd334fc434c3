#pragma once
// How the pause and level-end screens leave the level: the banner goes, the
// target scene is made and faded to like every screen change, then the
// level's pause flag is cleared. A target that cannot be made leaves the
// screen where it is.
//
// The scenes outside the level (the title, the level list, the garage) are
// made by the screens, which fill this port once at start-up; the level knows
// them only as these three ways out.

#include <functional>

class CCScene;

enum class LevelExit { Title, LevelList, Garage };

// Makes the scene of each way out; set once by the screens.
void setLevelExitScenes(std::function<CCScene*(LevelExit)> makeScene);
// The scene of the way out, or nothing (with a log line) before the screens
// filled the port.
CCScene* levelExitScene(LevelExit exit);

void leaveLevelFor(const std::function<CCScene*()>& makeTarget);
void leaveLevelFor(LevelExit exit);
