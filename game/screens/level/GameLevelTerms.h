#pragma once
// A level's terms as the game sets them, for its rules: the level's goods
// needed and seconds with the saved time cards, the prizes, the device's
// truck and motor; and the terms its pieces are built on: the window, the
// game mode's stretch and the saved truck.

#include <cstdint>

#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"

LevelTerms gameLevelTerms(int32_t level);
LevelBuildTerms gameBuildTerms(int32_t level);
