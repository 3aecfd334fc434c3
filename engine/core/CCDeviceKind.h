#pragma once
// The kind of device the engine runs on, from which file lookup picks its
// resolution suffixes.

struct DeviceProfile;

enum CCDeviceKind : int {
    kCCDeviceUnknown = -1,
    kCCDeviceiPhone = 0,
    kCCDeviceiPhoneRetinaDisplay = 1,
    kCCDeviceiPhone5 = 2,
    kCCDeviceiPhone5RetinaDisplay = 3,
    kCCDeviceiPad = 4,
    kCCDeviceiPadRetinaDisplay = 5,
};

// The device kind of a device record at a content scale factor: the tablet
// idiom first, then any idiom other than the phone's, then the phone rules
// (a 640 x 1136 screen mode is the tall phone).
CCDeviceKind deviceKindFor(const DeviceProfile& device, float contentScaleFactor);

// The kind of the running device at the director's content scale factor, which
// stays 1 until the director enables the retina display.
CCDeviceKind runningDeviceKind();
