#include "game/world/TerrainSizes.h"

#include "platform/foundation/DeviceProfile.h"

TerrainSizes TerrainSizes::current() {
    return deviceProfile().idiom == kDeviceIdiomPad ? tablet() : phone();
}
