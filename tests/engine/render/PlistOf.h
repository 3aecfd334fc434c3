#pragma once
// Builds property-list dictionaries and arrays inline for description-file tests:
//     dictionaryOf({{"itemWidth", 4}, {"textureFilename", "map.png"}})

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/foundation/PlistValue.h"

inline PlistDictionary dictionaryOf(std::initializer_list<std::pair<std::string, PlistValue>> entries) {
    PlistDictionary dictionary;
    for (const auto& [key, value] : entries) dictionary.set(key, value);
    return dictionary;
}

inline PlistArray arrayOf(std::initializer_list<PlistValue> values) { return PlistArray(values); }
