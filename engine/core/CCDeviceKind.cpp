/*
 * Picks the device kind from a device record and a content scale factor, and applies that to the
 * running device at the director's current factor.
 */
#include "engine/core/CCDeviceKind.h"

#include "engine/core/CCDirector.h"
#include "platform/foundation/DeviceProfile.h"

CCDeviceKind deviceKindFor(const DeviceProfile& device, float contentScaleFactor) {
    // Only a factor of exactly 2 counts as retina; any other factor picks the plain kind.
    bool retina = contentScaleFactor == 2.0f;
    if (device.idiom == kDeviceIdiomPad) return retina ? kCCDeviceiPadRetinaDisplay : kCCDeviceiPad;
    if (device.idiom != kDeviceIdiomPhone) return kCCDeviceUnknown;
    bool tall = device.preferredModeSize() == CGSize{640, 1136};
    if (tall) return retina ? kCCDeviceiPhone5RetinaDisplay : kCCDeviceiPhone5;
    return retina ? kCCDeviceiPhoneRetinaDisplay : kCCDeviceiPhone;
}

CCDeviceKind runningDeviceKind() { return deviceKindFor(deviceProfile(), globalContentScaleFactor()); }
