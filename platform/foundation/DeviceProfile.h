#pragma once
// The device the system believes it runs on. The launcher picks one of the
// window profiles and sets it before the system starts; tests set their own.
// The system asks this record the questions it would ask the phone: interface
// idiom, screen scale, screen mode, system version and preferred languages.

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

enum DeviceIdiom : int {
    kDeviceIdiomPhone = 0,
    kDeviceIdiomPad = 1,
};

struct DeviceProfile {
    int idiom = kDeviceIdiomPhone;
    // Pixels per point of the screen.
    double scale = 1;
    // Window size in points, landscape.
    CGSize windowSize = {480, 320};
    std::string systemVersion = "9.0";
    std::vector<std::string> languages = {"en"};

    // The screen's preferred mode in pixels, as the screen reports it: portrait,
    // the short side first.
    CGSize preferredModeSize() const;

    // The launcher's window profiles.
    static DeviceProfile phone();
    static DeviceProfile phoneHD();
    static DeviceProfile tallPhoneHD();
    static DeviceProfile tablet();
    static DeviceProfile tabletHD();
};

void setDeviceProfile(const DeviceProfile& profile);
DeviceProfile deviceProfile();
// The current profile's interface idiom, without a copy of the profile (which allocates).
int deviceIdiom();
