/*
 * Each call builds a fresh archiver and encodes the root under the caller's key in $top. For a
 * file, the finished bytes go to writeFileAtomically.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/KeyedArchiver.h"

std::vector<uint8_t> archivedDataWithRootObject(const Archivable& root, const std::string& rootKey) {
    KeyedArchiver archiver;
    archiver.encodeObject(&root, rootKey);
    return archiver.finishEncoding();
}

bool archiveRootObjectToFile(const Archivable& root, const std::string& path, const std::string& rootKey) {
    // The whole archive is built in memory before the write, so an exception while encoding leaves
    // the file untouched.
    return writeFileAtomically(path, archivedDataWithRootObject(root, rootKey));
}
