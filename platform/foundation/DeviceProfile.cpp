/*
 * Keeps one current DeviceProfile behind a mutex, read as a whole copy or as just its idiom. Also
 * builds the launcher's five window profiles from an idiom, a scale and a landscape size in
 * points.
 */
#include "platform/foundation/DeviceProfile.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex profileMutex;
DeviceProfile& current() {
    static DeviceProfile profile;
    return profile;
}

// Only idiom, scale and window size are set; systemVersion and languages keep their defaults.
DeviceProfile makeProfile(int idiom, double scale, double width, double height) {
    DeviceProfile profile;
    profile.idiom = idiom;
    profile.scale = scale;
    profile.windowSize = {width, height};
    return profile;
}
}  // namespace

CGSize DeviceProfile::preferredModeSize() const {
    // Turns the landscape window upright and converts points to pixels. phoneHD (480×320, scale 2)
    // gives {640, 960}; tallPhoneHD gives {640, 1136}.
    double shortSide = std::min(windowSize.width, windowSize.height);
    double longSide = std::max(windowSize.width, windowSize.height);
    return {shortSide * scale, longSide * scale};
}

DeviceProfile DeviceProfile::phone() { return makeProfile(kDeviceIdiomPhone, 1, 480, 320); }
DeviceProfile DeviceProfile::phoneHD() { return makeProfile(kDeviceIdiomPhone, 2, 480, 320); }
DeviceProfile DeviceProfile::tallPhoneHD() { return makeProfile(kDeviceIdiomPhone, 2, 568, 320); }
DeviceProfile DeviceProfile::tablet() { return makeProfile(kDeviceIdiomPad, 1, 1024, 768); }
DeviceProfile DeviceProfile::tabletHD() { return makeProfile(kDeviceIdiomPad, 2, 1024, 768); }

void setDeviceProfile(const DeviceProfile& profile) {
    std::lock_guard<std::mutex> lock(profileMutex);
    current() = profile;
}

DeviceProfile deviceProfile() {
    std::lock_guard<std::mutex> lock(profileMutex);
    // Answers a copy, so a later setDeviceProfile does not change a profile already handed out.
    return current();
}

int deviceIdiom() {
    std::lock_guard<std::mutex> lock(profileMutex);
    return current().idiom;
}
