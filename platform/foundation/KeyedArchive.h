#pragma once
// Whole keyed archives with one root object stored under a key given by the
// caller (the game uses "Data"), in memory or in a file written atomically.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/KeyedUnarchiver.h"

std::vector<uint8_t> archivedDataWithRootObject(const Archivable& root, const std::string& rootKey);
bool archiveRootObjectToFile(const Archivable& root, const std::string& path, const std::string& rootKey);

// The root object (autoreleased), or nothing when the bytes are not an archive
// holding an object of class T under the key (with a log line).
template <class T>
T* unarchiveObjectWithData(const std::vector<uint8_t>& bytes, const std::string& rootKey) {
    KeyedUnarchiver unarchiver;
    if (!unarchiver.initForReadingWithData(bytes)) return nullptr;
    return unarchiver.decodeObject<T>(rootKey);
}

// As unarchiveObjectWithData; a missing file answers nothing without a log line.
template <class T>
T* unarchiveObjectWithFile(const std::string& path, const std::string& rootKey) {
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path);
    return bytes ? unarchiveObjectWithData<T>(*bytes, rootKey) : nullptr;
}
