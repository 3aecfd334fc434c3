/*
 * Finds, reads, moves aside and writes named archive files in the documents folder. Reading first
 * removes leftover temporary files, then tells a missing file from one that exists but can't be
 * read, which is renamed out of the way; saving writes the whole file atomically.
 */
#include "game/save/ArchivedObject.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

std::string archivePath(const std::string& name) {
    return (std::filesystem::path(documentsDirectory()) / name).string();
}

void keepArchiveAside(const std::string& name, const std::string& reason) {
    const std::string path = archivePath(name);
    std::string aside = path + ".unreadable";
    std::error_code ignored;
    // Tries ".unreadable", then ".unreadable-2", "-3" and on until a name is free; an error from
    // exists counts as free.
    for (int number = 2; std::filesystem::exists(aside, ignored); ++number)
        aside = path + ".unreadable-" + std::to_string(number);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        systemLog("%s %s; kept as %s", name.c_str(), reason.c_str(), std::filesystem::path(aside).filename().c_str());
    } else {
        // A failed rename leaves the file where it was and logs the system's error text.
        systemLog("%s %s and could not be moved aside: %s", name.c_str(), reason.c_str(), std::strerror(errno));
    }
}

std::optional<std::vector<uint8_t>> readArchiveFile(const std::string& name, ArchiveLoad& outcome) {
    const std::string path = archivePath(name);
    removeLeftoverTemporaryFiles(path);
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path);
    if (bytes) {
        outcome = ArchiveLoad::Loaded;
        return bytes;
    }
    std::error_code ignored;
    // An error while testing existence also counts as Missing.
    if (!std::filesystem::exists(path, ignored)) {
        outcome = ArchiveLoad::Missing;
        return std::nullopt;
    }
    keepArchiveAside(name, kUnreadableReason);
    outcome = ArchiveLoad::Unreadable;
    return std::nullopt;
}

std::vector<uint8_t> archivedBytes(const Archivable& object) { return archivedDataWithRootObject(object, kArchiveRootKey); }

bool saveArchiveBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    return writeFileAtomically(archivePath(name), bytes);
}

bool saveArchivedObject(const Archivable& object, const std::string& name) {
    return saveArchiveBytes(archivedBytes(object), name);
}
