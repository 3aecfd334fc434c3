/*
 * Reads a font file whole into shared, immutable bytes and records the file's stat identity next
 * to them. Callers can then compare a fresh fontFileIdentity with the stored one to see whether
 * the file on disk still matches the bytes they hold.
 */
#include "platform/linux/text/FontFileData.h"

#include <sys/stat.h>

#include "platform/foundation/FileIO.h"

namespace {

// Two seconds and five nanoseconds give 2000000005.
int64_t nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

bool FontFileIdentity::operator==(const FontFileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
           changed == other.changed;
}

std::shared_ptr<const FontFileData> readFontFile(const std::string& path) {
    // The identity from before the read: a file changed while it is read
    // then differs from it at the next look.
    std::optional<FontFileIdentity> identity = fontFileIdentity(path);
    if (!identity) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path, kLargestFontFile);
    // Both a refused read and an empty file give null, so a FontFileData never holds zero bytes.
    if (!bytes || bytes->empty()) return nullptr;
    return std::make_shared<const FontFileData>(FontFileData{std::move(*bytes), *identity});
}

std::optional<FontFileIdentity> fontFileIdentity(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so the identity is that of the file a link points to.
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FontFileIdentity{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                            nanoseconds(status.st_ctim)};
}
