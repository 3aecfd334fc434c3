#include "game/world/TerrainSizes.h"

#include "game/world/GameDevice.h"

TerrainSizes TerrainSizes::current() { return isTabletDevice() ? tablet() : phone(); }
