#pragma once
// Files kept with the tests, under tests/fixtures/, found from the source folder
// that the test run names (the working folder when it names none).

#include <cstdlib>
#include <string>

inline std::string fixturePath(const std::string& relative) {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/fixtures/" + relative;
}
