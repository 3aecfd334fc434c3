#pragma once
// The one way the screens open a level: the level scene for the game manager's
// level (and steering mode), or nothing while no level scene can be built;
// callers then stay where they are.

class CCScene;

CCScene* newLevelScene();
