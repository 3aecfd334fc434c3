#pragma once
// System-version strings compared the way the device compares them: part by
// part between the dots, each part by its number, so "10.0" comes after "9.0";
// when one version is an equal prefix of the other, the shorter comes first
// ("5" before "5.0").

#include <string>

// Negative when a orders before b, zero when equal, positive after.
int compareVersions(const std::string& a, const std::string& b);

// Whether the device's system version is the given one or later.
bool systemVersionAtLeast(const std::string& version);
