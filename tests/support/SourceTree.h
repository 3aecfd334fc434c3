#pragma once
// The source tree the test run names (the working folder when it names none),
// and the files kept with the tests under its tests/fixtures/.

#include <cstdlib>
#include <string>

inline std::string sourceTree() {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    return source ? source : ".";
}

inline std::string fixturePath(const std::string& relative) { return sourceTree() + "/tests/fixtures/" + relative; }
