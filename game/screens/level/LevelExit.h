#pragma once
// How the pause and level-end screens leave the level: the banner goes, the
// target scene is made and faded to like every screen change, then the
// level's pause flag is cleared. A target that cannot be made leaves the
// screen where it is.

#include <functional>

class CCScene;

void leaveLevelFor(const std::function<CCScene*()>& makeTarget);
