#pragma once
// What the game says about itself: its name as players see it and the version
// whose use the rating prompt counts. Safe to read from any thread; tests set
// their own version.

#include <string>

struct ApplicationInfo {
    std::string bundleName = "Kestrova";
    std::string bundleVersion = "1.0";
};

ApplicationInfo applicationInfo();
void setApplicationInfo(ApplicationInfo info);
