/*
 * Compares the path's tail, lower-cased character by character, with a suffix given in lower case;
 * a path shorter than the suffix never matches.
 */
#include "engine/render/TextureFileNames.h"

#include <algorithm>
#include <cctype>

bool endsWithIgnoringCase(const std::string& path, std::string_view lowerCaseSuffix) {
    if (path.size() < lowerCaseSuffix.size()) return false;
    return std::equal(lowerCaseSuffix.begin(), lowerCaseSuffix.end(), path.end() - lowerCaseSuffix.size(),
                      [](char expected, char actual) { return std::tolower(static_cast<unsigned char>(actual)) == expected; });
}
