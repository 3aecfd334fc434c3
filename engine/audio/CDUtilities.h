#pragma once
// Where the audio engine finds its files.

#include <string>

class CDUtilities {
public:
    // The full path of a sound file of the bundle, tried without device suffixes;
    // "" when no such file exists. Names stay inside the bundle: a name that
    // leads outside it (through "..", or an absolute path elsewhere) is not found.
    static std::string fullPathFromRelativePath(const std::string& relativePath);
};
