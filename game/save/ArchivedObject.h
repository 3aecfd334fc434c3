#pragma once
// One object kept as a keyed archive under the root key "Data" in a named file
// of the documents folder ("GameState", "GameCenterData").
//
// A file that exists but cannot be read as an archive of the expected class is
// moved aside (to "<name>.unreadable", numbered when that is taken) with a log
// line, so that a fresh object saved under the name never overwrites it.
// Temporary files that interrupted saves of the name left are removed when it
// is read.

#include <string>

#include "platform/foundation/KeyedArchive.h"

enum class ArchiveLoad { Loaded, Missing, Unreadable };

inline constexpr char kArchiveRootKey[] = "Data";
inline constexpr char kUnreadableReason[] = "could not be read";

std::string archivePath(const std::string& name);

// Moves an archive file that cannot be used out of the way, keeping it for
// inspection, and logs "<name> <reason>; kept as <new name>".
void keepArchiveAside(const std::string& name, const std::string& reason);

// The file's bytes; nothing when it is missing (outcome Missing) or exists but
// cannot be read (moved aside, outcome Unreadable).
std::optional<std::vector<uint8_t>> readArchiveFile(const std::string& name, ArchiveLoad& outcome);

// The stored object of class T (autoreleased), or nothing when the file is
// missing or unreadable; `outcome` tells which.
template <class T>
T* loadArchivedObject(const std::string& name, ArchiveLoad* outcome = nullptr) {
    ArchiveLoad result = ArchiveLoad::Loaded;
    T* object = nullptr;
    if (std::optional<std::vector<uint8_t>> bytes = readArchiveFile(name, result)) {
        object = unarchiveObjectWithData<T>(*bytes, kArchiveRootKey);
        if (!object) {
            keepArchiveAside(name, kUnreadableReason);
            result = ArchiveLoad::Unreadable;
        }
    }
    if (outcome) *outcome = result;
    return object;
}

// The bytes of the object's archive.
std::vector<uint8_t> archivedBytes(const Archivable& object);
// Writes an archive's bytes atomically; answers whether the file was written.
bool saveArchiveBytes(const std::vector<uint8_t>& bytes, const std::string& name);
// Writes the object atomically; answers whether the file was written.
bool saveArchivedObject(const Archivable& object, const std::string& name);
