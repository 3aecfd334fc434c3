/*
 * Chooses the tablet or phone sizes by isTabletDevice on every call.
 */
#include "game/world/TerrainSizes.h"

#include "game/save/GameDevice.h"

TerrainSizes TerrainSizes::current() { return isTabletDevice() ? tablet() : phone(); }
