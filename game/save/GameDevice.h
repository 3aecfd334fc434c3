#pragma once
// Whether the game runs on a tablet: a device whose interface idiom is the
// tablet's. Every other device, one that cannot tell included, is a phone.
// Values that differ by device are chosen by this test where they are used.

#include "platform/foundation/DeviceProfile.h"

inline bool isTabletDevice() { return deviceIdiom() == kDeviceIdiomPad; }
