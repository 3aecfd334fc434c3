#pragma once
// The one way the screens open a level: a new level scene for the game
// manager's level (and steering mode), or nothing, with a log line, when the
// level cannot be built; callers then stay where they are.

class CCScene;

CCScene* newLevelScene();
